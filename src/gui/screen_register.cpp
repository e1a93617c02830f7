// Daily register screen: the day form and its saving; the cards below it come from
// register_panels.
#include "gui/screen_register.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/format.hpp"
#include "core/text.hpp"
#include "gui/input_parsing.hpp"
#include "gui/register_panels.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

namespace {

// Monday has to come first: the constructor turns QDate::dayOfWeek(), 1 for Monday to 7 for
// Sunday, into an index by subtracting 1. A Wednesday gives 3, so index 2, "miércoles".
const char* const WEEKDAYS[] = {"lunes",   "martes", "miércoles", "jueves",
                                "viernes", "sábado", "domingo"};
const char* const WEATHER[] = {"soleado", "nublado", "lluvioso", "frío", "caluroso"};

// The listed values are suggestions, since the user can type other text. `count` has to match the
// array, because the pointer carries no length.
QComboBox* editable_combo(const char* const* values, int count, int width, const QString& base) {
  auto* combo = new QComboBox();
  combo->setEditable(true);
  for (int i = 0; i < count; ++i)
    combo->addItem(QString::fromUtf8(values[i]));
  combo->setFixedSize(width, 38);
  combo->setFont(make_font(AppStyles::FONT_BODY));
  combo->setStyleSheet(combo_box_style(base));
  return combo;
}

// Reads either kind of form input. For an editable list this is the text on display, typed or
// picked; a null pointer or another kind of widget gives an empty string.
QString widget_text(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  return {};
}

// A cover count as typed: blanks around it, an optional sign and digits. An empty field is
// 0; anything else (a decimal, a field of blanks only) is refused.
std::optional<long long> parse_whole(const QString& text) {
  if (text.isEmpty()) return 0;
  return parse_whole_number(text);
}

// An amount as typed (point as decimal mark). An empty field is 0; a field of blanks only,
// a comma, or a value that is not finite is refused.
std::optional<double> parse_amount(const QString& text) {
  if (text.isEmpty()) return 0.0;
  if (text.trimmed().isEmpty()) return std::nullopt;
  return parse_decimal(text);
}

}  // namespace

// The screen is returned without a parent, so the caller has to place it in the window or delete
// it.
Screen* make_register_unavailable() {
  auto* screen = new Screen(Screen::Frame::plain);
  auto* label = make_label(QStringLiteral("Módulo de registro no disponible."),
                           AppStyles::FONT_SUBTITLE, "warning");
  label->setObjectName(QStringLiteral("register_unavailable"));
  screen->column()->addWidget(label, 0, Qt::AlignCenter);
  return screen;
}

