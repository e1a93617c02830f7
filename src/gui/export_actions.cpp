// The two report exports behind the analysis screen's export buttons.
#include <QFileInfo>
#include <iostream>

#include "gui/kitchora_app.hpp"
#include "gui/ui_helpers.hpp"

#ifdef FONDALIA_HAVE_REPORTS
#include "reports/report_exporter.hpp"
#endif

namespace fondalia::gui {

void KitchoraApp::_export_pdf() {
  export_report(true);
}

void KitchoraApp::_export_excel() {
  export_report(false);
}

// Both exports share this path; the flag only switches the writer's name, texts, extension, file
// filter and exporter call. It stops before any dialog for a file when the month has no analysis,
// because the exporter below dereferences it.
void KitchoraApp::export_report(bool pdf) {
  if (!analisis) {
    dialogs().message(MessageKind::warning, QStringLiteral("Sin datos"),
                      QStringLiteral("Ejecuta el análisis primero."));
    return;
  }
#ifdef FONDALIA_HAVE_REPORTS
  const QString writer = qs(pdf ? PDF_WRITER_COMPONENT : EXCEL_WRITER_COMPONENT);
#else
  const QString writer =
      pdf ? QStringLiteral("Qt 6 (QPdfWriter)") : QStringLiteral("libxlsxwriter");
#endif
  // Built ahead of the preprocessor split because both builds use it: one shows it at once, the
  // other only when the export returns false.
  const QString failure =
      (pdf ? QStringLiteral("No se pudo exportar el PDF.\nVerifica que %1 está instalado.")
           : QStringLiteral("No se pudo exportar el Excel.\nVerifica que %1 está instalado."))
          .arg(writer);
#ifndef FONDALIA_HAVE_REPORTS
  // This build has no report writer: say so before asking for a file.
  std::cerr << "Exportación no disponible: el módulo de informes no está en esta versión\n";
  dialogs().message(MessageKind::error, QStringLiteral("Error"), failure);
#else
  const QString ext = pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
  // For a restaurant called Casa on 5 March 2025 the PDF proposal is Informe_Casa_20250305.pdf.
  // The three values go in through one arg call, so a "%2" inside the restaurant's name is not
  // taken for a placeholder.
  const QString proposed =
      QStringLiteral("Informe_%1_%2%3")
          .arg(qs(datos.nombre_restaurante), today().toString(QStringLiteral("yyyyMMdd")), ext);
  const auto path = dialogs().save_file(
      pdf ? QStringLiteral("Guardar informe PDF") : QStringLiteral("Guardar informe Excel"),
      proposed,
      {pdf ? FileFilter{QStringLiteral("PDF"), QStringLiteral("*.pdf")}
           : FileFilter{QStringLiteral("Excel"), QStringLiteral("*.xlsx")}},
      ext);
  // Without a chosen path the export ends silently: nothing is written and no message appears.
  if (!path) return;
  ReportExporter exporter(datos, *analisis);
  bool ok = false;
  if (pdf) {
    // The logo is optional: when the file does not exist the exporter gets an empty path and the
    // export still goes ahead.
    const QString logo = base_dir + QStringLiteral("/assets/logo.png");
    ok = exporter.export_pdf(path->toStdString(),
                             QFileInfo::exists(logo) ? logo.toStdString() : std::string());
  } else {
    ok = exporter.export_excel(path->toStdString());
  }
  if (ok) {
    dialogs().message(MessageKind::information, QStringLiteral("Exportado"),
                      (pdf ? QStringLiteral("Informe PDF guardado en:\n%1")
                           : QStringLiteral("Informe Excel guardado en:\n%1"))
                          .arg(*path));
  } else {
    dialogs().message(MessageKind::error, QStringLiteral("Error"), failure);
  }
#endif
}

}  // namespace fondalia::gui
