/*
 * Builds the form for typing a month by hand and copies it to and from the shared record. The
 * constructor creates the entries from the card table and then prefills them; entries_ maps each
 * form key to its entry, and rows_ holds the widgets of each dish. Saving first checks every
 * number, then writes the general fields, rebuilds the dish list and, if there is at least one
 * dish, calls on_saved_. The record is reached by reference, so it must outlive the form.
 */
#include "gui/screens/manual_form.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

#include "core/session/session_fields.hpp"
#include "core/text/format.hpp"
#include "core/text/text.hpp"
#include "core/text/typed_number.hpp"
#include "gui/screens/register_month_offer.hpp"
#include "gui/screens/screen_data_input.hpp"
#include "gui/widgets/input_parsing.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

// Where a month field sits in its card; its label and record member come from the session
// field list (core/session_fields).
struct FieldDef {
  // The key finds the field in the session list, indexes entries_ and ends the object names
  // "entry_" and "error_", so all of these must agree.
  const char* form_key;
  int row;
  int column;
};

// The column count only sets equal stretch; each field carries its own position, which must stay
// below that count. A last row may be left partly empty.
struct CardDef {
  const char* title;
  int columns;
  std::vector<FieldDef> fields;
};

// Built on the first call and then shared. The constructor and check_numbers() both walk this
// table, so a field added here is both shown and checked.
const std::vector<CardDef>& form_cards() {
  static const std::vector<CardDef> cards = {
      {"🏪 Datos Generales",
       4,
       {{"nombre", 0, 0},
        {"tipo", 0, 1},
        {"asientos", 0, 2},
        {"personal", 0, 3},
        {"dias_mes", 1, 0},
        {"servicios_dia", 1, 1},
        {"clientes_mes", 1, 2}}},
      {"🏠 Costes Fijos Mensuales (€)",
       4,
       {{"alquiler", 0, 0},
        {"salarios_fijos", 0, 1},
        {"seg_social", 0, 2},
        {"seguros", 0, 3},
        {"suministros_fijos", 1, 0},
        {"amortizaciones", 1, 1},
        {"otros_fijos", 1, 2}}},
      {"📦 Costes Variables Mensuales (€)",
       4,
       {{"coste_mp_total", 0, 0},
        {"salarios_variables", 0, 1},
        {"suministros_var", 0, 2},
        {"otros_variables", 0, 3}}},
      {"📋 Datos de Stock (€)",
       3,
       {{"stock_inicial", 0, 0}, {"stock_final", 0, 1}, {"compras_periodo", 0, 2}}},
  };
  return cards;
}

// A key in the card table with no session field is a programming error, so it throws instead of
// leaving a field without a label.
const SessionField& field_of(const FieldDef& f) {
  const SessionField* field = session_field_by_form_key(f.form_key);
  if (!field) throw std::logic_error(std::string("campo sin definir: ") + f.form_key);
  return *field;
}

// The one-line reason shown under a field whose text cannot be read; hidden until then.
QLabel* make_reason_label(const QString& name) {
  auto* l = make_label(QString(), AppStyles::FONT_SMALL, "danger");
  l->setObjectName(name);
  l->setAlignment(Qt::AlignLeft);
  l->hide();
  return l;
}

void show_reason(QLabel* label, const QString& reason) {
  // Dish entries pass no label of their own, because their reasons are joined into one line per
  // row.
  if (!label) return;
  label->setText(reason);
  label->setVisible(!reason.isEmpty());
}

// Reads one number field: marks it (red outline, reason) when its text is not a number and
// clears an earlier mark otherwise.
TypedNumber check_field(QLineEdit* entry, QLabel* reason, std::vector<QLineEdit*>& wrong) {
  TypedNumber n = read_typed_number(entry->text().toStdString());
  mark_invalid(entry, !n.ok());
  show_reason(reason, QString::fromStdString(n.detail()));
  // Entries are added in the order they are checked, which lets check_numbers() focus the first
  // wrong one.
  if (!n.ok()) wrong.push_back(entry);
  return n;
}