// Keeps a reference to `reg`, which therefore has to outlive the screen, while `today` is called
// once to fill in the form. The inputs are filed in entries_ as they are created, and save() finds
// them there by key.
RegisterScreen::RegisterScreen(DailyRegister& reg, const TodayFn& today, const QString& base_dir,
                               std::function<void(const QWidget*)> refresh)
    : Screen(Frame::scrolling), register_(reg), refresh_(std::move(refresh)) {
  QVBoxLayout* v = column();
  v->addWidget(make_label(QStringLiteral("📅 Registro Diario — Aprende de tu negocio"),
                          AppStyles::FONT_TITLE, "text_white"));
  // The notice only informs: the form below is built either way.
  if (reg.load_issue()) {
    QLabel* notice = wrapped_label(qs(reg.load_issue()->aviso()), AppStyles::FONT_SMALL, "warning");
    notice->setObjectName(QStringLiteral("register_notice"));
    v->addWidget(notice);
  }

  // ── Form ──
  auto* form = new Card(nullptr, QStringLiteral("➕ Registrar día"));
  form->setObjectName(QStringLiteral("RegisterForm"));
  auto label = [](const char* text, int width) {
    QLabel* l = make_label(QString::fromUtf8(text), AppStyles::FONT_SMALL, "text_light");
    l->setFixedWidth(width);
    return l;
  };
  // Creates a text input and files it in entries_ under `key`. save() looks up the same key, and a
  // key it cannot find reads as an empty text, which counts as 0 for a number, so a key renamed in
  // one place would lose its value silently.
  auto entry = [this](const char* key, int width, const QString& placeholder = {}) {
    auto* e = new StyledEntry(nullptr, placeholder, width);
    e->setObjectName(QStringLiteral("daily_") + QString::fromUtf8(key));
    entries_[QString::fromUtf8(key)] = e;
    return e;
  };
  // Rows start without a parent; addLayout() on the form's body later takes them over along with
  // their widgets.
  auto row = [] {
    auto* r = new QHBoxLayout();
    r->setSpacing(8);
    return r;
  };
  const QDate day = today();
  auto* r1 = row();
  r1->addWidget(label("Fecha:", 100));
  StyledEntry* fecha = entry("fecha", 130);
  fecha->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
  r1->addWidget(fecha);
  r1->addSpacing(12);
  r1->addWidget(label("Día:", 50));
  QComboBox* weekday = editable_combo(WEEKDAYS, 7, 130, base_dir);
  weekday->setObjectName(QStringLiteral("daily_dia_semana"));
  // An invalid date has dayOfWeek() 0, which gives index -1 and leaves the list without a
  // selection.
  weekday->setCurrentIndex(day.dayOfWeek() - 1);
  // The two lists are not made by entry(), so they have to be filed by hand for save() to find
  // them.
  entries_[QStringLiteral("dia_semana")] = weekday;
  r1->addWidget(weekday);
  r1->addStretch(1);
  auto* r2 = row();
  r2->addWidget(label("Clientes comida:", 110));
  r2->addWidget(entry("clientes_comida", 80));
  r2->addSpacing(12);
  r2->addWidget(label("Clientes cena:", 110));
  r2->addWidget(entry("clientes_cena", 80));
  r2->addStretch(1);
  auto* r3 = row();
  r3->addWidget(label("Ingresos del día (€):", 140));
  r3->addWidget(entry("ingresos", 90));
  r3->addSpacing(12);
  r3->addWidget(label("Coste MP (€):", 140));
  r3->addWidget(entry("costes_mp", 90));
  r3->addSpacing(12);
  r3->addWidget(label("Coste personal (€):", 140));
  r3->addWidget(entry("costes_personal", 90));
  r3->addStretch(1);
  auto* r4 = row();
  r4->addWidget(label("Clima:", 50));
  // No index is set, so Qt selects the first item: a day saved without touching this list is
  // stored as "soleado".
  QComboBox* weather = editable_combo(WEATHER, 5, 110, base_dir);
  weather->setObjectName(QStringLiteral("daily_clima"));
  entries_[QStringLiteral("clima")] = weather;
  r4->addWidget(weather);
  r4->addSpacing(12);
  r4->addWidget(label("Notas:", 50));
  r4->addWidget(entry("notas", 300, QStringLiteral("Evento especial, observaciones...")));
  r4->addStretch(1);
  for (QHBoxLayout* r : {r1, r2, r3, r4})
    form->body()->addLayout(r);
  auto* actions = row();
  auto* save_button = new StyledButton(
      nullptr, QStringLiteral("💾 Guardar registro"), [this] { save(); }, "gold", 180);
  save_button->setObjectName(QStringLiteral("daily_save"));
  actions->addWidget(save_button);
  QLabel* status = make_label(QString(), AppStyles::FONT_SMALL, "success");
  status->setObjectName(QStringLiteral("daily_status"));
  // Kept because save() writes each outcome into this label, which starts out empty.
  status_ = status;
  actions->addWidget(status, 1);
  form->body()->addSpacing(6);
  form->body()->addLayout(actions);
  form->body()->addSpacing(6);
  v->addWidget(form);

  // The cards are made once, here, from the register as it stands. A maker may return null, and
  // that card is then left out. After a save, new cards come from the rebuild requested through
  // refresh_.
  for (QWidget* card : {make_register_summary(reg), make_register_trends(reg),
                        make_register_advice(reg), make_register_history(reg)})
    if (card) v->addWidget(card);
  v->addStretch(1);
}

