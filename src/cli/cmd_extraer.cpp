#include "cli/commands.hpp"
#include "data_files/document_reader.hpp"

namespace fondalia::cli {

// Each file gives its extraction result, or its failure record ("error", "available"),
// in the order given. A file that cannot be read is part of the answer, not a reason to
// stop: the exit code is 0 whenever the arguments were right.
int cmd_extraer(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli extraer DOC.pdf|.csv|.xlsx|.xml…", {}, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  Json list = Json::array();
  for (const auto& path : parsed.args->positional)
    list.push_back(to_json(data_files::read_document(path)));
  print_json(list);
  return kExitOk;
}

FONDALIA_CLI_COMMAND("extraer", cmd_extraer,
                     "  extraer DOC…            Lee documentos PDF (cartas, informes de TPV,\n"
                     "                          facturas, escandallos), ventas exportadas del TPV\n"
                     "                          (.csv, .xlsx) y facturas electrónicas (.xml) y\n"
                     "                          muestra lo extraído (JSON).",
                     40);

}  // namespace fondalia::cli