// Blank and unreadable text both give 0, so save() relies on check_numbers() having refused
// unreadable text beforehand.
double read_or_zero(const QLineEdit* entry) {
  return typed_number_or(entry->text().toStdString(), 0.0);
}

// Widths of the dish table's columns, shared by its header and its rows so they line up;
// the name column grows from kDishName with the window.
constexpr int kDishName = 160, kDishCategory = 110, kDishNumber = 110, kDishUnits = 125,
              kDishDelete = 40;

// The name column, header and entries alike, grows by its stretch alone, whatever its text,
// so the header stays over its entries.
void stretch_name(QWidget* w) {
  // Only the maximum is lifted. The header title got 160 as both minimum and maximum from
  // setFixedWidth(), so it can now grow but not shrink below 160.
  w->setMaximumWidth(QWIDGETSIZE_MAX);
  w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
}

QLabel* header_title(const QString& text, int width) {
  auto* l = make_label(text, FontStyle{"Segoe UI", 11, true}, "gold");
  l->setFixedWidth(width);
  return l;
}

}  // namespace

ManualForm::ManualForm(DatosRestaurante& datos, DialogService& dialogs,
                       std::function<void()> on_saved, const DailyRegister* registro,
                       const TodayFn& today)
    : datos_(datos), dialogs_(dialogs), on_saved_(std::move(on_saved)) {
  auto* dv = make_data_content(this);
  dv->addWidget(make_label(QStringLiteral("Rellena los datos de tu restaurante. Todos los campos "
                                          "son importantes para un análisis preciso."),
                           AppStyles::FONT_BODY, "text_light"));
  // The offer appears only when a register is given and has entries.
  if (registro && !registro->registros().empty()) {
    register_offer_ = new RegisterMonthOffer(*registro, today, [this](long long n) {
      // The entry is looked up when the callback runs, since entries_ is still empty at this
      // point. It must not run before the cards below are built, or at() throws.
      entries_.at(QStringLiteral("clientes_mes"))->setText(qs(fmt_int(n)));
    });
    dv->addWidget(register_offer_);
  }
  for (const CardDef& def : form_cards()) {
    auto* card = new Card(nullptr, qs(def.title));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (int c = 0; c < def.columns; ++c)
      grid->setColumnStretch(c, 1);
    for (const FieldDef& f : def.fields) {
      const QString key = QString::fromUtf8(f.form_key);
      auto* cell = new QVBoxLayout();
      cell->setSpacing(3);
      cell->addWidget(make_label(qs(field_of(f).label), AppStyles::FONT_SMALL, "text_muted"));
      auto* entry = new StyledEntry(nullptr, QStringLiteral("0"), 200);
      entry->setMinimumWidth(120);
      entry->setMaximumWidth(QWIDGETSIZE_MAX);
      entry->setObjectName(QStringLiteral("entry_") + key);
      cell->addWidget(entry);
      // check_numbers() finds this label again by its name, so the prefix has to match there.
      cell->addWidget(make_reason_label(QStringLiteral("error_") + key));
      grid->addLayout(cell, f.row, f.column);
      entries_[key] = entry;
    }
    card->body()->addLayout(grid);
    card->body()->addSpacing(4);
    dv->addWidget(card);
  }

  auto* menu = new Card(nullptr, QStringLiteral("🍽️ Carta / Menú (platos)"));
  menu->body()->addWidget(make_label(
      QStringLiteral("Añade cada plato con su precio de venta (sin IVA), coste de materia prima "
                     "y unidades vendidas al mes."),
      AppStyles::FONT_SMALL, "text_muted"));
  auto* header = new QFrame();
  header->setObjectName(QStringLiteral("DishHeader"));
  header->setAttribute(Qt::WA_StyledBackground, true);
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(0, 6, 0, 6);
  hl->setSpacing(6);
  // The name column takes what the window leaves; the others keep the rows' widths.
  QLabel* name_title = header_title(QStringLiteral("Nombre del plato"), kDishName);
  stretch_name(name_title);
  hl->addWidget(name_title, 1);
  hl->addWidget(header_title(QStringLiteral("Categoría"), kDishCategory));
  hl->addWidget(header_title(QStringLiteral("PV sin IVA (€)"), kDishNumber));
  hl->addWidget(header_title(QStringLiteral("Coste MP (€)"), kDishNumber));
  hl->addWidget(header_title(QStringLiteral("Uds vendidas/mes"), kDishUnits));
  hl->addWidget(header_title(QString(), kDishDelete));
  menu->body()->addWidget(header);

  auto* rows = new QWidget();
  rows->setObjectName(QStringLiteral("DishRows"));
  rows_layout_ = new QVBoxLayout(rows);
  rows_layout_->setContentsMargins(0, 0, 0, 0);
  rows_layout_->setSpacing(4);
  menu->body()->addWidget(rows);
  // Three blank rows to start with. They are replaced if the record already has dishes, and save()
  // skips the ones left without a name.
  for (int i = 0; i < 3; ++i)
    add_row();
  auto* add = new StyledButton(
      nullptr, QStringLiteral("+ Añadir plato"), [this] { add_row(); }, "secondary", 140);
  add->setObjectName(QStringLiteral("add_plato"));
  menu->body()->addSpacing(4);
  menu->body()->addWidget(add);
  menu->body()->addSpacing(4);
  dv->addWidget(menu);

  auto* save_row = new QHBoxLayout();
  save_row->addStretch(1);
  auto* save_button = new StyledButton(
      nullptr, QStringLiteral("💾 Guardar y Revisar →"), [this] { save(); }, "gold", 220);
  save_button->setObjectName(QStringLiteral("save_manual"));
  save_row->addWidget(save_button);
  dv->addSpacing(6);
  dv->addLayout(save_row);

  // Comes last because it needs the entries and the row layout to exist.
  prefill();
}

