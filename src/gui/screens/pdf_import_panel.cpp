// Document import, the data screen's PDF mode: the chosen files, the complementary data the
// documents do not carry, the reading of every file and the month brought up to date with
// what they hold (menu dishes, units sold, costing-sheet costs, invoice purchases).
#include "gui/screens/pdf_import_panel.hpp"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>

#include "core/text/format.hpp"
#include "core/text/text.hpp"
#include "core/text/typed_number.hpp"
#include "data_files/document_reader.hpp"
#include "gui/screens/extra_data_fields.hpp"
#include "gui/screens/screen_data_input.hpp"
#include "gui/widgets/input_parsing.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"
#include "pdf/month_import.hpp"

namespace fondalia::gui {

namespace {

// A field of the complementary card and the member of the record it writes (exactly one of
// the three member pointers is set).
QString file_name(const QString& path) {
  return QFileInfo(path).fileName();
}

// "1 factura", "2 facturas".
QString count_of(long long n, const char* one, const char* many) {
  // Only 1 takes the singular, so an empty count reads "0 facturas".
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

}  // namespace

// Builds the file card and the complementary card. month and dialogs are held by reference, and
// datos_ refers to the record inside the month, so both must outlive the panel. The fields keep
// their own text: the record changes only when finish_reading merges a batch.
PdfImportPanel::PdfImportPanel(MonthSession& month, DialogService& dialogs,
                               std::function<void(long long)> on_done)
    : month_(month),
      datos_(month.datos()),
      dialogs_(dialogs),
      on_done_(std::move(on_done)),
      reading_(new BackgroundJob<ReadingBatch>(this)) {
  // A damaged choices file only means the owner is asked again.
  (void)column_choices_.load();
  QVBoxLayout* v = make_data_content(this);
  QLabel* intro = make_label(
      QStringLiteral("Sube documentos PDF de tu restaurante. La IA extraerá los datos "
                     "automáticamente.\nPuedes subir: Menús/Cartas, Facturas de proveedores, "
                     "Resúmenes de TPV."),
      AppStyles::FONT_BODY, "text_light");
  intro->setAlignment(Qt::AlignLeft);
  v->addWidget(intro);

  auto* files = new Card(nullptr, QStringLiteral("Documentos subidos"));
  files->setObjectName(QStringLiteral("PdfFilesCard"));
  auto* list = new QWidget();
  list->setObjectName(QStringLiteral("pdf_listbox"));
  auto* list_layout = new QVBoxLayout(list);
  list_layout->setContentsMargins(4, 0, 4, 0);
  list_layout->setSpacing(2);
  list_ = list;
  files->body()->addWidget(list);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  auto* add = new StyledButton(
      nullptr, QStringLiteral("📁 Añadir PDF"), [this] { add_pdf(); }, "primary", 150);
  add->setObjectName(QStringLiteral("pdf_add"));
  auto* clear = new StyledButton(
      nullptr, QStringLiteral("🗑️ Limpiar"), [this] { clear_pdfs(); }, "danger", 120);
  clear->setObjectName(QStringLiteral("pdf_clear"));
  auto* run = new StyledButton(
      nullptr, QStringLiteral("🔍 Extraer Datos →"), [this] { extract(); }, "gold", 180);
  run->setObjectName(QStringLiteral("pdf_extract"));
  // These are disabled as a group while a batch is read; the cancel button stays out of the group
  // because it has to work just then.
  busy_buttons_ = {add, clear, run};
  buttons->addWidget(add);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  buttons->addWidget(run);
  files->body()->addLayout(buttons);
  // Which file is being read, and the way out, while a run lasts.
  auto* progress_row = new QHBoxLayout();
  progress_row->setSpacing(10);
  QLabel* progress = make_label(QString(), AppStyles::FONT_SMALL, "text_muted");
  progress->setObjectName(QStringLiteral("pdf_progress"));
  progress->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  progress->hide();
  progress_ = progress;
  auto* stop = new StyledButton(
      nullptr, QStringLiteral("Cancelar"), [this] { cancel(); }, "secondary", 120);
  stop->setObjectName(QStringLiteral("pdf_cancel"));
  stop->hide();
  cancel_button_ = stop;
  progress_row->addWidget(progress, 1);
  progress_row->addWidget(stop);
  files->body()->addLayout(progress_row);
  files->body()->addSpacing(4);
  v->addWidget(files);

  auto* extra = new Card(nullptr, QStringLiteral("Datos complementarios (necesarios)"));
  extra->setObjectName(QStringLiteral("PdfExtraCard"));
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  for (int c = 0; c < 4; ++c)
    grid->setColumnStretch(c, 1);
  int i = 0;
  for (const ExtraField& f : extra_fields()) {
    auto* cell = new QVBoxLayout();
    cell->setSpacing(3);
    cell->addWidget(make_label(QString::fromUtf8(f.label), AppStyles::FONT_SMALL, "text_muted"));
    auto* entry = new StyledEntry(nullptr, QString::fromUtf8(f.label), 200);
    entry->setObjectName(QStringLiteral("pdf_") + QString::fromUtf8(f.key));
    entry->setMinimumWidth(120);
    entry->setMaximumWidth(QWIDGETSIZE_MAX);
    // The field opens with the record's value, and write_extra_data later writes every field back,
    // so one the owner leaves alone returns what was shown here.
    entry->setText(extra_field_text(datos_, f));
    cell->addWidget(entry);
    // Four fields to a row: field 5, counting from 0, lands in row 1, column 1.
    grid->addLayout(cell, i / 4, i % 4);
    // check_extra_data and write_extra_data look entries up with at(), which throws on an absent
    // key, so each field needs its entry stored here under the same key.
    extra_entries_[QString::fromUtf8(f.key)] = entry;
    ++i;
  }
  extra->body()->addLayout(grid);
  extra->body()->addSpacing(6);
  v->addWidget(extra);
}

// Adds the chosen paths at the end of the list. Sales exports with an unknown header are settled
// first, because the reading runs on a worker and cannot ask.
void PdfImportPanel::add_pdf() {
  if (reading()) return;
  // Photos of a menu or a ticket are read like scanned pages.
  const auto chosen = dialogs_.open_files(
      QStringLiteral("Seleccionar PDFs"),
      {{QStringLiteral("Documentos (PDF, ventas, facturas electrónicas, fotos)"),
        QStringLiteral("*.pdf *.PDF *.csv *.CSV *.txt *.xlsx *.XLSX *.xml *.XML *.jpg *.jpeg *.png "
                       "*.JPG *.PNG")},
       {QStringLiteral("PDF files"), QStringLiteral("*.pdf")},
       {QStringLiteral("Imágenes (fotos o escaneos)"), QStringLiteral("*.jpg *.jpeg *.png")},
       {QStringLiteral("Ventas del TPV (CSV, XLSX)"), QStringLiteral("*.csv *.txt *.xlsx")},
       {QStringLiteral("Facturas electrónicas (XML)"), QStringLiteral("*.xml *.xsig")},
       {QStringLiteral("Todos"), QStringLiteral("*.*")}});
  if (!chosen) return;
  for (const QString& path : *chosen)
    ask_columns_of(path);
  files_ << *chosen;
  rebuild_file_list();
}

void PdfImportPanel::use_column_choices(const std::string& path) {
  column_choices_ = data_files::ColumnMappingStore(path);
  (void)column_choices_.load();
}

// Returns at once unless the file is a CSV or XLSX whose header is still unknown given the choices
// already stored. Otherwise the owner picks the item, units and amount columns, and the answer is
// kept under the header's signature, so a later file with the same header needs no question.
void PdfImportPanel::ask_columns_of(const QString& path) {
  const auto kind = data_files::file_kind(path.toStdString());
  if (kind != data_files::FileKind::csv && kind != data_files::FileKind::xlsx) return;
  const auto unknown = data_files::unknown_header(path.toStdString(), &column_choices_);
  if (!unknown) return;
  QStringList columns;
  for (const std::string& c : unknown->columns)
    columns << qs(c);
  const std::optional<ColumnChoice> choice = dialogs_.choose_columns(file_name(path), columns);
  // Without a choice the file stays on the list and its reading says why it failed.
  if (!choice) return;
  data_files::ColumnMapping m;
  m.item = choice->item;
  m.units = choice->units;
  m.amount = choice->amount;
  // Failing to keep the choice does not take the file off the list; the owner just gets a warning.
  if (const Status kept = column_choices_.remember(unknown->signature, m); !kept)
    dialogs_.message(MessageKind::warning, QStringLiteral("Columnas de ventas"),
                     QStringLiteral("Se usarán las columnas elegidas, pero no se han podido "
                                    "recordar para la próxima vez:\n%1")
                         .arg(qs(kept.detail())));
}

void PdfImportPanel::clear_pdfs() {
  if (reading()) return;
  files_.clear();
  rebuild_file_list();
}

void PdfImportPanel::remove_pdf(int index) {
  if (reading() || index < 0 || index >= files_.size()) return;
  files_.removeAt(index);
  rebuild_file_list();
}

void PdfImportPanel::rebuild_file_list() {
  for (QWidget* row :
       list_->findChildren<QWidget*>(QStringLiteral("pdf_file_row"), Qt::FindDirectChildrenOnly)) {
    // deleteLater waits for the event loop, so the row is hidden now to vanish at once.
    row->hide();
    // Deletion has to wait: this may run inside the clicked signal of a button that belongs to the
    // row, and deleting it here would destroy the sender during its own signal.
    row->deleteLater();
  }
  for (int i = 0; i < files_.size(); ++i) {
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("pdf_file_row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    QLabel* line = make_label(QStringLiteral("📄 %1").arg(file_name(files_[i])),
                              AppStyles::FONT_BODY, "text_light");
    line->setObjectName(QStringLiteral("pdf_file_line"));
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->setToolTip(files_[i]);
    auto* remove = new QPushButton(QStringLiteral("✕"));
    remove->setObjectName(QStringLiteral("pdf_remove"));
    remove->setToolTip(QStringLiteral("Quitar este archivo de la lista"));
    remove->setFixedSize(30, 26);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; color: %1; "
                                         "border: 1px solid %2; border-radius: 5px; }"
                                         "QPushButton:hover { background-color: %2; color: %3; }")
                              .arg(hex("text_muted"), hex("danger"), hex("text_white")));
    // The index is captured by value and holds only until the list changes. With three files,
    // removing index 0 rebuilds the rows, and the file that was at 1 gets a button that carries 0.
    connect(remove, &QPushButton::clicked, this, [this, i] { remove_pdf(i); });
    h->addWidget(line, 1);
    h->addWidget(remove);
    list_->layout()->addWidget(row);
  }
}

