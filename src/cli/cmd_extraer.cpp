#include "cli/commands.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::cli {

// Each file gives its extraction result, or its failure record ("error", "available"),
// in the order given. A file that cannot be read is part of the answer, not a reason to
// stop: the exit code is 0 whenever the arguments were right.
int cmd_extraer(const Args& args) {
  if (args.empty()) return fail_usage("Uso: fondalia-cli extraer DOC.pdf…");
  for (const auto& a : args) {
    if (a.rfind("--", 0) == 0) return fail_usage("Opción desconocida: " + a);
  }
  const PDFExtractor extractor;
  Json list = Json::array();
  for (const auto& path : args)
    list.push_back(to_json(extractor.extract(path)));
  print_json(list);
  return kExitOk;
}

FONDALIA_CLI_COMMAND(
    "extraer", cmd_extraer,
    "  extraer DOC.pdf…        Lee documentos PDF (cartas, informes de TPV,\n"
    "                          facturas, escandallos) y muestra lo extraído (JSON).",
    40);

}  // namespace fondalia::cli
