// Document import, the data screen's PDF mode: the chosen files, the complementary data the
// documents do not carry, the reading of every file and the month brought up to date with
// what they hold (menu dishes, units sold, costing-sheet costs, invoice purchases).
#include "gui/pdf_import_panel.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/format.hpp"
#include "core/text.hpp"
#include "gui/input_parsing.hpp"
#include "gui/screen_data_input.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"
#include "pdf/month_import.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::gui {

namespace {

// Selects how collect_extra_data treats an entry: text is stored as typed, integer goes through
// parse_whole_number and real through parse_decimal.
enum class Kind { text, integer, real };

// The key ties the pieces together: current_value reads the record by it, the entry's object name
// is "pdf_" plus the key, extra_entries_ is indexed by it and collect_extra_data picks the member
// to write from it.
struct ExtraField {
  const char* key;
  const char* label;
  Kind kind;
  const char* fallback;  // the value when the entry is left empty
};

// The order counts twice: it places the cells in the grid, and collect_extra_data writes in the
// same order. A new key needs its own branch in current_value and in collect_extra_data, because
// the last branch of each chain takes whatever is left: a new real field without one would show
// and overwrite the amortizaciones figure.
const ExtraField EXTRA_FIELDS[] = {
    {"nombre", "Nombre del restaurante", Kind::text, "Mi Restaurante"},
    {"tipo", "Tipo (tradicional, fast food...)", Kind::text, "tradicional"},
    {"asientos", "Nº asientos", Kind::integer, "0"},
    {"dias_mes", "Días apertura/mes", Kind::integer, "26"},
    {"servicios_dia", "Servicios/día", Kind::integer, "2"},
    {"clientes_mes", "Clientes/mes", Kind::integer, "0"},
    {"alquiler", "Alquiler mensual (€)", Kind::real, "0"},
    {"salarios", "Salarios totales (€)", Kind::real, "0"},
    {"seg_social", "Seg. Social (€)", Kind::real, "0"},
    {"seguros", "Seguros (€)", Kind::real, "0"},
    {"suministros", "Suministros fijos (€)", Kind::real, "0"},
    {"amortizaciones", "Amortizaciones (€)", Kind::real, "0"},
};

// Drops the folder for display, so files of the same name from two folders look alike in the list
// and in the summary.
QString file_name(const QString& path) {
  return QFileInfo(path).fileName();
}

// What the month holds for a field of the form, so that importing never resets what the
// owner typed or loaded; an empty name is left empty (the placeholder shows).
QString current_value(const DatosRestaurante& d, const std::string& key) {
  const auto whole = [](long long v) { return QString::number(v); };
  // Fifteen significant digits bring an amount back as it was typed. With Qt's default of six,
  // 1234567.89 would show as 1.23457e+06 and the next run would write back that rounded figure.
  const auto real = [](double v) { return QString::number(v, 'g', 15); };
  if (key == "nombre") return QString::fromStdString(d.nombre_restaurante);
  if (key == "tipo") return QString::fromStdString(d.tipo_restaurante);
  if (key == "asientos") return whole(d.asientos);
  if (key == "dias_mes") return whole(d.dias_apertura_mes);
  if (key == "servicios_dia") return whole(d.servicios_por_dia);
  if (key == "clientes_mes") return whole(d.clientes_mes);
  if (key == "alquiler") return real(d.alquiler);
  if (key == "salarios") return real(d.salarios_fijos);
  if (key == "seg_social") return real(d.seguridad_social);
  if (key == "seguros") return real(d.seguros);
  if (key == "suministros") return real(d.suministros_fijos);
  // No test here: amortizaciones is the one key of EXTRA_FIELDS left at this point.
  return real(d.amortizaciones);
}

// "1 factura", "2 facturas".
QString count_of(long long n, const char* one, const char* many) {
  // Only exactly one takes the singular, so zero reads "0 facturas".
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

}  // namespace

// Builds the file card and the complementary-data card. The record, the dialogs and the extracted
// data are held by reference, so they must outlive the panel. The record is only read here, to
// fill the entries; it is written when extract runs.
PdfImportPanel::PdfImportPanel(DatosRestaurante& datos, DialogService& dialogs,
                               Json& extracted_data, std::function<void()> on_done)
    : datos_(datos),
      dialogs_(dialogs),
      extracted_data_(extracted_data),
      on_done_(std::move(on_done)) {
  QVBoxLayout* v = make_data_content(this);
  QLabel* intro = make_label(
      QStringLiteral("Sube documentos PDF de tu restaurante. La IA extraerá los datos "
                     "automáticamente.\nPuedes subir: Menús/Cartas, Facturas de proveedores, "
                     "Resúmenes de TPV."),
      AppStyles::FONT_BODY, "text_light");
  intro->setAlignment(Qt::AlignLeft);
  v->addWidget(intro);

  // Created without a parent, like the other widgets here; adding it to the layout hands it to the
  // widget that layout belongs to, which then deletes it.
  auto* files = new Card(nullptr, QStringLiteral("Documentos subidos"));
  files->setObjectName(QStringLiteral("PdfFilesCard"));
  auto* list = new QWidget();
  list->setObjectName(QStringLiteral("pdf_listbox"));
  auto* list_layout = new QVBoxLayout(list);
  list_layout->setContentsMargins(4, 0, 4, 0);
  list_layout->setSpacing(2);
  // Kept because add_pdf appends its lines to this widget's layout and clear_pdfs searches its
  // children.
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
  buttons->addWidget(add);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  buttons->addWidget(run);
  files->body()->addLayout(buttons);
  // Which file is being read, while a run lasts.
  QLabel* progress = make_label(QString(), AppStyles::FONT_SMALL, "text_muted");
  progress->setObjectName(QStringLiteral("pdf_progress"));
  progress->hide();
  progress_ = progress;
  files->body()->addWidget(progress);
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
  for (const ExtraField& f : EXTRA_FIELDS) {
    auto* cell = new QVBoxLayout();
    cell->setSpacing(3);
    cell->addWidget(make_label(QString::fromUtf8(f.label), AppStyles::FONT_SMALL, "text_muted"));
    auto* entry = new StyledEntry(nullptr, QString::fromUtf8(f.label), 200);
    entry->setObjectName(QStringLiteral("pdf_") + QString::fromUtf8(f.key));
    entry->setMinimumWidth(120);
    // Lifts the upper width limit so that the entry can grow with its grid column.
    entry->setMaximumWidth(QWIDGETSIZE_MAX);
    entry->setText(current_value(datos, f.key));
    cell->addWidget(entry);
    // Four cells to a row: the fifth field, servicios_dia, has i = 4 and lands in row 1, column 0.
    // The twelve fields fill three rows.
    grid->addLayout(cell, i / 4, i % 4);
    extra_entries_[QString::fromUtf8(f.key)] = entry;
    ++i;
  }
  extra->body()->addLayout(grid);
  extra->body()->addSpacing(6);
  v->addWidget(extra);
}

// A cancelled dialog leaves the list as it was. Paths are appended without a check for duplicates,
// so a file chosen twice is listed and read twice; whether a file can be read is found out in
// extract.
void PdfImportPanel::add_pdf() {
  const auto chosen = dialogs_.open_files(QStringLiteral("Seleccionar PDFs"),
                                          {{QStringLiteral("PDF files"), QStringLiteral("*.pdf")},
                                           {QStringLiteral("Todos"), QStringLiteral("*.*")}});
  if (!chosen) return;
  for (const QString& path : *chosen) {
    files_ << path;
    QLabel* line =
        make_label(QStringLiteral("📄 %1").arg(file_name(path)), AppStyles::FONT_BODY, "text_light");
    // clear_pdfs finds the lines by this name, so the two must change together.
    line->setObjectName(QStringLiteral("pdf_file_line"));
    line->setAlignment(Qt::AlignLeft);
    list_->layout()->addWidget(line);
  }
}

// Empties the path list and the lines shown for it; the complementary entries and the data of an
// earlier run stay.
void PdfImportPanel::clear_pdfs() {
  files_.clear();
  for (QLabel* line : list_->findChildren<QLabel*>(QStringLiteral("pdf_file_line"))) {
    // deleteLater acts only once control is back in the event loop, so the line is hidden first to
    // vanish at once.
    line->hide();
    line->deleteLater();
  }
}

// Writes the entries into the record one by one, in table order, with no rollback. If clientes_mes
// does not parse, the name, type, seats, days and services are already stored, while clientes_mes
// and the six amounts after it keep their former values.
void PdfImportPanel::collect_extra_data() {
  DatosRestaurante& datos = datos_;
  for (const ExtraField& f : EXTRA_FIELDS) {
    auto it = extra_entries_.find(QString::fromUtf8(f.key));
    QString text = it != extra_entries_.end() ? it->second->text() : QString();
    // An entry holding only blanks counts as empty and takes the fallback, so clearing dias_mes
    // stores 26 rather than keeping the month's figure. The trimming serves this test alone; other
    // text goes on with its blanks.
    if (text.trimmed().isEmpty()) text = QString::fromUtf8(f.fallback);
    const std::string key = f.key;
    if (f.kind == Kind::text) {
      (key == "nombre" ? datos.nombre_restaurante : datos.tipo_restaurante) = text.toStdString();
      continue;
    }
    if (f.kind == Kind::integer) {
      const auto value = parse_whole_number(text);
      if (!value) return;  // the first field that does not read ends the writing
      if (key == "asientos")
        datos.asientos = *value;
      else if (key == "dias_mes")
        datos.dias_apertura_mes = *value;
      else if (key == "servicios_dia")
        datos.servicios_por_dia = *value;
      else
        datos.clientes_mes = *value;
      continue;
    }
    const auto value = parse_decimal(text);
    if (!value) return;
    if (key == "alquiler")
      datos.alquiler = *value;
    else if (key == "salarios")
      datos.salarios_fijos = *value;
    else if (key == "seg_social")
      datos.seguridad_social = *value;
    else if (key == "seguros")
      datos.seguros = *value;
    else if (key == "suministros")
      datos.suministros_fijos = *value;
    else
      datos.amortizaciones = *value;
  }
}

// Runs in a fixed order: read every file, replace the extracted data, write the form's entries,
// apply the documents to the record, report, then call on_done_. A file that fails is noted and
// skipped, and the rest of the run goes on even if every file fails.
void PdfImportPanel::extract() {
  if (files_.isEmpty()) {
    dialogs_.message(MessageKind::warning, QStringLiteral("Sin archivos"),
                     QStringLiteral("No has subido ningún PDF."));
    return;
  }
  const PDFExtractor extractor;
  DatosExtraidos gathered;
  std::vector<ExtractionResult> read;
  // A copy, so the loop and the total it shows stay fixed while events are processed between
  // files.
  const QStringList files = files_;
  QStringList failed;
  // Becomes null if the label is destroyed while events are processed, hence the tests before each
  // use.
  QPointer<QLabel> progress = progress_;
  // Override cursors stack, so this needs its one matching restore after the loop; an early return
  // added inside the loop would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString name = file_name(files[i]);
    if (progress) {
      // The file name is filled in last, so a "%1" inside it is not taken for a placeholder.
      progress->setText(
          QStringLiteral("⏳ Leyendo %1 de %2: %3…").arg(i + 1).arg(files.size()).arg(name));
      progress->show();
      // Let the window repaint between documents; no clicks are taken meanwhile.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ExtractionOutcome outcome = extractor.extract(files[i].toStdString());
    if (const auto* failure = std::get_if<ExtractionFailure>(&outcome)) {
      // Told once, in the summary of the whole batch.
      failed << QStringLiteral("• %1: %2").arg(name, qs(failure->error));
      continue;
    }
    auto& result = std::get<ExtractionResult>(outcome);
    // Must come before the move below, which gives the result away. The gathered data feeds the
    // JSON and the counts in the summary, while the separate list of results is what
    // aplicar_documentos works from.
    acumular(gathered, result);
    read.push_back(std::move(result));
  }
  QApplication::restoreOverrideCursor();
  if (progress) progress->hide();

  Json platos = Json::array(), facturas = Json::array(), tpv = Json::array();
  for (const PlatoExtraido& p : gathered.platos)
    platos.push_back(to_json(p));
  for (const ExtractionResult& r : gathered.facturas)
    facturas.push_back(to_json(r));
  for (const ExtractionResult& r : gathered.tpv)
    tpv.push_back(to_json(r));
  // Starts from an empty object so that nothing of an earlier run remains; the three keys are set
  // even when their arrays are empty.
  extracted_data_ = Json::object();
  extracted_data_["platos"] = std::move(platos);
  extracted_data_["facturas"] = std::move(facturas);
  extracted_data_["tpv"] = std::move(tpv);

  // The form goes first, so whatever the documents then write to the record stands over the typed
  // values.
  collect_extra_data();
  const ResumenImportacion changes = aplicar_documentos(datos_, read);

  const auto size = [](const auto& v) { return static_cast<long long>(v.size()); };
  QString text = QStringLiteral("Se han extraído:\n• %1\n• %2\n• %3")
                     .arg(count_of(size(gathered.platos), "plato", "platos"),
                          count_of(size(gathered.facturas), "factura", "facturas"),
                          count_of(size(gathered.tpv), "resumen TPV", "resúmenes TPV"));
  // Each kind of change adds its line only when its counter is above zero; with no line at all,
  // the heading is left out too.
  QStringList lines;
  if (changes.platos_importados > 0)
    lines << QStringLiteral("• La carta del mes tiene ahora %1%2")
                 .arg(count_of(changes.platos_importados, "plato", "platos"))
                 .arg(changes.platos_reemplazados ? QStringLiteral(" (sustituye a la anterior)")
                                                  : QString())
          << QStringLiteral("• Los precios de la carta incluyen IVA: se guardan sin IVA (÷ %1)")
                 .arg(qs(fmt_fixed(1.0 + IVA_HOSTELERIA, 2, true)));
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
  text += QStringLiteral("\n\nRevisa los datos antes de continuar.");
  dialogs_.message(MessageKind::information, QStringLiteral("Extracción completada"), text);
  // Kept as the last statement: the callback moves the window on to the review, so nothing after
  // it should rely on this panel.
  on_done_();
}

}  // namespace fondalia::gui
