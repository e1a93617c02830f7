// Daily register screen: the day form and its saving; the cards below it come from
// register_panels.
#include "gui/screens/screen_register.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "core/register/daily_register_form.hpp"
#include "core/text/format.hpp"
#include "gui/screens/register_panels.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

// Monday comes first because the form turns a date into a position with dayOfWeek() - 1, and Qt
// numbers Monday 1 and Sunday 7. A Wednesday is 3, so it picks index 2, "miércoles". Another order
// would store the wrong weekday with the day.
const char* const WEEKDAYS[] = {"lunes",   "martes", "miércoles", "jueves",
                                "viernes", "sábado", "domingo"};
// The first entry is the one a new form starts on and the one save() goes back to after storing a
// day.
const char* const WEATHER[] = {"soleado", "nublado", "lluvioso", "frío", "caluroso"};

// The pointer carries no length, so `count` must match the array passed in. The box is editable:
// the owner may type a word that is not in the list, and widget_text() then returns that word.
QComboBox* editable_combo(const char* const* values, int count, int width) {
  auto* combo = new QComboBox();
  style_combo_box(combo);
  combo->setEditable(true);
  for (int i = 0; i < count; ++i)
    combo->addItem(QString::fromUtf8(values[i]));
  combo->setFixedSize(width, 38);
  combo->setFont(make_font(AppStyles::FONT_BODY));
  return combo;
}

// Combos and text lines share one map, so the kind is found at run time. A null pointer or any
// other kind of widget gives an empty string.
QString widget_text(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  return {};
}

// The day's number fields in the form's order; covers are whole numbers.
struct NumberField {
  // The field's key in entries_, and also the end of its object name after "daily_".
  const char* key;
  // How the field is named to the owner in the error message.
  const char* name;
  // Passed on to read_day_number, both while typing and on saving.
  bool whole;
};
// save() copies the values into DatosDia by position (0 and 1 covers, 2 revenue, 3 and 4 costs),
// so moving a row here without changing save() would store figures under the wrong heading. The
// order also decides which unreadable field is reported first.
const NumberField NUMBER_FIELDS[] = {
    {"clientes_comida", "Clientes comida", true}, {"clientes_cena", "Clientes cena", true},
    {"ingresos", "Ingresos del día", false},      {"costes_mp", "Coste MP", false},
    {"costes_personal", "Coste personal", false},
};

// Text that is not an ISO date gives an invalid QDate, so callers test isValid() before using the
// result.
QDate as_qdate(const std::string& iso) {
  return QDate::fromString(QString::fromStdString(iso), Qt::ISODate);
}

}  // namespace

Screen* make_register_unavailable() {
  auto* screen = new Screen(Screen::Frame::plain);
  auto* label = make_label(QStringLiteral("Módulo de registro no disponible."),
                           AppStyles::FONT_SUBTITLE, "warning");
  label->setObjectName(QStringLiteral("register_unavailable"));
  screen->column()->addWidget(label, 0, Qt::AlignCenter);
  return screen;
}