// Goes through all the fields, not just up to the first bad one, so the message can list every
// problem at once. Only the first bad field gets the focus.
bool PdfImportPanel::check_extra_data() {
  QStringList problems;
  StyledEntry* first = nullptr;
  for (const ExtraField& f : extra_fields()) {
    StyledEntry* entry = extra_entries_.at(QString::fromUtf8(f.key));
    const QString why = extra_field_problem(f, entry->text());
    // Both calls run for readable fields too, with false and an empty text, which clears the mark
    // and tooltip left by an earlier check.
    mark_invalid(entry, !why.isEmpty());
    entry->setToolTip(why);
    if (why.isEmpty()) continue;
    problems << QStringLiteral("• %1: %2").arg(QString::fromUtf8(f.label), why);
    if (!first) first = entry;
  }
  if (!first) return true;
  first->setFocus(Qt::OtherFocusReason);
  dialogs_.message(MessageKind::warning, QStringLiteral("Datos complementarios"),
                   QStringLiteral("Hay datos que no se pueden leer:\n%1\n\nCorrígelos antes de "
                                  "extraer los datos.")
                       .arg(problems.join(QLatin1Char('\n'))));
  return false;
}

void PdfImportPanel::write_extra_data() {
  // Every field was checked before the reading started.
  for (const ExtraField& f : extra_fields()) {
    write_extra_field(datos_, f, extra_entries_.at(QString::fromUtf8(f.key))->text());
  }
}