// Appends one blank dish row to the layout and to rows_. The PlatoRow holds only pointers; the
// widgets belong to the parent widget of the layout.
void ManualForm::add_row() {
  PlatoRow row;
  row.frame = new QWidget();
  row.frame->setObjectName(QStringLiteral("DishRow"));
  auto* rv = new QVBoxLayout(row.frame);
  rv->setContentsMargins(0, 0, 0, 0);
  rv->setSpacing(2);
  auto* h = new QHBoxLayout();
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(6);
  rv->addLayout(h);
  // One reason line serves the row's three numbers. The name repeats in every row, so it must be
  // searched for from the row's own frame.
  rv->addWidget(make_reason_label(QStringLiteral("row_error")));
  row.nombre = new StyledEntry(nullptr, QStringLiteral("Ej: Solomillo"), kDishName);
  stretch_name(row.nombre);
  row.categoria = new QComboBox();
  style_combo_box(row.categoria);
  // Editable so that a category outside these four can be typed, and so that prefill() can show
  // one that came with the record.
  row.categoria->setEditable(true);
  row.categoria->addItems({QStringLiteral("entrante"), QStringLiteral("principal"),
                           QStringLiteral("postre"), QStringLiteral("bebida")});
  row.categoria->setCurrentText(QStringLiteral("principal"));
  row.categoria->setFixedSize(kDishCategory, 38);
  row.categoria->setFont(make_font(AppStyles::FONT_BODY));
  row.precio = new StyledEntry(nullptr, QStringLiteral("0.00"), kDishNumber);
  row.coste_mp = new StyledEntry(nullptr, QStringLiteral("0.00"), kDishNumber);
  row.unidades = new StyledEntry(nullptr, QStringLiteral("0"), kDishUnits);
  auto* remove = new QPushButton(QStringLiteral("✕"));
  remove->setObjectName(QStringLiteral("delete_row"));
  remove->setFixedSize(kDishDelete, 38);
  remove->setFont(make_font("Segoe UI", 14, true));
  remove->setCursor(Qt::PointingHandCursor);
  // Its look, and the header's above: shared_widget_style().
  h->addWidget(row.nombre, 1);
  h->addWidget(row.categoria);
  h->addWidget(row.precio);
  h->addWidget(row.coste_mp);
  h->addWidget(row.unidades);
  h->addWidget(remove);
  // The handler captures the frame pointer by value: row is a local, and the elements of rows_
  // move when the vector grows or shrinks. The frame is what identifies the row.
  QWidget* frame = row.frame;
  connect(remove, &QPushButton::clicked, this, [this, frame] { remove_row(frame); });
  rows_layout_->addWidget(row.frame);
  rows_.push_back(row);
}