RegisterScreen::RegisterScreen(DailyRegister& reg, DialogService& dialogs, const TodayFn& today,
                               const std::function<void(const QWidget*)>&)
    : Screen(Frame::scrolling), register_(reg), dialogs_(dialogs), today_(today) {
  QVBoxLayout* v = column();
  v->addWidget(make_label(QStringLiteral("📅 Registro Diario — Aprende de tu negocio"),
                          AppStyles::FONT_TITLE, "text_white"));
  // This notice and the next are made once, with the screen; build_cards() does not refresh them
  // after a save or a deletion.
  if (reg.load_issue()) {
    QLabel* notice = wrapped_label(qs(reg.load_issue()->aviso()), AppStyles::FONT_SMALL, "warning");
    notice->setObjectName(QStringLiteral("register_notice"));
    v->addWidget(notice);
  }
  if (reg.busy_at_open()) {
    QLabel* busy = wrapped_label(
        QStringLiteral("⏳ Otro programa está usando el registro diario en este momento; se "
                       "muestran los días guardados y, al guardar, %1 esperará unos segundos "
                       "a que lo suelte.")
            .arg(qs(APP_NAME)),
        AppStyles::FONT_SMALL, "warning");
    busy->setObjectName(QStringLiteral("register_busy"));
    v->addWidget(busy);
  }

  // ── Form ──
  auto* form = new Card(nullptr, QStringLiteral("➕ Registrar día"));
  form->setObjectName(QStringLiteral("RegisterForm"));
  auto label = [](const char* text, int width) {
    QLabel* l = make_label(QString::fromUtf8(text), AppStyles::FONT_SMALL, "text_light");
    l->setFixedWidth(width);
    return l;
  };
  // Besides making the field, this files it in entries_ under its key. save() and on_shown() look
  // fields up there with at(), which throws for a key that was never added.
  auto entry = [this](const char* key, int width, const QString& placeholder = {}) {
    auto* e = new StyledEntry(nullptr, placeholder, width);
    e->setObjectName(QStringLiteral("daily_") + QString::fromUtf8(key));
    entries_[QString::fromUtf8(key)] = e;
    return e;
  };
  auto row = [] {
    auto* r = new QHBoxLayout();
    r->setSpacing(8);
    return r;
  };
  const QDate day = today();
  auto* r1 = row();
  r1->addWidget(label("Fecha:", 100));
  StyledEntry* fecha = entry("fecha", 130);
  // Set before the textChanged handlers are connected, so this first date does not move the
  // weekday; that is why the weekday is set on its own below.
  fecha->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
  r1->addWidget(fecha);
  r1->addSpacing(12);
  r1->addWidget(label("Día:", 50));
  QComboBox* weekday = editable_combo(WEEKDAYS, 7, 130);
  weekday->setObjectName(QStringLiteral("daily_dia_semana"));
  weekday->setCurrentIndex(day.dayOfWeek() - 1);
  entries_[QStringLiteral("dia_semana")] = weekday;
  // A date that reads moves the weekday to its own; the owner may still pick another after.
  connect(fecha, &QLineEdit::textChanged, weekday, [weekday](const QString& typed) {
    // A half-typed date does not read, so the weekday stays as it was until the text makes a date.
    if (const auto iso = read_register_date(typed.toStdString())) {
      const QDate d = as_qdate(*iso);
      if (d.isValid()) weekday->setCurrentIndex(d.dayOfWeek() - 1);
    }
  });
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
  QComboBox* weather = editable_combo(WEATHER, 5, 110);
  weather->setObjectName(QStringLiteral("daily_clima"));
  entries_[QStringLiteral("clima")] = weather;
  r4->addWidget(weather);
  r4->addSpacing(12);
  r4->addWidget(label("Notas:", 50));
  r4->addWidget(entry("notas", 300, QStringLiteral("Evento especial, observaciones...")));
  r4->addStretch(1);
  for (QHBoxLayout* r : {r1, r2, r3, r4})
    form->body()->addLayout(r);
  // A red outline goes as soon as its field reads right, not at the next save.
  for (const NumberField& f : NUMBER_FIELDS) {
    // The cast is unchecked. It holds because the keys in NUMBER_FIELDS all belong to fields made
    // by entry(); the combos in the same map, "dia_semana" and "clima", must not be listed there.
    auto* e = static_cast<QLineEdit*>(entries_.at(QString::fromUtf8(f.key)));
    const bool whole = f.whole;
    connect(e, &QLineEdit::textChanged, e, [e, whole](const QString& typed) {
      const Outcome<double> r = read_day_number(typed.toStdString(), whole);
      // This handler only removes an outline and never sets one, so a number is not marked while
      // it is still being typed. A negative number reads but keeps its outline, as save() would
      // refuse it.
      if (r && *r >= 0) mark_invalid(e, false);
    });
  }
  connect(fecha, &QLineEdit::textChanged, fecha, [fecha](const QString& typed) {
    if (read_register_date(typed.toStdString())) mark_invalid(fecha, false);
  });
  auto* actions = row();
  auto* save_button = new StyledButton(
      nullptr, QStringLiteral("💾 Guardar registro"), [this] { save(); }, "gold", 180);
  save_button->setObjectName(QStringLiteral("daily_save"));
  actions->addWidget(save_button);
  QLabel* status = make_label(QString(), AppStyles::FONT_SMALL, "success");
  status->setObjectName(QStringLiteral("daily_status"));
  status->setWordWrap(true);  // a long message wraps instead of widening the screen
  status_ = status;
  actions->addWidget(status, 1);
  form->body()->addSpacing(6);
  form->body()->addLayout(actions);
  form->body()->addSpacing(6);
  v->addWidget(form);

  // Must run before the stretch is added: the first call appends the cards to the column, and they
  // belong above the stretch.
  build_cards();
  v->addStretch(1);
}

// Builds the whole set of cards again from the register and swaps it for the old set in one step,
// so the summary, trends, advice and history show the same state. Cards that come back null are
// left out.
void RegisterScreen::build_cards() {
  auto* cards = new QWidget();
  cards->setObjectName(QStringLiteral("RegisterCards"));
  auto* layout = new QVBoxLayout(cards);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(column()->spacing());
  const auto on_delete = [this](const std::string& fecha) { delete_day(fecha); };
  for (QWidget* card :
       {make_register_summary(register_), make_register_trends(register_),
        make_register_advice(register_), make_register_history(register_, on_delete)})
    if (card) layout->addWidget(card);
  if (cards_) {
    // Called from a delete button inside the old cards: take them down once it returns.
    // The layout hands back the old cards' item, which is ours to free.
    delete column()->replaceWidget(cards_, cards);
    // Leaving the layout does not hide a widget: the old cards would stay painted under the new
    // ones until the event loop deletes them.
    cards_->hide();
    cards_->deleteLater();
  } else {
    column()->addWidget(cards);
  }
  cards_ = cards;
}