// Switches the panel between idle, with the list and its buttons usable, and reading, with the
// progress line and the cancel button shown. Enabling the cancel button also undoes what cancel()
// did in an earlier run.
void PdfImportPanel::set_busy(bool busy) {
  for (QPushButton* b : busy_buttons_)
    b->setEnabled(!busy);
  list_->setEnabled(!busy);
  progress_->setVisible(busy);
  cancel_button_->setVisible(busy);
  cancel_button_->setEnabled(busy);
}

void PdfImportPanel::show_progress(int index) {
  const QStringList& files = batch_files_;
  // An index past the batch is ignored, which also covers a batch_files_ already emptied by
  // finish_reading.
  if (index < 0 || index >= files.size()) return;
  // The file name goes in last, so a "%1" inside it is not taken for a placeholder by a later
  // arg().
  progress_->setText(QStringLiteral("⏳ Leyendo %1 de %2: %3…")
                         .arg(index + 1)
                         .arg(files.size())
                         .arg(file_name(files[index])));
}

// Only asks for the stop. The worker sees the request between files or through the flag given to
// read_document, and finish_reading then restores the buttons and reports the cancellation.
void PdfImportPanel::cancel() {
  if (!reading()) return;
  reading_->cancel();
  cancel_button_->setEnabled(false);
  progress_->setText(QStringLiteral("⏳ Cancelando…"));
}

