/*
 * Exports the record and its analysis as a PDF or an Excel workbook. Both public methods lead into
 * run, which differs between them only in texts, file type and writer call. It stops with a
 * warning when there is no analysis, asks for a path, lets ReportExporter write the file and
 * closes with one message, success or error. Cancelling the file dialog ends it without a message.
 */
#include "gui/report_export.hpp"

#include <QFileInfo>

#include "gui/ui_helpers.hpp"
#include "reports/report_exporter.hpp"

namespace fondalia::gui {

// The analysis may be null; run tests it before anything dereferences it.
ReportExport::ReportExport(const DatosRestaurante& datos, const AnalisisFinanciero* analisis,
                           DialogService& dialogs, Clock clock, QString base_dir)
    : datos_(datos),
      analisis_(analisis),
      dialogs_(dialogs),
      clock_(std::move(clock)),
      base_dir_(std::move(base_dir)) {}

void ReportExport::to_pdf() const {
  run(true);
}

void ReportExport::to_excel() const {
  run(false);
}

void ReportExport::run(bool pdf) const {
  if (!analisis_) {
    dialogs_.message(MessageKind::warning, QStringLiteral("Sin datos"),
                     QStringLiteral("Ejecuta el análisis primero."));
    return;
  }
  const QString ext = pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
  // All three values are filled in one pass, so a "%2" inside the restaurant's name stays as
  // typed.
  const QString proposed =
      QStringLiteral("Informe_%1_%2%3")
          .arg(qs(datos_.nombre_restaurante),
               qt_date(clock_.today()).toString(QStringLiteral("yyyyMMdd")), ext);
  const auto path = dialogs_.save_file(
      pdf ? QStringLiteral("Guardar informe PDF") : QStringLiteral("Guardar informe Excel"),
      proposed,
      {pdf ? FileFilter{QStringLiteral("PDF"), QStringLiteral("*.pdf")}
           : FileFilter{QStringLiteral("Excel"), QStringLiteral("*.xlsx")}},
      ext);
  if (!path) return;
  ReportExporter exporter(datos_, *analisis_);
  // The writer gets the same clock that dated the proposed file name.
  exporter.set_clock(clock_);
  // Begins as a success. A good Excel export leaves it untouched, since export_excel returns only
  // a Status, and a failed one replaces it with the failure; the PDF branch assigns its own
  // outcome. Both formats can then share the message code below.
  Outcome<PdfExport> written = PdfExport{};
  if (pdf) {
    const QString logo = base_dir_ + QStringLiteral("/assets/logo.png");
    written = exporter.export_pdf(path->toStdString(),
                                  QFileInfo::exists(logo) ? logo.toStdString() : std::string());
  } else if (const Status saved = exporter.export_excel(path->toStdString()); !saved) {
    written = saved.failure();
  }
  if (written) {
    QString done = (pdf ? QStringLiteral("Informe PDF guardado en:\n%1")
                        : QStringLiteral("Informe Excel guardado en:\n%1"))
                       .arg(*path);
    // A logo left out of the title page is said in one line below.
    if (!written->logo_warning.empty()) done += QStringLiteral("\n\n") + qs(written->logo_warning);
    dialogs_.message(MessageKind::information, QStringLiteral("Exportado"), done);
  } else {
    // The fixed first line, the writer's own reason, then the installation hint.
    const QString writer = qs(pdf ? PDF_WRITER_COMPONENT : EXCEL_WRITER_COMPONENT);
    dialogs_.message(MessageKind::error, QStringLiteral("Error"),
                     QStringLiteral("%1\n%2\nVerifica que %3 está instalado.")
                         .arg(pdf ? QStringLiteral("No se pudo exportar el PDF.")
                                  : QStringLiteral("No se pudo exportar el Excel."),
                              qs(written.detail()), writer));
  }
}

}  // namespace fondalia::gui