void RegisterScreen::on_shown() {
  if (QWidget* fecha = entries_.at(QStringLiteral("fecha"))) fecha->setFocus(Qt::OtherFocusReason);
}

void RegisterScreen::show_status(const QString& text, const PaletteColor& color) {
  status_->setText(text);
  set_label_color(status_, hex(color));
}

// Runs from the history card's delete button, and changes nothing unless the owner confirms. The
// cards are redrawn after a success.
void RegisterScreen::delete_day(const std::string& fecha) {
  const QString day = qs(fecha);
  if (!dialogs_.confirm(QStringLiteral("Eliminar día"),
                        QStringLiteral("¿Eliminar el día %1 del registro? Sus cifras dejarán de "
                                       "contar en el resumen, las tendencias y las "
                                       "recomendaciones. No se puede deshacer.")
                            .arg(day),
                        QStringLiteral("Eliminar")))
    return;
  const AddEntryResult removed = register_.remove_entry(fecha);
  if (!removed.ok()) {
    show_status(QStringLiteral("❌ Error: %1").arg(qs(removed.detail())), "danger");
    // An error with this flag set still goes on to redraw the cards, with the error left in the
    // status line; without it the cards stay as they are.
    if (!removed.guardado_en_memoria) return;
  } else {
    show_status(QStringLiteral("🗑️ Día %1 eliminado").arg(day), "success");
  }
  build_cards();
}

