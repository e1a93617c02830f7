#include <filesystem>
#include <iostream>

#include "cli/commands.hpp"
#include "core/month_session.hpp"
#include "pdf/month_import.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::cli {

namespace {

std::string file_name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

// Reads the documents, applies them to the base session (or to a new restaurant) and
// writes the result. Documents that cannot be read are reported on stderr and skipped;
// when none can be read nothing is written.
int cmd_importar(const Args& args) {
  const CommandSyntax syntax{
      "Uso: fondalia-cli importar DOC.pdf… [--sesion BASE.json] --salida NUEVA.json",
      {{"--sesion"}, {"--salida"}},
      1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  const std::vector<std::string>& docs = parsed.args->positional;
  const std::string base = parsed.args->value_or("--sesion");
  const std::string salida = parsed.args->value_or("--salida");
  if (salida.empty()) return fail_usage_of(syntax, "");

  MonthSession month;
  if (base.empty()) {
    month.datos().nombre_restaurante = "Mi Restaurante";
  } else {
    if (const Status loaded = load_month(base, month); !loaded) return fail_input(loaded.detail());
  }

  const PDFExtractor extractor;
  std::vector<ExtractionResult> read;
  Json documentos = Json::array();
  for (const auto& path : docs) {
    Json d = Json::object();
    d["archivo"] = file_name(path);
    ExtractionOutcome o = extractor.extract(path);
    if (!o) {
      std::cerr << "Error en " << file_name(path) << ": " << o.detail() << '\n';
      d["error"] = o.detail();
    } else {
      ExtractionResult& r = *o;
      d["tipo_documento"] = std::string(document_kind_name(r.tipo_documento));
      read.push_back(std::move(r));
    }
    documentos.push_back(std::move(d));
  }
  if (read.empty()) return fail_input("No se ha podido leer ningún documento; no se escribe nada.");

  const ResumenImportacion resumen = month.import_merge(
      documentos, [&read](DatosRestaurante& datos) { return aplicar_documentos(datos, read); });
  if (const Status w = month.save(salida); !w)
    return fail_input("Error guardando sesión: " + w.detail());

  Json out = Json::object();
  out["documentos"] = std::move(documentos);
  out["importacion"] = to_json(resumen);
  out["salida"] = salida;
  print_json(out);
  return kExitOk;
}

FONDALIA_CLI_COMMAND("importar", cmd_importar,
                     "  importar DOC.pdf… [--sesion BASE.json] --salida NUEVA.json\n"
                     "                          Lleva los documentos al mes (platos de la carta,\n"
                     "                          unidades del TPV, costes de escandallos, compras)\n"
                     "                          y guarda la sesión resultante.",
                     41);

}  // namespace fondalia::cli
