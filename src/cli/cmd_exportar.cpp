// Writes the PDF report and/or the Excel workbook of a session, as the export buttons do.
#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "cli/commands.hpp"
#include "core/analysis/analysis_engine.hpp"
#include "core/history/month_archive.hpp"
#include "core/io/file_io.hpp"
#include "core/session/month_session.hpp"
#include "reports/report_exporter.hpp"

namespace fondalia::cli {

namespace {

constexpr const char* kUsage =
    "Uso: fondalia-cli exportar SESION.json [--pdf INFORME.pdf] [--xlsx INFORME.xlsx] "
    "[--logo LOGO.png] [--historial CARPETA] [--db COCINA.sqlite]";

// The PDF writer needs a graphical application for fonts and painting; without a display
// it runs on the off-screen platform.
std::unique_ptr<QGuiApplication> start_gui() {
  // Qt's own notes (a missing runtime folder and the like) would break the promise of one
  // error line; real failures reach the user through the exporter's message.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
  });
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fondalia-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int cmd_exportar(const Args& args) {
  const CommandSyntax syntax{kUsage,
                             {{"--pdf", false, false},
                              {"--xlsx", false, false},
                              {"--logo", false, false},
                              {"--historial", false, false},
                              {"--db", false, false}},
                             1,
                             1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  const std::string& session = parsed.args->positional[0];
  const std::string pdf = parsed.args->value_or("--pdf");
  const std::string xlsx = parsed.args->value_or("--xlsx");
  const std::string logo = parsed.args->value_or("--logo");
  const std::string historial = parsed.args->value_or("--historial");
  const std::string db = parsed.args->value_or("--db");
  if (pdf.empty() && xlsx.empty()) return fail_usage_of(syntax, "");

  // Both targets are looked at before anything is written: a device or a folder in the
  // place of either refuses the whole command.
  for (const auto& [target, kind] : {std::pair{pdf, "el PDF"}, std::pair{xlsx, "el Excel"}}) {
    if (target.empty()) continue;
    if (const Outcome<std::string> place = write_target(target); !place)
      return fail_input("No se pudo exportar " + std::string(kind) + ": " + place.detail());
  }

  MonthSession month;
  if (const Status loaded = load_month(session, month); !loaded) return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  if (!historial.empty()) {
    // With two stored months or more the reports gain their evolution section and sheet.
    const ArchiveContents contents = MonthArchive({historial, {}}).load();
    for (const MonthFileIssue& issue : contents.avisos)
      std::cerr << issue.aviso() << '\n';
    datos.historico_mensual = historico_mensual(contents.meses);
  }
  // An owner who keeps a kitchen gets its price rises and recipe costs in both reports.
  if (const Status kitchen = load_kitchen(db, month); !kitchen) return fail_input(kitchen.detail());
  const AnalisisFinanciero analisis(datos);
  ReportExporter exporter(datos, analisis);
  exporter.set_cocina(&month.kitchen());

  std::string written;
  std::string note;  // something left out of a report that was written anyway
  if (!pdf.empty()) {
    const auto gui = start_gui();
    const Outcome<PdfExport> exported = exporter.export_pdf(pdf, logo);
    if (!exported) return fail_input("No se pudo exportar el PDF: " + exported.detail());
    written += "Informe PDF guardado en: " + pdf + "\n";
    note = exported->logo_warning;
  }
  if (!xlsx.empty()) {
    if (const Status exported = exporter.export_excel(xlsx); !exported)
      return fail_input("No se pudo exportar el Excel: " + exported.detail());
    written += "Informe Excel guardado en: " + xlsx + "\n";
  }
  written.pop_back();
  // The reports are written: a logo left out is worth a line on the side, not a failure.
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  print_text(written);
  return kExitOk;
}

FONDALIA_CLI_COMMAND("exportar", cmd_exportar,
                     "  exportar SESION.json [--pdf F] [--xlsx F] [--logo L] [--db F]\n"
                     "                          Escribe el informe PDF y/o el libro Excel; con la\n"
                     "                          cocina (--db o ~/.fondalia/cocina.sqlite), añade\n"
                     "                          los costes de ingredientes.\n"
                     "  exportar SESION.json … --historial D\n"
                     "                          Añade la evolución de los meses guardados en D\n"
                     "                          cuando hay dos o más.",
                     80);

}  // namespace fondalia::cli