// Checks covers, amounts, date and the minimum content in that order, and the first failure writes
// its message and returns. Nothing reaches the register until all the checks have passed. The
// refresh at the end uses this screen as the timer's context, so it is dropped if the screen is
// destroyed within the 1.5 seconds.
void RegisterScreen::save() {
  QLabel* status = status_;
  auto show = [status](const QString& text, const char* color) {
    status->setText(text);
    set_label_color(status, hex(color));
  };
  auto text_of = [this](const char* key) {
    auto it = entries_.find(QString::fromUtf8(key));
    return it == entries_.end() ? QString() : widget_text(it->second);
  };

  // Every number is read first: a bad one is reported before anything else.
  struct WholeField {
    const char* key;
    const char* name;
  };
  // Filled in the order of whole_fields: index 0 is lunch, 1 is dinner. The assignments to `dia`
  // below rely on it.
  long long covers[2] = {0, 0};
  const WholeField whole_fields[] = {{"clientes_comida", "Clientes comida"},
                                     {"clientes_cena", "Clientes cena"}};
  for (int i = 0; i < 2; ++i) {
    const QString typed = text_of(whole_fields[i].key);
    const auto value = parse_whole(typed);
    if (!value) {
      // Both values go into a single arg() call, which replaces them together, so a "%2" typed by
      // the user is shown as typed and not taken for a placeholder.
      show(QStringLiteral("⚠️ Valor inválido: «%1» no es un número entero de clientes (%2)")
               .arg(typed, QString::fromUtf8(whole_fields[i].name)),
           "danger");
      return;
    }
    covers[i] = *value;
  }
  // Same pairing by index: 0 is the day's income, 1 raw materials, 2 staff.
  double amounts[3] = {0, 0, 0};
  const WholeField amount_fields[] = {{"ingresos", "Ingresos del día"},
                                      {"costes_mp", "Coste MP"},
                                      {"costes_personal", "Coste personal"}};
  for (int i = 0; i < 3; ++i) {
    const QString typed = text_of(amount_fields[i].key);
    const auto value = parse_amount(typed);
    if (!value) {
      show(QStringLiteral(
               "⚠️ Valor inválido: «%1» no es un importe válido (%2); usa el punto "
               "para los decimales")
               .arg(typed, QString::fromUtf8(amount_fields[i].name)),
           "danger");
      return;
    }
    amounts[i] = *value;
  }

  // Only a blank date is caught here. Any other text goes to add_entry(), and a refusal comes back
  // as its error.
  const QString fecha = QString::fromStdString(trim(text_of("fecha").toStdString()));
  if (fecha.isEmpty()) {
    show(QStringLiteral("⚠️ Introduce la fecha"), "warning");
    return;
  }
  // Costs alone do not make a day: costs of 120 with no covers and no income are refused, while
  // income of 350 with no covers passes. Comparing with 0 exactly works because an empty field is
  // read as exactly 0.0.
  if (amounts[0] == 0 && covers[0] == 0 && covers[1] == 0) {
    show(QStringLiteral("⚠️ Introduce al menos clientes o ingresos"), "warning");
    return;
  }

  DatosDia dia;
  dia.clientes_comida = covers[0];
  dia.clientes_cena = covers[1];
  dia.ingresos = amounts[0];
  dia.costes_mp = amounts[1];
  dia.costes_personal = amounts[2];
  // These three texts are stored as shown in the form, without trimming and without checking them
  // against the lists.
  dia.dia_semana = text_of("dia_semana").toStdString();
  dia.clima = text_of("clima").toStdString();
  dia.notas = text_of("notas").toStdString();
  const AddEntryResult stored = register_.add_entry(fecha.toStdString(), dia);
  // On a refusal the form keeps what was typed, and no refresh is scheduled, so the user can
  // correct it and save again.
  if (!stored.ok()) {
    show(QStringLiteral("❌ Error: %1").arg(qs(stored.error)), "danger");
    return;
  }
  // Lunch and dinner covers are added for the message: 12 and 18 read as "30 clientes".
  show(QStringLiteral("✅ Guardado: %1 (%2 clientes, %3€)")
           .arg(fecha)
           .arg(covers[0] + covers[1])
           .arg(qs(fmt_fixed(amounts[0], 0))),
       "success");
  // Rebuild a moment later so the day joins the summary; not when the user has moved on to
  // another screen (or this one was rebuilt) in the meantime.
  QTimer::singleShot(1500, this, [this] { refresh_(this); });
}

}  // namespace fondalia::gui