// Checks first, stores last: the numbers, the date, whether the day has any figures, then a date
// too far ahead. Each failed check returns before the register is touched and leaves what was
// typed in the form.
void RegisterScreen::save() {
  auto line = [this](const char* key) {
    return qobject_cast<QLineEdit*>(entries_.at(QString::fromUtf8(key)));
  };
  auto text_of = [this](const char* key) {
    auto it = entries_.find(QString::fromUtf8(key));
    return it == entries_.end() ? QString() : widget_text(it->second);
  };
  QLineEdit* fecha_entry = line("fecha");

  // Everything is checked in one pass: every wrong field is outlined at once (never one per
  // try), the first is reported and takes the focus. Numbers are reported before the date.
  double values[std::size(NUMBER_FIELDS)] = {};
  // Kept apart from the values because an unreadable field is given 0, which could not be told
  // from a typed 0.
  bool readable[std::size(NUMBER_FIELDS)] = {};
  QLineEdit* first_wrong = nullptr;
  QString problem;
  int wrong = 0;
  for (std::size_t i = 0; i < std::size(NUMBER_FIELDS); ++i) {
    const NumberField& f = NUMBER_FIELDS[i];
    QLineEdit* entry = line(f.key);
    const Outcome<double> r = read_day_number(entry->text().toStdString(), f.whole);
    readable[i] = r.ok();
    // With 0 in place of unreadable text, the check for negatives below can still run over the
    // whole day without tripping on that field.
    values[i] = r ? *r : 0.0;
    if (!r && !first_wrong) {
      first_wrong = entry;
      problem = QStringLiteral("%1 «%2» — %3")
                    .arg(QString::fromUtf8(f.name), entry->text().trimmed(), qs(r.detail()));
    }
  }
  DatosDia dia;
  dia.clientes_comida = std::llround(values[0]);
  dia.clientes_cena = std::llround(values[1]);
  dia.ingresos = values[2];
  dia.costes_mp = values[3];
  dia.costes_personal = values[4];
  // Numbers that read but cannot be a day's figures: the core says which.
  const Status checked = check_no_negative_values(dia);
  // An unreadable field already has its message, which goes before a negative one even if the
  // negative field comes earlier in the form.
  if (!checked && !first_wrong) problem = qs(checked.detail());
  for (std::size_t i = 0; i < std::size(NUMBER_FIELDS); ++i) {
    QLineEdit* entry = line(NUMBER_FIELDS[i].key);
    // With -5 as the revenue, the first pass finds nothing wrong because the text reads; the field
    // is outlined, counted and given the focus here.
    const bool bad = !readable[i] || values[i] < 0;
    mark_invalid(entry, bad);
    if (bad) ++wrong;
    if (bad && !first_wrong) first_wrong = entry;
  }

  // A blank date is told apart from a mistyped one so that it gets its own, milder message; it
  // still counts as a wrong field.
  const bool no_date = fecha_entry->text().trimmed().isEmpty();
  const Outcome<std::string> fecha = read_register_date(fecha_entry->text().toStdString());
  mark_invalid(fecha_entry, !fecha);
  if (!fecha) ++wrong;
  // The field being reported is in the count too, hence the minus one: letters in the revenue, a
  // negative cost and a blank date make 3, so the message speaks of 2 others. The date messages
  // below need no such note, since they are reached only when the numbers are right.
  const auto others = [&wrong] {
    return wrong > 1
               ? QStringLiteral(" (revisa también %1 en rojo)")
                     .arg(count_text(wrong - 1, "otro campo marcado", "otros campos marcados"))
               : QString();
  };
  if (first_wrong) {
    show_status(QStringLiteral("⚠️ Valor inválido: %1%2").arg(problem, others()), "danger");
    first_wrong->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (no_date) {
    show_status(QStringLiteral("⚠️ Introduce la fecha"), "warning");
    fecha_entry->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!fecha) {
    show_status(QStringLiteral("⚠️ Fecha no válida: %1").arg(qs(fecha.detail())), "danger");
    fecha_entry->setFocus(Qt::OtherFocusReason);
    return;
  }
  const long long covers = *dia.clientes_comida + *dia.clientes_cena;
  // Costs or notes alone do not make a day. Either figure is enough: 40 covers with no revenue
  // passes.
  if (*dia.ingresos == 0 && covers == 0) {
    show_status(QStringLiteral("⚠️ Introduce al menos clientes o ingresos"), "warning");
    line("clientes_comida")->setFocus(Qt::OtherFocusReason);
    return;
  }

  // A day beyond tomorrow is most often a slip of the keyboard (2062 for 2026, 12 for 02).
  const QDate day = as_qdate(*fecha);
  // Asked again at each save, so a screen left open past midnight compares with the new day.
  const QDate today = today_ ? today_() : QDate::currentDate();
  // Tomorrow itself passes without a question: if today is the 10th, the 11th is stored directly
  // and the 12th opens the dialog.
  if (day.isValid() && today.isValid() && day > today.addDays(1) &&
      !dialogs_.confirm(QStringLiteral("Fecha futura"),
                        QStringLiteral("El %1 aún no ha llegado (hoy es %2).\n\n¿Guardar "
                                       "igualmente el día con esa fecha?")
                            .arg(day.toString(QStringLiteral("dd/MM/yyyy")),
                                 today.toString(QStringLiteral("dd/MM/yyyy"))),
                        QStringLiteral("Guardar"))) {
    show_status(QStringLiteral("Sin guardar: corrige la fecha o guárdala confirmando."), "warning");
    fecha_entry->setFocus(Qt::OtherFocusReason);
    fecha_entry->selectAll();
    return;
  }

  // Taken from the box and not worked out from the date, so a weekday the owner changed by hand is
  // stored as chosen.
  dia.dia_semana = text_of("dia_semana").toStdString();
  dia.clima = text_of("clima").toStdString();
  dia.notas = text_of("notas").toStdString();
  // Must be asked before add_entry(); afterwards the day would be found in either case and a new
  // day would be announced as an update.
  const bool replaces = register_.get_entry(*fecha).has_value();
  const AddEntryResult stored = register_.add_entry(*fecha, dia);
  if (!stored.ok()) {
    show_status(QStringLiteral("❌ Error: %1").arg(qs(stored.detail())), "danger");
    return;
  }
  const QString figures =
      QStringLiteral("(%1 clientes, %2€)").arg(covers).arg(qs(fmt_fixed(*dia.ingresos, 0)));
  show_status(replaces ? QStringLiteral("✅ Día %1 actualizado %2").arg(qs(*fecha), figures)
                       : QStringLiteral("✅ Guardado: %1 %2").arg(qs(*fecha), figures),
              "success");
  // Ready for the next day at once: the figures cleared, the date on the following day (the
  // weekday follows it), the cards redrawn with the day just stored. Nothing happens later
  // that could wipe what the owner starts typing.
  for (const NumberField& f : NUMBER_FIELDS)
    line(f.key)->clear();
  line("notas")->clear();
  if (auto* weather = qobject_cast<QComboBox*>(entries_.at(QStringLiteral("clima"))))
    weather->setCurrentIndex(0);
  // Setting the text fires the handlers connected in the constructor, which is how the weekday
  // moves along. addDays() crosses month ends, so 31 January leads to 1 February.
  if (day.isValid()) fecha_entry->setText(day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
  build_cards();
  fecha_entry->setFocus(Qt::OtherFocusReason);
  // Comes after setText(), which would drop the selection. With the date selected, typing replaces
  // it whole.
  fecha_entry->selectAll();
}

}  // namespace fondalia::gui