// Starts one batch after three checks: no reading under way, at least one file, and complementary
// data that reads. It does not wait for the worker; the results arrive in finish_reading.
void PdfImportPanel::extract() {
  if (reading()) return;
  if (files_.isEmpty()) {
    dialogs_.message(MessageKind::warning, QStringLiteral("Sin archivos"),
                     QStringLiteral("No has subido ningún PDF."));
    return;
  }
  if (!check_extra_data()) return;
  batch_files_ = files_;
  set_busy(true);
  show_progress(0);
  // The worker only reads files (with its own copy of the owner's column choices);
  // everything the window shows or changes happens back on the window's thread.
  reading_->start(
      [this, files = batch_files_, choices = column_choices_](const JobControl& control) {
        ReadingBatch batch;
        data_files::ReadOptions options;
        // The options keep a pointer, so the copy of the choices has to live as long as the
        // reading; the lambda's capture holds it.
        options.columnas = &choices;
        // Cancelling stops the loop before the next file. With three files and a cancellation
        // during the second, the batch has two outcomes and the third file is not opened.
        for (int i = 0; i < files.size() && !control.cancelled(); ++i) {
          // Widgets may be touched only from the window's thread, so the progress update is posted
          // there, not called directly.
          control.post([this, i] { show_progress(i); });
          batch.outcomes.push_back(
              data_files::read_document(files[i].toStdString(), options, control.cancel_flag()));
        }
        // Read after the loop, so a cancellation during the last file counts too.
        batch.cancelled = control.cancelled();
        return batch;
      },
      [this](ReadingBatch batch) { finish_reading(std::move(batch)); });
}

