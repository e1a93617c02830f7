#include "gui/screens/report_export.hpp"

#include <QProgressDialog>

#include "gui/widgets/background_job.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "reports/report_exporter.hpp"

namespace fondalia::gui {

class ReportJob : public BackgroundJob<Outcome<PdfExport>> {
 public:
  using BackgroundJob::BackgroundJob;
};

void ReportExport::set_owner(QWidget* owner) {
  owner_ = owner;
  job_ = owner ? new ReportJob(owner) : nullptr;
}

bool ReportExport::busy() const {
  return job_ && job_->running();
}

ReportExport::ReportExport(const DatosRestaurante& datos, const AnalisisFinanciero* analisis,
                           DialogService& dialogs, Clock clock, const CocinaDelMes* cocina)
    : datos_(datos),
      analisis_(analisis),
      dialogs_(dialogs),
      clock_(std::move(clock)),
      cocina_(cocina) {}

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

  // The job works on its own copy of the month, so that nothing the owner does meanwhile
  // (editing, loading another session) can change what is being written.
  // The title page carries the program's own logo.
  auto job = [datos = datos_, clock = clock_, pdf, target = path->toStdString(),
              cocina = cocina_ ? *cocina_ : CocinaDelMes{}]() {
    const AnalisisFinanciero analisis(datos, clock);
    ReportExporter exporter(datos, analisis);
    exporter.set_clock(clock);
    exporter.set_cocina(&cocina);
    if (pdf) return exporter.export_pdf(target, ":/assets/logo.png");
    if (const Status saved = exporter.export_excel(target); !saved)
      return Outcome<PdfExport>(saved.failure());
    return Outcome<PdfExport>(PdfExport{});
  };
  const auto finish = [&dialogs = dialogs_, pdf,
                       target = *path](const Outcome<PdfExport>& written) {
    if (written) {
      QString done = (pdf ? QStringLiteral("Informe PDF guardado en:\n%1")
                          : QStringLiteral("Informe Excel guardado en:\n%1"))
                         .arg(target);
      // A logo left out of the title page is said in one line below.
      if (!written->logo_warning.empty())
        done += QStringLiteral("\n\n") + qs(written->logo_warning);
      dialogs.message(MessageKind::information, QStringLiteral("Exportado"), done);
    } else {
      // The fixed first line, the writer's own reason, then the installation hint.
      const QString writer = qs(pdf ? PDF_WRITER_COMPONENT : EXCEL_WRITER_COMPONENT);
      dialogs.message(MessageKind::error, QStringLiteral("Error"),
                      QStringLiteral("%1\n%2\nVerifica que %3 está instalado.")
                          .arg(pdf ? QStringLiteral("No se pudo exportar el PDF.")
                                   : QStringLiteral("No se pudo exportar el Excel."),
                               qs(written.detail()), writer));
    }
  };

  if (!owner_ || !job_) {
    finish(job());
    return;
  }
  if (job_->running()) return;  // one report at a time; the indicator says one is on its way
  auto* progress = new QProgressDialog(
      pdf ? QStringLiteral("Exportando el informe PDF…") : QStringLiteral("Exportando el Excel…"),
      QString(), 0, 0, owner_);
  progress->setObjectName(QStringLiteral("export_progress"));
  progress->setWindowTitle(QStringLiteral("Exportar informe"));
  progress->setCancelButton(nullptr);
  progress->setMinimumDuration(400);  // a quick export shows nothing
  progress->setAutoClose(false);
  // The job goes with the screen: a report that ends after it is gone tells nobody.
  job_->start([job = std::move(job)](const JobControl&) { return job(); },
              [progress, finish](const Outcome<PdfExport>& written) {
                progress->deleteLater();
                finish(written);
              });
}

}  // namespace fondalia::gui
