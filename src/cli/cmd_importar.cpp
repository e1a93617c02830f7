/*
 * Turns a batch of documents into an updated month session and prints a JSON account of what
 * happened. Each document is read on its own, the readable ones are merged into the session in one
 * step, and the result is checked as text before it is saved. The session as it was before the
 * merge is kept aside, so that a failed check can be traced to the document that caused it. The
 * JSON goes to stdout only after the save has succeeded.
 */
#include <filesystem>
#include <iostream>

#include "cli/commands.hpp"
#include "core/session/data_persistence.hpp"
#include "core/session/month_session.hpp"
#include "data_files/document_reader.hpp"
#include "pdf/month_import.hpp"

namespace fondalia::cli {

namespace {

// Only the last part of the path is shown in messages and in the JSON; reading still uses the full
// path.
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
  // A session with no destination is refused before any document is read.
  if (salida.empty()) return fail_usage_of(syntax, "");

  MonthSession month;
  if (base.empty()) {
    month.datos().nombre_restaurante = "Mi Restaurante";
  } else {
    if (const Status loaded = load_month(base, month); !loaded) return fail_input(loaded.detail());
  }

  // The merge changes month in place, so this copy is the only way to replay the documents one by
  // one later.
  const DatosRestaurante antes = month.datos();
  std::vector<ExtractionResult> read;
  // Grows in step with read, so the same index gives a document and its file name. Unreadable
  // files enter neither.
  std::vector<std::string> read_names;  // the file of each read document
  Json documentos = Json::array();
  for (const auto& path : docs) {
    Json d = Json::object();
    d["archivo"] = file_name(path);
    ExtractionOutcome o = data_files::read_document(path);
    if (!o) {
      std::cerr << "Error en " << file_name(path) << ": " << o.detail() << '\n';
      d["error"] = o.detail();
    } else {
      ExtractionResult& r = *o;
      // The kind is noted before the result is moved into read.
      d["tipo_documento"] = std::string(document_kind_name(r.tipo_documento));
      read.push_back(std::move(r));
      read_names.push_back(file_name(path));
    }
    documentos.push_back(std::move(d));
  }
  if (read.empty()) return fail_input("No se ha podido leer ningún documento; no se escribe nada.");

  // The merge receives the record of all documents, failed ones included, while the callback
  // applies only those that were read. documentos is still needed here, so it is moved into the
  // output only afterwards.
  const ResumenImportacion resumen = month.import_merge(
      documentos, [&read](DatosRestaurante& datos) { return aplicar_documentos(datos, read); });
  if (const Outcome<std::string> checked = checked_session_text(month.datos(), ""); !checked) {
    // Name the document that brought the figure: the first one whose addition makes the
    // session unwritable.
    std::string origin;
    // Each round starts again from the untouched copy and applies the first n documents. If the
    // second of three brings the bad figure, n = 1 passes, n = 2 fails and origin becomes
    // read_names[1]. If no round fails, origin stays empty and the message names no document.
    for (std::size_t n = 1; n <= read.size() && origin.empty(); ++n) {
      DatosRestaurante partial = antes;
      (void)aplicar_documentos(partial, {read.begin(), read.begin() + static_cast<long>(n)});
      if (!checked_session_text(partial, "")) origin = read_names[n - 1];
    }
    std::string message = "Error guardando sesión: no se escribe «" + file_name(salida) + "»";
    if (!origin.empty()) message += " por una cifra del documento «" + origin + "»";
    return fail_input(message + ": " + checked.detail());
  }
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
                     "  importar DOC… [--sesion BASE.json] --salida NUEVA.json\n"
                     "                          Lleva los documentos al mes (platos de la carta,\n"
                     "                          unidades del TPV o de sus ventas en .csv/.xlsx,\n"
                     "                          costes de escandallos, compras de facturas PDF\n"
                     "                          o .xml)\n"
                     "                          y guarda la sesión resultante.",
                     41);

}  // namespace fondalia::cli
