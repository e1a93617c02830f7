/*
 * Shows the kitchen's stored data and edits it: document import, invoice lines awaiting a
 * decision, ingredient prices and dish recipes, plus a step that carries recipe costs into the
 * month's dishes. The store is the source for the tables: after a change the fill methods read it
 * again and rebuild their rows. An import runs in two halves, reading files on a worker thread and
 * then writing to the store in finish_import on the window's thread. Rows of the pending and
 * ingredient tables match pending_lines_ and ingredient_list_ by index, so table and list must be
 * refilled together. A free function at the end builds a card of price alerts from the same store.
 */
#include "gui/screens/screen_kitchen.hpp"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "core/text/typed_number.hpp"
#include "data_files/document_reader.hpp"
#include "gui/charts/chart_style.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"
#include "kitchen/document_input.hpp"
#include "kitchen/recosting.hpp"

namespace fondalia::gui {

using namespace fondalia::kitchen;

namespace {

QString money(double v) {
  return qs(fmt_fixed(v, 2)) + QStringLiteral("€");
}

QString percent(double v, int decimals = 1) {
  return qs(fmt_fixed(v, decimals)) + QStringLiteral("%");
}

QString unit_text(Unidad u) {
  return qs(std::string(unidad_nombre(u)));
}

// A few pixels of price line: the history's shape at a glance, no axes.
class Sparkline : public QWidget {
 public:
  // Takes prices in the order they should be drawn from left to right; a later price change needs
  // a new widget, as nothing updates the values.
  explicit Sparkline(std::vector<double> values) : values_(std::move(values)) {
    setMinimumSize(90, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // One point makes no line, and the division by size() - 1 below needs at least two values.
    if (values_.size() < 2) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto [lo, hi] = std::minmax_element(values_.begin(), values_.end());
    // Equal prices would give a span of 0 and a division by zero; with 1.0 they draw as a flat
    // line along the bottom.
    const double span = *hi - *lo > 0 ? *hi - *lo : 1.0;
    QPainterPath path;
    for (std::size_t i = 0; i < values_.size(); ++i) {
      // Keeps 4 pixels free at either side, so that the pen is not cut at the edge: at a width of
      // 90 the points run from x = 4 to x = 86.
      const double x = 4 + (width() - 8) * static_cast<double>(i) / (values_.size() - 1);
      // Widget y grows downwards, so the height is subtracted: at 24 pixels high the lowest price
      // lands at y = 20 and the highest at y = 4.
      const double y = height() - 4 - (height() - 8) * (values_[i] - *lo) / span;
      if (i == 0)
        path.moveTo(x, y);
      else
        path.lineTo(x, y);
    }
    p.setPen(QPen(QColor(hex(palette::gold)), 1.5));
    p.drawPath(path);
  }

 private:
  std::vector<double> values_;
};

// Builds an empty, read-only table without a parent; the layout it is added to gives it one. Cells
// cannot be typed in, as changes go through the buttons and fields around the tables and from
// there to the store.
QTableWidget* make_table(const QStringList& headers) {
  auto* t = new QTableWidget(0, static_cast<int>(headers.size()));
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->setVisible(false);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setMinimumHeight(160);
  return t;
}

// Hands back the same label, so that it can wrap a make_label call right inside addWidget.
QLabel* wrapped(QLabel* label) {
  label->setWordWrap(true);
  return label;
}

// "1 precio añadido", "6 precios añadidos".
QString count_of(long long n, const char* one, const char* many) {
  // Only exactly 1 takes the singular: 0 reads "0 precios añadidos".
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QString file_name(const QString& path) {
  return QFileInfo(path).fileName();
}

// One document's line of the import summary.
QString summary_line(const QString& file, const ExtractionResult& read,
                     const ResultadoImportacion& r) {
  // Two kinds of line: an invoice names its supplier and date when they were read, and anything
  // else is worded as a costing sheet, by its dish.
  if (r.tipo == "factura") {
    QString who = qs(read.factura ? read.factura->proveedor : std::string());
    const QString when = qs(read.factura ? read.factura->fecha : std::string());
    QString what = QStringLiteral("factura");
    if (!who.isEmpty()) what += QStringLiteral(" de ") + who;
    if (!when.isEmpty()) what += QStringLiteral(" del ") + when;
    // A repeated invoice ends here without counts, since it added nothing this time.
    if (r.ya_importado)
      return QStringLiteral("• %1: %2, ya estaba importada (no se cuenta dos veces).")
          .arg(file, what);
    // The price count is stated even when it is 0; the other two join only when above 0, giving
    // for instance "3 precios añadidos, 1 línea por confirmar".
    QStringList parts;
    parts << count_of(r.precios, "precio añadido", "precios añadidos");
    if (r.pendientes > 0)
      parts << count_of(r.pendientes, "línea por confirmar", "líneas por confirmar");
    if (r.omitidas > 0)
      parts << count_of(r.omitidas, "línea omitida como decidió", "líneas omitidas como decidió");
    // Passing the texts in one arg call replaces all the places at once, so a file name that
    // happens to hold "%2" is left as it is. Chained calls would fill it in.
    return QStringLiteral("• %1: %2: %3.").arg(file, what, parts.join(QStringLiteral(", ")));
  }
  if (r.ya_importado)
    return QStringLiteral("• %1: escandallo de %2, ya estaba importado.").arg(file, qs(r.plato));
  return QStringLiteral("• %1: escandallo de %2: receta guardada, %3.")
      .arg(file, qs(r.plato), count_of(r.precios, "precio añadido", "precios añadidos"));
}

// Columns sized to their contents, none wider than `widest` pixels (the first one
// `first_widest`): a long supplier name
// or invoice line is cut short (its whole text in the tooltip) rather than pushing the
// table wider than the window.
void fit_columns(QTableWidget* t, int widest, int first_widest) {
  // Measures the cells as they are now, so it must run after the rows are filled; the fill methods
  // call it last.
  t->resizeColumnsToContents();
  for (int c = 0; c < t->columnCount(); ++c) {
    const int cap = c == 0 ? first_widest : widest;
    if (t->columnWidth(c) > cap) t->setColumnWidth(c, cap);
  }
}

// Puts a new item in the cell, and the table owns it and deletes the one it replaces. This makes
// it fit for refilling rows that already exist. The tooltip repeats the text because a capped
// column may cut it short.
void set_text(QTableWidget* t, int row, int col, const QString& text, bool right = false) {
  auto* item = new QTableWidgetItem(text);
  item->setToolTip(text);
  if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setItem(row, col, item);
}

}  // namespace

// Builds the cards from top to bottom and fills them at the end, once the widgets that the fill
// methods write to exist. The handlers connected on the way act on members, so a widget must be
// assigned before anything can trigger the handler that uses it.
KitchenScreen::KitchenScreen(KitchenStore* store, const QString& store_error,
                             DatosRestaurante& datos, DialogService& dialogs,
                             std::function<void()> month_changed)
    : Screen(Frame::scrolling),
      store_(store),
      datos_(datos),
      dialogs_(dialogs),
      month_changed_(std::move(month_changed)) {
  QVBoxLayout* v = column();
  auto* title = make_label(QStringLiteral("🧺 Cocina"), AppStyles::FONT_TITLE, "gold");
  title->setObjectName(QStringLiteral("KitchenTitle"));
  v->addWidget(title);
  v->addWidget(wrapped(make_label(
      QStringLiteral("Precios de ingredientes desde las facturas, recetas (escandallos) y coste "
                     "de cada plato."),
      AppStyles::FONT_BODY, "text_light")));
  // Without a store only the reason is shown and building stops. The code below uses store_
  // without checking it, and in this case none of the buttons that lead there are created.
  if (!store_) {
    auto* card = new Card(nullptr, QStringLiteral("⚠️ La cocina no está disponible"));
    card->body()->addWidget(wrapped(make_label(store_error, AppStyles::FONT_BODY, "text_light")));
    v->addWidget(card);
    return;
  }
  // A store can be open and still carry a notice; it is shown above the rest and the screen is
  // built as usual.
  if (!store_->aviso().empty()) {
    auto* card = new Card(nullptr, QStringLiteral("⚠️ Aviso"));
    card->body()->addWidget(
        wrapped(make_label(qs(store_->aviso()), AppStyles::FONT_BODY, "text_light")));
    v->addWidget(card);
  }

  // Documents into the kitchen.
  auto* docs = new Card(nullptr, QStringLiteral("📥 Facturas y escandallos"));
  docs->setObjectName(QStringLiteral("KitchenImportCard"));
  docs->body()->addWidget(wrapped(make_label(
      QStringLiteral("Las facturas de proveedores (PDF, foto o factura electrónica XML) añaden "
                     "precios a los ingredientes; los escandallos guardan la receta de cada "
                     "plato. Una factura ya importada no se cuenta dos veces."),
      AppStyles::FONT_SMALL, "text_muted")));
  auto* import_row = new QHBoxLayout();
  import_row->setSpacing(10);
  auto* import = new StyledButton(
      nullptr, QStringLiteral("📁 Importar facturas y escandallos"), [this] { import_documents(); },
      "primary", 300);
  import->setObjectName(QStringLiteral("KitchenImport"));
  import_button_ = import;
  import_progress_ = make_label(QString(), AppStyles::FONT_SMALL, "text_muted");
  import_progress_->setObjectName(QStringLiteral("KitchenImportProgress"));
  import_progress_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  import_progress_->hide();
  auto* stop = new StyledButton(
      nullptr, QStringLiteral("Cancelar"), [this] { cancel_import(); }, "secondary", 120);
  stop->setObjectName(QStringLiteral("KitchenImportCancel"));
  stop->hide();
  // Kept in a member, as are the import button and the progress text, because set_importing
  // switches the three together.
  import_cancel_ = stop;
  import_row->addWidget(import);
  import_row->addWidget(import_progress_, 1);
  import_row->addWidget(stop);
  import_row->addStretch(1);
  docs->body()->addLayout(import_row);
  import_summary_ = wrapped(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
  import_summary_->setObjectName(QStringLiteral("KitchenImportSummary"));
  import_summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  import_summary_->hide();
  docs->body()->addWidget(import_summary_);
  v->addWidget(docs);
  // One job object serves all imports of this screen; import_documents starts it again for each
  // batch.
  reading_ = new BackgroundJob<KitchenReading>(this);

  // Month's costs from the recipes.
  auto* month = new Card(nullptr, QStringLiteral("🔄 El mes sigue a la cocina"));
  month->body()->addWidget(wrapped(make_label(
      QStringLiteral("Pone a cada plato del mes el coste por ración de su receta, a los precios "
                     "actuales. Antes de cambiar nada se muestran los costes antiguos y nuevos."),
      AppStyles::FONT_SMALL, "text_muted")));
  auto* update = new StyledButton(
      nullptr, QStringLiteral("Actualizar costes desde recetas"),
      [this] { update_costs_from_recipes(); }, "gold", 300);
  update->setObjectName(QStringLiteral("KitchenUpdateCosts"));
  month->body()->addWidget(update, 0, Qt::AlignLeft);
  v->addWidget(month);

  // Pending lines.
  auto* pending_card = new Card(nullptr, QStringLiteral("🧾 Líneas de factura por confirmar"));
  pending_title_ = wrapped(make_label(QString(), AppStyles::FONT_SMALL, "text_muted"));
  pending_card->body()->addWidget(pending_title_);
  pending_ =
      // The answers first: a long line must not push its buttons out of sight.
      make_table({QStringLiteral("Acción"), QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                  QStringLiteral("Línea"), QStringLiteral("Importe"), QStringLiteral("Motivo"),
                  QStringLiteral("Parece")});
  pending_->setObjectName(QStringLiteral("KitchenPending"));
  pending_->verticalHeader()->setDefaultSectionSize(48);  // room for the answer buttons
  pending_->setWordWrap(false);  // a long line ends in "…"; its tooltip holds all of it
  pending_card->body()->addWidget(pending_);
  v->addWidget(pending_card);

  // Ingredients and the chosen one's history.
  auto* ing_card = new Card(nullptr, QStringLiteral("🥕 Ingredientes"));
  ingredients_ =
      make_table({QStringLiteral("Ingrediente"), QStringLiteral("Unidad"), QStringLiteral("Merma"),
                  QStringLiteral("Último precio"), QStringLiteral("Cambio"),
                  QStringLiteral("Proveedor"), QStringLiteral("Evolución")});
  ingredients_->setObjectName(QStringLiteral("KitchenIngredients"));
  ingredients_->setMinimumHeight(240);
  ingredients_->setWordWrap(false);
  // Passes the row number only, which show_history looks up in ingredient_list_. Sorting this
  // table in place would therefore show the wrong ingredient.
  connect(ingredients_, &QTableWidget::cellClicked, this,
          [this](int row, int) { show_history(row); });
  ing_card->body()->addWidget(ingredients_);
  history_title_ =
      wrapped(make_label(QStringLiteral("Pulse un ingrediente para ver su historial de precios."),
                         AppStyles::FONT_SMALL, "text_muted"));
  ing_card->body()->addWidget(history_title_);
  history_box_ = new QVBoxLayout();
  ing_card->body()->addLayout(history_box_);
  v->addWidget(ing_card);

  // Recipe editor.
  auto* rec_card = new Card(nullptr, QStringLiteral("🍳 Recetas"));
  auto* formula = wrapped(make_label(
      QStringLiteral(
          "Coste por ración = Σ cantidad bruta × precio actual por unidad de uso. "
          "Cantidad neta = bruta × (1 − merma). Food cost = coste por ración ÷ PVP × 100."),
      AppStyles::FONT_SMALL, "text_muted"));
  formula->setObjectName(QStringLiteral("KitchenFormula"));
  rec_card->body()->addWidget(formula);
  dishes_ = new QComboBox();
  dishes_->setObjectName(QStringLiteral("KitchenDish"));
  // Editable so that a dish without an entry can be typed in; its first added ingredient puts it
  // on the list.
  dishes_->setEditable(true);
  dishes_->setMinimumWidth(240);
  // Focus by Tab or click but not by the mouse wheel, as this page itself scrolls.
  dishes_->setFocusPolicy(Qt::StrongFocus);
  // Filled before the signal is connected: show_recipe would write to recipe_ and cost_, which are
  // only created further down.
  fill_dishes();
  connect(dishes_, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { show_recipe(t); });
  rec_card->body()->addWidget(dishes_, 0, Qt::AlignLeft);
  recipe_ = make_table({QStringLiteral("Ingrediente"), QStringLiteral("Cantidad bruta"),
                        QStringLiteral("Neta"), QStringLiteral("Precio"), QStringLiteral("Coste"),
                        QString()});
  recipe_->setObjectName(QStringLiteral("KitchenRecipe"));
  recipe_->verticalHeader()->setDefaultSectionSize(46);
  rec_card->body()->addWidget(recipe_);
  cost_ = wrapped(make_label(QString(), AppStyles::FONT_HEADING, "text_white"));
  cost_->setObjectName(QStringLiteral("KitchenCost"));
  rec_card->body()->addWidget(cost_);
  auto* add_row = new QHBoxLayout();
  new_ingredient_ = new QComboBox();
  new_ingredient_->setEditable(true);
  new_ingredient_->setMinimumWidth(200);
  new_ingredient_->setFocusPolicy(Qt::StrongFocus);
  new_quantity_ = new StyledEntry(nullptr, QStringLiteral("Cantidad por ración"), 140);
  new_unit_ = new QComboBox();
  // Grams and millilitres are offered for typing only; the button's handler turns them into kg and
  // l.
  for (const char* u : {"kg", "g", "l", "ml", "ud"})
    new_unit_->addItem(QString::fromUtf8(u));
  new_unit_->setFocusPolicy(Qt::StrongFocus);
  auto* add = new StyledButton(
      nullptr, QStringLiteral("Añadir a la receta"),
      [this] {
        const QString unit = new_unit_->currentText();
        QString qty = new_quantity_->text().trimmed();
        Unidad u = Unidad::ud;
        // Small units are converted here, before add_recipe_line sees the quantity: 150 with "g"
        // goes on as 0.15 with kg. The number has to be read first for that, so text that is empty
        // or not a number is refused at this point. The check for a value above zero stays in
        // add_recipe_line, which covers both branches.
        if (unit == QStringLiteral("g") || unit == QStringLiteral("ml")) {
          const TypedNumber n = read_typed_number(qty.toStdString());
          if (!n.ok() || !n.value()) {
            dialogs_.message(MessageKind::warning, QStringLiteral("Cantidad no válida"),
                             QStringLiteral("Escriba la cantidad por ración, por ejemplo 150."));
            return;
          }
          // Two dereferences: the first opens the read's outcome, the second the optional number
          // inside it. The result goes back to text because add_recipe_line takes the quantity as
          // typed.
          qty = qs(fmt_real_shortest(**n / 1000.0));
          u = unit == QStringLiteral("g") ? Unidad::kg : Unidad::l;
        } else {
          u = unidad_de_texto(unit.toStdString()).value_or(Unidad::ud);
        }
        // The field is cleared only after the line was stored, so a refused quantity stays there
        // to be corrected.
        if (add_recipe_line(new_ingredient_->currentText(), qty, u)) new_quantity_->clear();
      },
      "success", 170);
  add_row->addWidget(new_ingredient_);
  add_row->addWidget(new_quantity_);
  add_row->addWidget(new_unit_);
  add_row->addWidget(add);
  add_row->addStretch(1);
  rec_card->body()->addLayout(add_row);
  v->addWidget(rec_card);
  v->addStretch(1);

  fill_pending();
  // Also fills the choices of new_ingredient_, so it has to come after that box is created.
  fill_ingredients();
  // Needed because fill_dishes chose the dish before the signal was connected. With no dishes at
  // all the recipe table simply stays empty.
  if (dishes_->count() > 0) show_recipe(dishes_->currentText());
}

// Lists the dishes that have a recipe together with the month's dishes. It leaves the recipe table
// alone, so a caller that may have changed the dish or its prices has to refresh that itself, as
// finish_import does with fill_recipe.
void KitchenScreen::fill_dishes() {
  // clear() and the first addItem change the current text, and each change would otherwise run
  // show_recipe on a half-filled list.
  const QSignalBlocker quiet(dishes_);
  // Read before clear(), which also wipes text typed in by hand.
  const QString shown = dishes_->currentText();
  dishes_->clear();
  // The set sorts the names and drops repeats, so a dish found both in the recipes and in the
  // month is listed once. The comparison is exact: names that differ in case stay apart.
  std::set<QString> names;
  // If the recipes cannot be read, the list still offers the month's dishes.
  auto recipes = store_->recetas();
  if (recipes.ok())
    for (const Receta& r : *recipes)
      names.insert(qs(r.plato));
  for (const Plato& p : datos_.platos)
    names.insert(qs(p.nombre));
  for (const QString& n : names)
    dishes_->addItem(n);
  // Stay on the dish shown; else open on a dish that has a recipe, when one has.
  if (!shown.trimmed().isEmpty())
    dishes_->setCurrentText(shown);
  else if (recipes.ok() && !recipes->empty())
    dishes_->setCurrentText(qs(recipes->front().plato));
}

// Switches the import row between its two states: at rest only the button can be used, while busy
// the progress text and the cancel button show.
void KitchenScreen::set_importing(bool busy) {
  import_button_->setEnabled(!busy);
  import_progress_->setVisible(busy);
  import_cancel_->setVisible(busy);
  // Also brings the cancel button back into use after cancel_import disabled it in an earlier run.
  import_cancel_->setEnabled(busy);
}

// Asks for the files and starts the reading, then returns at once; the result arrives later in
// finish_import.
void KitchenScreen::import_documents() {
  if (importing()) return;
  const auto chosen = dialogs_.open_files(
      QStringLiteral("Importar facturas y escandallos"),
      {{QStringLiteral("Facturas y escandallos (PDF, fotos, facturas electrónicas)"),
        QStringLiteral("*.pdf *.PDF *.jpg *.jpeg *.png *.JPG *.JPEG *.PNG *.xml *.XML *.xsig")},
       {QStringLiteral("PDF"), QStringLiteral("*.pdf *.PDF")},
       {QStringLiteral("Fotos o escaneos"),
        QStringLiteral("*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG")},
       {QStringLiteral("Facturas electrónicas (Facturae, UBL)"),
        QStringLiteral("*.xml *.XML *.xsig")},
       {QStringLiteral("Todos"), QStringLiteral("*")}});
  // Closing the dialog or choosing nothing leaves an earlier import's summary in place.
  if (!chosen || chosen->isEmpty()) return;
  // Kept until finish_import, which needs the names: the reading carries results only, matched to
  // the files by position.
  import_files_ = *chosen;
  set_importing(true);
  import_progress_->setText(QStringLiteral("⏳ Leyendo 1 de %1: %2…")
                                .arg(import_files_.size())
                                .arg(file_name(import_files_.front())));
  // The worker only reads the files (PDFs in the limited reading process, with its
  // deadline); the store is written back on the window's thread.
  reading_->start(
      [this, files = import_files_](const JobControl& control) {
        // Runs on the worker thread, on its own copy of the file list, so it shares no list with
        // the window while both run.
        KitchenReading reading;
        for (int i = 0; i < files.size() && !control.cancelled(); ++i) {
          // Widgets may only be touched on the window's thread, so the progress text is posted
          // there rather than set from here. The name is the last arg, so a "%" in it is not taken
          // for a place to fill.
          control.post([this, i, n = files.size(), name = file_name(files[i])] {
            import_progress_->setText(
                QStringLiteral("⏳ Leyendo %1 de %2: %3…").arg(i + 1).arg(n).arg(name));
          });
          // One outcome per file, pushed even when the read fails: finish_import relies on
          // outcomes[i] belonging to files[i]. The cancel flag goes to the reader as well, besides
          // the check between files.
          reading.outcomes.push_back(
              data_files::read_document(files[i].toStdString(), {}, control.cancel_flag()));
        }
        // Asked once more after the loop, so a cancel that arrives during the last file still
        // drops the whole batch.
        reading.cancelled = control.cancelled();
        return reading;
      },
      [this](KitchenReading reading) { finish_import(std::move(reading)); });
}

// Only asks the job to stop. The screen stays in its busy state until the job hands over its
// result and finish_import resets it.
void KitchenScreen::cancel_import() {
  if (!importing()) return;
  reading_->cancel();
  // One request is enough; the button stays disabled until the next import starts.
  import_cancel_->setEnabled(false);
  import_progress_->setText(QStringLiteral("⏳ Cancelando…"));
}

// Second half of an import, on the window's thread: writes the documents that could be read into
// the store, builds one summary text and refreshes the screen. One bad document does not stop the
// others; it ends up in the list of failures.
void KitchenScreen::finish_import(KitchenReading reading) {
  set_importing(false);
  // Takes the list out of the member first, so it is emptied on the cancelled path too.
  const QStringList files = std::exchange(import_files_, {});
  // The message can promise that nothing was imported because the worker only reads; the writing
  // starts below this return.
  if (reading.cancelled) {
    dialogs_.message(MessageKind::information, QStringLiteral("Lectura cancelada"),
                     QStringLiteral("Se ha cancelado la lectura de los documentos. No se ha "
                                    "importado nada en la cocina."));
    return;
  }
  // The costing sheets go in first, whatever order the files were chosen in: their
  // ingredients are what the invoices' lines are matched against. The summary keeps the
  // order of the files.
  const std::size_t n = reading.outcomes.size();
  // The slots are filled out of file order, so they start empty. A document that could not be read
  // keeps its slot empty.
  std::vector<std::optional<Outcome<ResultadoImportacion>>> results(n);
  // Two passes over the same files: with an invoice chosen first and a costing sheet second, the
  // sheet is imported in the first pass and the invoice in the second.
  for (const bool sheets : {true, false}) {
    for (std::size_t i = 0; i < n; ++i) {
      const ExtractionOutcome& read = reading.outcomes[i];
      // A document that was read has a costing sheet or has none, so it passes this test in
      // exactly one of the two passes and is imported once.
      if (!read || read->escandallo.has_value() != sheets) continue;
      results[i] =
          importar_documento(*store_, *read, file_name(files[static_cast<int>(i)]).toStdString());
    }
  }
  QStringList lines, failed, doubtful;
  int imported = 0, pending = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const QString name = file_name(files[static_cast<int>(i)]);
    const ExtractionOutcome& read = reading.outcomes[i];
    if (!read) {
      failed << QStringLiteral("• %1: %2").arg(name, qs(read.detail()));
      continue;
    }
    // The slot is surely filled here: unreadable documents have left the loop just above, and the
    // passes cover all the others.
    const Outcome<ResultadoImportacion>& r = *results[i];
    if (!r) {
      failed << QStringLiteral("• %1: %2").arg(name, qs(r.detail()));
      continue;
    }
    // A document that was already in the kitchen counts here too; its own summary line says so.
    ++imported;
    // Lines of a repeated invoice are left out, so that the total speaks only of what this batch
    // added.
    pending += r->ya_importado ? 0 : r->pendientes;
    lines << summary_line(name, *read, *r);
    // The last branch makes a temporary, so the whole expression yields a copy of the text, which
    // the const reference keeps alive until the end of this round of the loop.
    const std::string& doubt = read->factura      ? read->factura->dudoso
                               : read->escandallo ? read->escandallo->dudoso
                                                  : std::string();
    // A doubtful document has been imported all the same; this only adds it to the list to be
    // checked, and not again when it is a repeat.
    if (!doubt.empty() && !r->ya_importado)
      doubtful << QStringLiteral("• %1: %2").arg(name, qs(doubt));
  }
  // Opens with a total such as "2 de 3 documentos importados."-style wording, and the blocks that
  // follow appear only when they have something to list.
  QString text =
      QStringLiteral("%1 de %2 importados.")
          .arg(imported)
          .arg(count_of(static_cast<long long>(files.size()), "documento", "documentos"));
  if (!lines.isEmpty()) text += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
  if (pending > 0)
    text += QStringLiteral("\n\n%1 esperan su decisión en «Líneas de factura por confirmar».")
                .arg(count_of(pending, "línea", "líneas"));
  if (!failed.isEmpty())
    text += QStringLiteral("\n\nNo se han podido importar:\n") + failed.join(QLatin1Char('\n'));
  if (!doubtful.isEmpty())
    text += QStringLiteral("\n\n⚠️ Compruebe estos documentos (sus cifras no cuadran):\n") +
            doubtful.join(QLatin1Char('\n'));
  // The same text stays on the card after the dialog is closed, where it can be selected and
  // copied.
  import_summary_->setText(text);
  import_summary_->show();
  dialogs_.message(imported > 0 ? MessageKind::information : MessageKind::warning,
                   imported > 0 ? QStringLiteral("Documentos importados")
                                : QStringLiteral("No se ha importado nada"),
                   text);
  // New sheets can bring dishes and ingredients, and new prices change recipe costs, so all four
  // are refreshed. fill_recipe has to be called by hand because fill_dishes blocks the signal.
  fill_dishes();
  fill_pending();
  fill_ingredients();
  fill_recipe();
}

// Reads the waiting lines again and rebuilds the table with its answer buttons. The rows are
// numbered like pending_lines_, and the buttons rely on that.
void KitchenScreen::fill_pending() {
  auto lines = store_->pendientes();
  pending_lines_ = lines.ok() ? *lines : std::vector<LineaPendiente>{};
  pending_title_->setText(
      pending_lines_.empty()
          ? QStringLiteral("No hay líneas por confirmar.")
          : QStringLiteral("%1 líneas esperan: confírmelas con el ingrediente que parecen, "
                           "créelas como ingrediente nuevo u omítalas. La decisión se recuerda "
                           "para ese proveedor.")
                .arg(pending_lines_.size()));
  pending_->setRowCount(static_cast<int>(pending_lines_.size()));
  for (int r = 0; r < static_cast<int>(pending_lines_.size()); ++r) {
    const LineaPendiente& l = pending_lines_[r];
    set_text(pending_, r, 1, qs(fecha_texto(l.fecha)));
    set_text(pending_, r, 2, qs(l.proveedor));
    // Shows the invoice line when there is one, else the shorter text field.
    set_text(pending_, r, 3, qs(l.linea.empty() ? l.texto : l.linea));
    set_text(pending_, r, 4, money(l.importe), true);
    set_text(pending_, r, 5, qs(l.motivo));
    set_text(pending_, r, 6, qs(l.sugerido));
    auto* actions = new QWidget();
    auto* h = new QHBoxLayout(actions);
    h->setContentsMargins(2, 2, 2, 2);
    // Confirming needs a suggested ingredient to assign, so the button is offered only when there
    // is one.
    if (l.sugerido_id) {
      auto* ok = new StyledButton(
          nullptr, QStringLiteral("Confirmar"),
          [this, r] { resolve_pending(r, QStringLiteral("confirmar")); }, "success", 100);
      h->addWidget(ok);
    }
    h->addWidget(new StyledButton(
        nullptr, QStringLiteral("Crear"),
        [this, r] { resolve_pending(r, QStringLiteral("crear")); }, "primary", 80));
    h->addWidget(new StyledButton(
        nullptr, QStringLiteral("Omitir"),
        [this, r] { resolve_pending(r, QStringLiteral("omitir")); }, "secondary", 80));
    pending_->setCellWidget(r, 0, actions);
  }
  fit_columns(pending_, 220, 300);
}

// Rebuilds the ingredient table and, from the same list, the choices for adding to a recipe.
void KitchenScreen::fill_ingredients() {
  auto list = store_->ingredientes();
  ingredient_list_ = list.ok() ? *list : std::vector<Ingrediente>{};
  ingredients_->setRowCount(static_cast<int>(ingredient_list_.size()));
  // clear() would lose what is chosen or half typed in the box; it is put back after the refill.
  const QString chosen = new_ingredient_ ? new_ingredient_->currentText() : QString();
  if (new_ingredient_) new_ingredient_->clear();
  for (int r = 0; r < static_cast<int>(ingredient_list_.size()); ++r) {
    const Ingrediente& i = ingredient_list_[r];
    if (new_ingredient_) new_ingredient_->addItem(qs(i.nombre));
    set_text(ingredients_, r, 0, qs(i.nombre));
    set_text(ingredients_, r, 1, unit_text(i.unidad));
    set_text(ingredients_, r, 2, percent(i.merma, 0), true);
    set_text(ingredients_, r, 3,
             i.ultimo_precio ? money(*i.ultimo_precio) + QStringLiteral("/") + unit_text(i.unidad)
                             : QStringLiteral("—"),
             true);
    QString change = QStringLiteral("—");
    // Only the plus sign is added by hand, as a negative number brings its own minus. No change at
    // all shows the figure without an arrow.
    if (i.cambio_pct)
      change = (*i.cambio_pct > 0   ? QStringLiteral("▲ +")
                : *i.cambio_pct < 0 ? QStringLiteral("▼ ")
                                    : QString()) +
               percent(*i.cambio_pct);
    set_text(ingredients_, r, 4, change, true);
    // Colour starts at 5 % in either direction, 5 itself included: +5 is red, -5 is green, +4.9
    // keeps the normal colour. The item must already be in the cell, hence after set_text.
    if (i.cambio_pct && std::fabs(*i.cambio_pct) >= 5)
      ingredients_->item(r, 4)->setForeground(
          QColor(*i.cambio_pct > 0 ? hex(palette::danger) : hex(palette::success)));
    set_text(ingredients_, r, 5, qs(i.proveedor_ultimo_precio));
    std::vector<double> values;
    // Reads the history of one ingredient per row. If that fails the values stay empty and the
    // small chart draws nothing.
    if (auto h = store_->historial(i.id); h.ok())
      for (const PuntoPrecio& p : *h)
        values.push_back(p.precio);
    ingredients_->setCellWidget(r, 6, new Sparkline(std::move(values)));
  }
  if (new_ingredient_) new_ingredient_->setCurrentText(chosen);
  // The name keeps more room than the supplier.
  fit_columns(ingredients_, 150, 210);
}

// Replaces the chart below the table with the clicked ingredient's history, one line per supplier.
// The old chart goes first, so an error or an empty history leaves no other ingredient's prices on
// show.
void KitchenScreen::show_history(int row) {
  if (row < 0 || row >= static_cast<int>(ingredient_list_.size())) return;
  // takeAt hands over the item and returns null when the layout is empty, which ends the loop. A
  // layout item does not own its widget, so both are deleted, the widget first while the item can
  // still name it.
  while (QLayoutItem* item = history_box_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const Ingrediente& ing = ingredient_list_[row];
  auto history = store_->historial(ing.id);
  if (!history.ok()) {
    history_title_->setText(qs(history.detail()));
    return;
  }
  history_title_->setText(
      QStringLiteral("Historial de precios: %1 (€/%2)").arg(qs(ing.nombre), unit_text(ing.unidad)));
  if (history->empty()) return;
  auto* chart = new QChart();
  style_chart(chart, QString(), 12);
  std::map<std::string, QLineSeries*> by_supplier;
  // Starts from the first price, which exists because an empty history has returned above.
  double lo = history->front().precio, hi = lo;
  auto* x_axis = new QDateTimeAxis();
  x_axis->setFormat(QStringLiteral("dd/MM/yy"));
  auto* y_axis = new QValueAxis();
  chart->addAxis(x_axis, Qt::AlignBottom);
  chart->addAxis(y_axis, Qt::AlignLeft);
  for (const PuntoPrecio& p : *history) {
    // Prices without a supplier are gathered in one series of their own.
    const std::string who = p.proveedor.empty() ? std::string("Escandallos") : p.proveedor;
    // A reference into the map: a supplier met for the first time gets a null pointer, and the
    // series created below is stored through it. Later prices of that supplier find it and just
    // append.
    QLineSeries*& s = by_supplier[who];
    if (!s) {
      s = new QLineSeries();
      s->setName(qs(who));
      s->setPointsVisible(true);
      // The series has to be in the chart before it can be attached to the axes, and the axes were
      // added above for the same reason. The chart owns all of them from then on.
      chart->addSeries(s);
      s->attachAxis(x_axis);
      s->attachAxis(y_axis);
    }
    // The date axis takes milliseconds since 1970. Noon puts the point in the middle of its day.
    const QDateTime when(QDate::fromString(qs(p.fecha), Qt::ISODate), QTime(12, 0));
    s->append(static_cast<qreal>(when.toMSecsSinceEpoch()), p.precio);
    lo = std::min(lo, p.precio);
    hi = std::max(hi, p.precio);
  }
  // The axis spans the history (a few days either side); left alone it would show 1970.
  const QDate first = QDate::fromString(qs(history->front().fecha), Qt::ISODate);
  // Takes the front and the back as the earliest and latest dates, so it counts on the store
  // giving the history in date order.
  const QDate last = QDate::fromString(qs(history->back().fecha), Qt::ISODate);
  if (first.isValid() && last.isValid()) {
    // A twentieth of the span, but at least 3 days: 200 days give 10, while 20 days would give 1
    // and get 3. A single day thus still has an axis with some width.
    const int margin = std::max<qint64>(3, first.daysTo(last) / 20);
    x_axis->setRange(QDateTime(first.addDays(-margin), QTime(0, 0)),
                     QDateTime(last.addDays(margin), QTime(23, 59)));
    // One tick per 20 days plus two, kept between 2 and 7: 10 days give 2, 60 days give 5, a year
    // stops at 7 so that the dates do not crowd.
    x_axis->setTickCount(std::clamp<int>(static_cast<int>(first.daysTo(last) / 20) + 2, 2, 7));
  }
  // A tenth of the price range above and below. When all prices are equal that would be 0 and the
  // axis would have no height, so a tenth of the price is used, at least 0.1: a steady 2.00 gives
  // an axis from 1.80 to 2.20.
  const double pad = hi > lo ? (hi - lo) * 0.1 : std::max(0.1, hi * 0.1);
  // The margin may not take the axis below zero, where there are no prices to show.
  y_axis->setRange(std::max(0.0, lo - pad), hi + pad);
  y_axis->setLabelFormat(QStringLiteral("%.2f"));
  history_box_->addWidget(make_view(chart, 260));
}

// Serves both the box's signal and direct calls.
void KitchenScreen::show_recipe(const QString& plato) {
  // Setting the text sends the signal and enters this method again; there the texts are equal, so
  // it goes no deeper.
  if (dishes_->currentText() != plato) dishes_->setCurrentText(plato);
  fill_recipe();
}

// Recalculates the shown dish from the store and rebuilds its rows and the cost line. It takes the
// dish from the box, so it can be called after any change without knowing which dish is open.
void KitchenScreen::fill_recipe() {
  const QString plato = dishes_->currentText().trimmed();
  // Emptied before anything can return, so that a dish without a recipe does not show the rows of
  // the one before.
  recipe_->setRowCount(0);
  if (plato.isEmpty()) {
    cost_->setText(QString());
    return;
  }
  auto r = store_->receta(plato.toStdString(), precios_del_mes(datos_));
  if (!r.ok()) {
    cost_->setText(qs(r.detail()));
    return;
  }
  // The read went well but there is no recipe yet, which is a normal state for a dish of the month
  // and not an error.
  if (!*r) {
    cost_->setText(QStringLiteral("%1 aún no tiene receta: añada sus ingredientes.").arg(plato));
    return;
  }
  const Receta& receta = **r;
  recipe_->setRowCount(static_cast<int>(receta.lineas.size()));
  for (int i = 0; i < static_cast<int>(receta.lineas.size()); ++i) {
    const LineaReceta& l = receta.lineas[i];
    const QString u = unit_text(l.unidad);
    set_text(recipe_, i, 0, qs(l.ingrediente));
    // Three decimals, because amounts are in kg or l: 4 g is 0.004 kg and would read 0.00 with
    // two.
    set_text(recipe_, i, 1, qs(fmt_fixed(l.cantidad_bruta, 3)) + QStringLiteral(" ") + u, true);
    set_text(recipe_, i, 2, qs(fmt_fixed(l.cantidad_neta, 3)) + QStringLiteral(" ") + u, true);
    set_text(recipe_, i, 3,
             l.precio ? money(*l.precio) + QStringLiteral("/") + u : QStringLiteral("sin precio"),
             true);
    set_text(recipe_, i, 4, l.coste ? money(*l.coste) : QStringLiteral("—"), true);
    // The recipe is gone when this method returns but the button stays, so the handler captures a
    // copy of the id and no reference to the line.
    const long long id = l.ingrediente_id;
    recipe_->setCellWidget(
        i, 5,
        new StyledButton(
            nullptr, QStringLiteral("Quitar"),
            [this, id] {
              // Asked at the moment of the click. It matches the rows on show, since a change of
              // text in the box refills them.
              const QString dish = dishes_->currentText().trimmed();
              if (const Status s = store_->quitar_linea_receta(dish.toStdString(), id); !s)
                dialogs_.message(MessageKind::error, QStringLiteral("Error"), qs(s.detail()));
              fill_recipe();
            },
            "danger", 80));
  }
  recipe_->resizeColumnsToContents();
  QString text = QStringLiteral("Coste por ración: %1").arg(money(receta.coste_racion));
  // Food cost is a share of the selling price, so without a price it is left out: a cost of 3
  // against a price of 12 would read as 25 %.
  if (receta.precio_venta > 0)
    text += QStringLiteral(" · Food cost: %1 (PVP %2)")
                .arg(percent(receta.food_cost_pct), money(receta.precio_venta));
  // The cost is still shown when a price is missing, with this warning that it does not cover the
  // whole recipe.
  if (!receta.completa) text += QStringLiteral(" · ⚠️ falta el precio de algún ingrediente");
  cost_->setText(text);
}

// Stores one line for the dish in the box, creating the ingredient if its name is not found. False
// means that nothing was added and the user has already been told why, so the caller need not show
// anything. The quantity is checked before the store is touched, so a refused one never creates an
// ingredient.
bool KitchenScreen::add_recipe_line(const QString& nombre, const QString& cantidad, Unidad unidad) {
  const QString dish = dishes_->currentText().trimmed();
  if (dish.isEmpty() || nombre.trimmed().isEmpty()) {
    dialogs_.message(MessageKind::warning, QStringLiteral("Faltan datos"),
                     QStringLiteral("Elija el plato y el ingrediente."));
    return false;
  }
  const TypedNumber n = read_typed_number(cantidad.toStdString());
  // Written as "not above zero" so that a value that is not a number fails as well.
  if (!n.ok() || !n.value() || !(**n > 0)) {
    dialogs_.message(MessageKind::warning, QStringLiteral("Cantidad no válida"),
                     QStringLiteral("Escriba la cantidad bruta por ración, mayor que cero."));
    return false;
  }
  auto found = store_->buscar_ingrediente(nombre.toStdString());
  // A failed search is kept apart from finding nothing: only the second may lead to creating the
  // ingredient.
  if (!found.ok()) {
    dialogs_.message(MessageKind::error, QStringLiteral("Error"), qs(found.detail()));
    return false;
  }
  long long id = 0;
  if (*found) {
    id = (*found)->id;
  } else {
    // A new ingredient, in the unit its quantity was typed in.
    auto created = store_->crear_ingrediente(nombre.trimmed().toStdString(), unidad, 0);
    if (!created.ok()) {
      dialogs_.message(MessageKind::error, QStringLiteral("Error"), qs(created.detail()));
      return false;
    }
    id = *created;
  }
  // The unit goes along with the quantity, since an ingredient that already exists may be kept in
  // another unit than the one typed.
  if (const Status s = store_->poner_linea_receta(dish.toStdString(), id, **n, unidad); !s) {
    dialogs_.message(MessageKind::error, QStringLiteral("Error"), qs(s.detail()));
    return false;
  }
  // A dish typed in by hand joins the list now that it has a recipe.
  if (dishes_->findText(dish) < 0) dishes_->addItem(dish);
  fill_ingredients();
  fill_recipe();
  return true;
}

// Turns the pressed button into a decision, gives it to the store and refreshes. Confirming
// without a suggestion, or any text not known here, falls through to omitting.
void KitchenScreen::resolve_pending(int row, const QString& what) {
  if (row < 0 || row >= static_cast<int>(pending_lines_.size())) return;
  const LineaPendiente& l = pending_lines_[row];
  Decision d;
  if (what == QStringLiteral("confirmar") && l.sugerido_id) {
    d.accion = Decision::Accion::asignar;
    d.ingrediente_id = *l.sugerido_id;
  } else if (what == QStringLiteral("crear")) {
    d.accion = Decision::Accion::crear;
    // The new ingredient takes its name from the line's text and its unit from the line, or kg
    // when none was read.
    d.nombre = l.texto;
    d.unidad = l.unidad.value_or(Unidad::kg);
  } else {
    d.accion = Decision::Accion::omitir;
  }
  // Must come before fill_pending, which replaces pending_lines_ and leaves the reference l
  // pointing at nothing.
  if (const Status s = store_->resolver_pendiente(l.id, d); !s)
    dialogs_.message(MessageKind::error, QStringLiteral("Error"), qs(s.detail()));
  // Refreshed after an error too, so the screen shows what the store really holds. A decision can
  // add a price, which also moves ingredients and recipe costs.
  fill_pending();
  fill_ingredients();
  fill_recipe();
}

// Works in two steps, propose and apply, with the user's answer between them: the month's data
// stays as it is until the confirmation.
void KitchenScreen::update_costs_from_recipes() {
  auto cambios = proponer_costes(*store_, datos_);
  if (!cambios.ok()) {
    dialogs_.message(MessageKind::error, QStringLiteral("Error"), qs(cambios.detail()));
    return;
  }
  QStringList lines;
  int changed = 0;
  for (const CambioCoste& c : *cambios) {
    // Only this state counts as a change. A dish in another state is still listed, with the state
    // as its reason and the cost it keeps.
    if (c.estado == "recosteado") {
      ++changed;
      lines << QStringLiteral("• %1: %2 → %3")
                   .arg(qs(c.plato), money(c.coste_anterior), money(c.coste_nuevo));
    } else {
      lines << QStringLiteral("• %1: %2 (se queda en %3)")
                   .arg(qs(c.plato), qs(c.estado), money(c.coste_anterior));
    }
  }
  // Nothing to apply, so no question is asked; the message tells an empty month from one whose
  // dishes could not be costed.
  if (changed == 0) {
    dialogs_.message(MessageKind::information, QStringLiteral("Sin cambios"),
                     datos_.platos.empty()
                         ? QStringLiteral("El mes todavía no tiene platos.")
                         : QStringLiteral("Ningún plato del mes tiene una receta con todos sus "
                                          "precios.\n\n") +
                               lines.join(u'\n'));
    return;
  }
  if (!dialogs_.confirm(QStringLiteral("Actualizar costes desde recetas"),
                        QStringLiteral("Coste por ración de cada plato, antes → después:\n\n") +
                            lines.join(u'\n'),
                        QStringLiteral("Actualizar")))
    return;
  // Applies the very list that was shown, not a fresh calculation, so the user gets the figures
  // that were confirmed.
  aplicar_costes(datos_, *cambios);
  // The callback may be empty, and calling an empty std::function throws. It runs after the new
  // costs are in place, so whoever listens sees them.
  if (month_changed_) month_changed_();
  dialogs_.message(MessageKind::information, QStringLiteral("Costes actualizados"),
                   QStringLiteral("%1 platos tienen ya el coste de su receta. Vuelva a lanzar el "
                                  "análisis para ver su efecto.")
                       .arg(changed));
}

// Builds the alerts card for use outside this screen. Returns null when there are no alerts or
// they cannot be read, so the caller has to check before adding it. The card comes without a
// parent, and placing it is up to the caller.
QWidget* make_kitchen_alerts_card(KitchenStore& store, const DatosRestaurante& datos) {
  auto alerts = store.alertas(precios_del_mes(datos));
  if (!alerts.ok() || alerts->empty()) return nullptr;
  auto* card = new Card(nullptr, QStringLiteral("🧺 Precios de ingredientes"));
  card->setObjectName(QStringLiteral("KitchenAlerts"));
  int shown = 0;
  for (const AlertaPrecio& a : *alerts) {
    // Shows the first six in the store's order and stops at the seventh, to keep the card short.
    if (++shown > 6) break;
    auto* l =
        make_label(QStringLiteral("%1 %2").arg(
                       a.cambio_pct > 0 ? QStringLiteral("🔺") : QStringLiteral("🔻"), qs(a.texto)),
                   AppStyles::FONT_BODY, "text_light");
    l->setWordWrap(true);
    card->body()->addWidget(l);
  }
  return card;
}

}  // namespace fondalia::gui