// Sorts the outcomes into read, failed and doubtful, asks before a menu replaces the dishes,
// merges, and tells the owner the result. Both early returns come before import_merge, so on those
// paths the record has not been touched.
void PdfImportPanel::finish_reading(ReadingBatch read_batch) {
  // Done first so that the buttons come back on each way out, including cancellation and refusal.
  set_busy(false);
  ReadingBatch* batch = &read_batch;
  // Takes the names and leaves batch_files_ empty. Outcome i belongs to files[i], because the
  // worker added one outcome per file in order.
  const QStringList files = std::exchange(batch_files_, {});
  if (batch->cancelled) {
    dialogs_.message(MessageKind::information, QStringLiteral("Lectura cancelada"),
                     QStringLiteral("Se ha cancelado la lectura de los documentos. El mes no ha "
                                    "cambiado."));
    return;
  }

  DatosExtraidos gathered;
  std::vector<ExtractionResult> read;
  QStringList failed, doubtful;
  for (std::size_t i = 0; i < batch->outcomes.size(); ++i) {
    ExtractionOutcome& outcome = batch->outcomes[i];
    if (!outcome) {
      // Told once, in the summary of the whole batch.
      failed << QStringLiteral("• %1: %2")
                    .arg(file_name(files[static_cast<int>(i)]), qs(outcome.detail()));
      continue;
    }
    ExtractionResult& result = *outcome;
    // A reading whose figures do not agree with each other is shown to the owner to
    // check, never taken in silently.
    const std::string& doubt = result.factura      ? result.factura->dudoso
                               : result.tpv        ? result.tpv->dudoso
                               : result.escandallo ? result.escandallo->dudoso
                                                   : std::string();
    // A doubt only adds the file to the list shown at the end; the result is still gathered and
    // passed on with the others.
    if (!doubt.empty())
      doubtful << QStringLiteral("• %1: %2").arg(file_name(files[static_cast<int>(i)]), qs(doubt));
    // This must come before the push_back below, which moves the result away.
    acumular(gathered, result);
    read.push_back(std::move(result));
  }

  // A menu replaces the dish list: the owner says so first.
  const long long replaced = platos_a_reemplazar(datos_, read);
  // With no dishes to replace, the question is skipped. Refusing drops the whole batch,
  // complementary data included, since neither has been written yet.
  if (replaced > 0 &&
      !dialogs_.confirm(
          QStringLiteral("Reemplazar la carta"),
          QStringLiteral("Los documentos traen una carta que sustituirá %1. Los platos que "
                         "mantienen su nombre conservan su coste y sus unidades vendidas."
                         "\n\n¿Reemplazar la carta del mes?")
              .arg(replaced == 1 ? QStringLiteral("al plato del mes")
                                 : QStringLiteral("a los %1 platos del mes").arg(replaced)),
          QStringLiteral("Reemplazar"))) {
    dialogs_.message(MessageKind::information, QStringLiteral("Importación cancelada"),
                     QStringLiteral("No se ha importado nada: el mes no ha cambiado."));
    return;
  }

  Json platos = Json::array(), facturas = Json::array(), tpv = Json::array();
  for (const PlatoExtraido& p : gathered.platos)
    platos.push_back(to_json(p));
  for (const ExtractionResult& r : gathered.facturas)
    facturas.push_back(to_json(r));
  for (const ExtractionResult& r : gathered.tpv)
    tpv.push_back(to_json(r));
  Json extracted = Json::object();
  extracted["platos"] = std::move(platos);
  extracted["facturas"] = std::move(facturas);
  extracted["tpv"] = std::move(tpv);

  // The typed data and the documents are written in the same callback, so both belong to one
  // merge; the typed data goes first and the documents are applied on top.
  const ResumenImportacion changes =
      month_.import_merge(std::move(extracted), [&](DatosRestaurante& datos) {
        write_extra_data();
        return aplicar_documentos(datos, read);
      });
  const auto size = [](const auto& v) { return static_cast<long long>(v.size()); };
  // These counts say what the files held; the lines after them say what changed in the month. A
  // till summary that matches no dish counts here and yet may add no sales line.
  QString text = QStringLiteral("Se han extraído:\n• %1\n• %2\n• %3")
                     .arg(count_of(size(gathered.platos), "plato", "platos"),
                          count_of(size(gathered.facturas), "factura", "facturas"),
                          count_of(size(gathered.tpv), "resumen TPV", "resúmenes TPV"));
  QStringList lines;
  // Each kind of change gets its line only when it happened, so a batch that only added invoices
  // shows just the purchases line. The divisor is written with a decimal comma: a rate of 0.10
  // would read "÷ 1,10".
  if (changes.platos_importados > 0)
    lines << QStringLiteral("• La carta del mes tiene ahora %1%2")
                 .arg(count_of(changes.platos_importados, "plato", "platos"))
                 .arg(changes.platos_reemplazados ? QStringLiteral(" (sustituye a la anterior)")
                                                  : QString())
          << QStringLiteral("• Los precios de la carta incluyen IVA: se guardan sin IVA (÷ %1)")
                 .arg(qs(fmt_fixed(1.0 + IVA_HOSTELERIA, 2))
                          .replace(QLatin1Char('.'), QLatin1Char(',')));
  if (changes.ventas_asignadas > 0)
    lines << QStringLiteral("• %1 sumadas a %2")
                 .arg(count_of(changes.unidades_sumadas, "unidad vendida", "unidades vendidas"),
                      count_of(changes.ventas_asignadas, "plato", "platos"));
  if (changes.costes_actualizados > 0)
    lines << QStringLiteral("• %1 de materia prima tomados de escandallos")
                 .arg(count_of(changes.costes_actualizados, "coste", "costes"));
  if (changes.facturas_sumadas > 0)
    lines << QStringLiteral("• %1 a las compras (%2€)")
                 .arg(count_of(changes.facturas_sumadas, "factura sumada", "facturas sumadas"),
                      qs(fmt_fixed(changes.compras_sumadas, 2, true)));
  if (!lines.isEmpty())
    text += QStringLiteral("\n\nCambios en el mes:\n") + lines.join(QLatin1Char('\n'));
  // Nothing read is dropped silently: what matched no dish is named.
  const auto names = [](const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& n : v)
      out << qs(n);
    return out.join(QStringLiteral(", "));
  };
  if (!changes.ventas_sin_plato.empty())
    text += QStringLiteral("\n\nVentas del TPV sin plato en la carta: ") +
            names(changes.ventas_sin_plato);
  if (!changes.escandallos_sin_plato.empty())
    text += QStringLiteral("\n\nEscandallos sin plato en la carta: ") +
            names(changes.escandallos_sin_plato);
  if (!failed.isEmpty())
    text += QStringLiteral("\n\nNo se han podido leer:\n") + failed.join(QLatin1Char('\n'));
  if (!doubtful.isEmpty())
    text += QStringLiteral("\n\n⚠️ Comprueba estos documentos (sus cifras no cuadran):\n") +
            doubtful.join(QLatin1Char('\n'));
  text += QStringLiteral("\n\nRevisa los datos antes de continuar.");
  dialogs_.message(MessageKind::information, QStringLiteral("Extracción completada"), text);
  // Called last, after the summary, because the window then moves on to the review. The number is
  // 0 when no menu was taken in.
  on_done_(changes.platos_importados);
}

}  // namespace fondalia::gui
