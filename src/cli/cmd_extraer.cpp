#include "cli/commands.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::cli {

// Each file gives its extraction result, or its failure record ("error", "available"),
// in the order given. A file that cannot be read is part of the answer, not a reason to
// stop: the exit code is 0 whenever the arguments were right.
int cmd_extraer(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli extraer DOC.pdf…", {}, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  const PDFExtractor extractor;
  Json list = Json::array();
  for (const auto& path : parsed.args->positional)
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