// Drops the row from rows_ first, so that a later check or save no longer reads its widgets, and
// then disposes of the frame.
void ManualForm::remove_row(QWidget* frame) {
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    if (it->frame == frame) {
      rows_.erase(it);
      // The erase invalidates the iterator, so the loop must stop here.
      break;
    }
  }
  frame->hide();
  frame->setParent(nullptr);
  // Deletion waits for the event loop because the call usually comes from the click of a button
  // inside this frame, which must survive until its signal has finished.
  frame->deleteLater();
}

// A key without an entry reads as 0, which lets save() go through the whole session list even
// where the form shows no such field.
double ManualForm::get_float(const QString& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return 0.0;
  return read_or_zero(it->second);
}

long long ManualForm::get_int(const QString& key) const {
  // A value that does not fit an integer becomes 0.
  return truncate_to_integer(get_float(key)).value_or(0);
}

// Checks all the numbers instead of stopping at the first bad one, so every mark and reason is
// refreshed in one pass. Returns true only when none is wrong.
bool ManualForm::check_numbers() {
  std::vector<QLineEdit*> wrong;
  for (const CardDef& def : form_cards()) {
    for (const FieldDef& f : def.fields) {
      // Text fields accept anything and have no mark to refresh.
      if (field_of(f).is_text()) continue;
      const QString key = QString::fromUtf8(f.form_key);
      const auto it = entries_.find(key);
      if (it == entries_.end()) continue;
      (void)check_field(it->second, findChild<QLabel*>(QStringLiteral("error_") + key), wrong);
    }
  }
  for (const PlatoRow& row : rows_) {
    // A row without a name is no dish, whatever its numbers say.
    const bool named = !fondalia::trim(row.nombre->text().toStdString()).empty();
    QStringList reasons;
    const std::pair<QLineEdit*, const char*> fields[] = {
        {row.precio, "Precio"}, {row.coste_mp, "Coste MP"}, {row.unidades, "Unidades"}};
    for (const auto& [entry, what] : fields) {
      // In a row without a name the bad entries go to a throwaway list and their marks are taken
      // off again, so a half-filled blank row cannot block saving.
      std::vector<QLineEdit*> ignored;
      const TypedNumber n = check_field(entry, nullptr, named ? wrong : ignored);
      if (!named) mark_invalid(entry, false);
      if (named && !n.ok())
        reasons << QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                                QString::fromStdString(n.detail()));
    }
    // Joins the row's reasons into one line; an empty result hides a line left from an earlier
    // check.
    show_reason(row.frame->findChild<QLabel*>(QStringLiteral("row_error")),
                reasons.join(QStringLiteral(" · ")));
  }
  if (wrong.empty()) return true;
  // The first wrong entry in checking order, general fields before dishes, takes the focus.
  wrong.front()->setFocus(Qt::OtherFocusReason);
  return false;
}

void ManualForm::save() {
  // A typo is pointed out, never read as 0: nothing is saved until every number reads.
  if (!check_numbers()) return;
  DatosRestaurante& datos = datos_;
  // An empty text, or a count left at 0, takes the field's default ("Mi Restaurante", 26 days).
  for (const SessionField& f : session_fields()) {
    // Fields are matched by form key, and the type of the member pointer decides how the text is
    // stored.
    const QString key = qs(f.form_key);
    const std::string fallback(f.form_default);
    if (const auto* text = std::get_if<std::string DatosRestaurante::*>(&f.member)) {
      const auto it = entries_.find(key);
      const std::string typed =
          it == entries_.end() ? std::string() : it->second->text().toStdString();
      datos.*(*text) = typed.empty() ? fallback : typed;
    } else if (const auto* count = std::get_if<long long DatosRestaurante::*>(&f.member)) {
      const long long n = get_int(key);
      // A typed 0 is treated like a blank: with a default of "26" both give 26, while 30 stays 30.
      // The empty test must come before stoll(), which throws on an empty string.
      datos.*(*count) = n == 0 && !fallback.empty() ? std::stoll(fallback) : n;
    } else {
      // Amounts take no default, so a blank one is stored as 0.
      datos.*std::get<double DatosRestaurante::*>(f.member) = get_float(key);
    }
  }

  // The dish list is rebuilt from the rows, so a dish whose row was removed disappears from the
  // record and the order follows the form.
  datos.platos.clear();
  for (const PlatoRow& row : rows_) {
    const std::string name = fondalia::trim(row.nombre->text().toStdString());
    if (name.empty()) continue;
    const auto unidades = truncate_to_integer(read_or_zero(row.unidades));
    if (!unidades) continue;
    datos.platos.emplace_back(name, read_or_zero(row.precio), read_or_zero(row.coste_mp), *unidades,
                              row.categoria->currentText().toStdString());
  }

  // Without a dish the user stays on the form, as on_saved_ is not called.
  if (datos.platos.empty()) {
    dialogs_.message(MessageKind::warning, QStringLiteral("Sin platos"),
                     QStringLiteral("Añade al menos un plato para continuar."));
    return;
  }
  dialogs_.message(
      MessageKind::information, QStringLiteral("Datos guardados"),
      QStringLiteral("Se han anotado %1 y todos los datos del "
                     "restaurante (aún sin guardar en archivo).\n\nRevisa los "
                     "datos antes de analizar.")
          .arg(count_text(static_cast<long long>(datos.platos.size()), "plato", "platos")));
  // Called last, once the record is filled and the message has been shown.
  on_saved_();
}

// The reverse of save(): copies the record into the entries, leaving a blank entry, with its
// placeholder, where the record holds nothing.
void ManualForm::prefill() {
  const DatosRestaurante& datos = datos_;
  // Fields the form does not show are skipped.
  auto set = [this](const char* key, const QString& text) {
    const auto it = entries_.find(qs(key));
    if (it != entries_.end()) it->second->setText(text);
  };
  // Empty texts and zeros leave the entry as it is.
  for (const SessionField& f : session_fields()) {
    const std::string key(f.form_key);
    if (const auto* text = std::get_if<std::string DatosRestaurante::*>(&f.member)) {
      if (!(datos.*(*text)).empty()) set(key.c_str(), qs(datos.*(*text)));
    } else if (const auto* count = std::get_if<long long DatosRestaurante::*>(&f.member)) {
      if (datos.*(*count) != 0) set(key.c_str(), qs(fmt_int(datos.*(*count))));
    } else {
      const double v = datos.*std::get<double DatosRestaurante::*>(f.member);
      // The shortest form is used for finite values only; an infinity or NaN goes through the
      // fixed format.
      if (v != 0.0) set(key.c_str(), qs(std::isfinite(v) ? fmt_real_shortest(v) : fmt_fixed(v, 1)));
    }
  }

  // With no dishes in the record, the blank rows from the constructor stay.
  if (datos.platos.empty()) return;
  // Loops over a copy, because remove_row() erases from rows_ and would invalidate the iteration.
  for (const PlatoRow& row : std::vector<PlatoRow>(rows_))
    remove_row(row.frame);
  for (const Plato& p : datos.platos) {
    add_row();
    // This reference holds only until the next add_row(), whose push_back may move the elements;
    // it is taken afresh for each dish.
    PlatoRow& row = rows_.back();
    row.nombre->setText(qs(p.nombre));
    // Setting the text leaves the cursor at the end; moving it back shows a long name from its
    // beginning.
    row.nombre->setCursorPosition(0);
    row.categoria->setCurrentText(qs(p.categoria));
    row.precio->setText(qs(fmt_fixed(p.precio_venta, 2)));
    row.coste_mp->setText(qs(fmt_fixed(p.coste_mp, 2)));
    row.unidades->setText(qs(fmt_int(p.unidades_vendidas)));
  }
}

}  // namespace fondalia::gui
