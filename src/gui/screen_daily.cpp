// Daily register screen: the day form, the 30-day summary, the trends and seven-day outlook,
// the advice and the last two weeks of entries, all read from the window's DailyRegister.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "core/format.hpp"
#include "core/text.hpp"
#include "gui/input_parsing.hpp"
#include "gui/kitchora_app.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

namespace {

// Monday comes first so that an index is QDate::dayOfWeek() minus one.
const char* const WEEKDAYS[] = {"lunes",   "martes", "miércoles", "jueves",
                                "viernes", "sábado", "domingo"};
const char* const WEATHER[] = {"soleado", "nublado", "lluvioso", "frío", "caluroso"};

QString grouped0(double v) {
  return qs(fmt_fixed(v, 0, true));
}

// `count` must not exceed the length of `values`, as the array carries no end mark. The list only
// offers suggestions: the user may type another word, so the save reads the text and not the
// index. Adding items to an empty combo selects the first one, which becomes the default unless
// the caller sets another.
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

// Lets the save read combos and line entries through one map. A null pointer or another kind of
// widget gives an empty text.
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

// One cell of the summary and trend grids: the value over its caption.
QFrame* stat_cell(const QString& value, const QString& caption, int value_size,
                  const QString& value_color) {
  auto* cell = new QFrame();
  cell->setObjectName(QStringLiteral("StatCell"));
  cell->setAttribute(Qt::WA_StyledBackground, true);
  // The rule names the cell by its object name because QLabel derives from QFrame: a plain QFrame
  // selector would also give the two labels inside the background and the rounded corners.
  cell->setStyleSheet(
      QStringLiteral("QFrame#StatCell { background-color: %1; border-radius: 8px; }")
          .arg(hex("bg_dark")));
  auto* v = new QVBoxLayout(cell);
  v->setContentsMargins(8, 8, 8, 8);
  v->setSpacing(2);
  QLabel* value_label = make_label(value, FontStyle{"Segoe UI", value_size, true}, value_color);
  value_label->setObjectName(QStringLiteral("stat_value"));
  value_label->setAlignment(Qt::AlignCenter);
  QLabel* caption_label = make_label(caption, AppStyles::FONT_TINY, "text_muted");
  caption_label->setObjectName(QStringLiteral("stat_caption"));
  caption_label->setAlignment(Qt::AlignCenter);
  v->addWidget(value_label);
  v->addWidget(caption_label);
  return cell;
}

// Looks for the word inside the text, so anything around it in the trend does not matter. A trend
// with neither word gets the neutral text colour.
QString trend_color(const std::string& trend) {
  if (trend.find("Subiendo") != std::string::npos) return hex("success");
  if (trend.find("Bajando") != std::string::npos) return hex("danger");
  return hex("text_light");
}

double num(const std::optional<Numero>& n) {
  return n ? n->valor() : 0.0;
}

}  // namespace

// Builds the whole screen from the register's present state and is also what refreshes it after a
// save. The entry map and the status pointer refer to widgets of the previous build, so both are
// reset before anything new is created; the form then fills them again for _save_daily_entry().
void KitchoraApp::_show_register() {
  _clear_main();
  _highlight_nav(QStringLiteral("registro"));
  daily_entries.clear();
  daily_status_label = nullptr;

  // Without a register the screen is one message. Returning here leaves the status pointer null,
  // which makes _save_daily_entry() return at once.
  if (!daily_register) {
    QWidget* frame = create_plain_frame();
    auto* label = make_label(QStringLiteral("Módulo de registro no disponible."),
                             AppStyles::FONT_SUBTITLE, "warning");
    label->setObjectName(QStringLiteral("register_unavailable"));
    vbox(frame)->addWidget(label, 0, Qt::AlignCenter);
    return;
  }
  const DailyRegister& reg = *daily_register;

  QWidget* content = _create_scrollable_frame();
  QVBoxLayout* v = vbox(content);
  v->addWidget(make_label(QStringLiteral("📅 Registro Diario — Aprende de tu negocio"),
                          AppStyles::FONT_TITLE, "text_white"));
  // A load issue only adds a notice; the form and the cards below are still built.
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
  // Creates an entry and files it under its key, which is how _save_daily_entry() finds it. A key
  // changed here must change there too, or the save reads that field as empty.
  auto entry = [this](const char* key, int width, const QString& placeholder = {}) {
    auto* e = new StyledEntry(nullptr, placeholder, width);
    e->setObjectName(QStringLiteral("daily_") + QString::fromUtf8(key));
    daily_entries[QString::fromUtf8(key)] = e;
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
  fecha->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
  r1->addWidget(fecha);
  r1->addSpacing(12);
  r1->addWidget(label("Día:", 50));
  QComboBox* weekday = editable_combo(WEEKDAYS, 7, 130, base_dir);
  weekday->setObjectName(QStringLiteral("daily_dia_semana"));
  // QDate counts from 1 for Monday to 7 for Sunday, so a Wednesday gives 3 - 1 = 2, "miércoles".
  weekday->setCurrentIndex(day.dayOfWeek() - 1);
  daily_entries[QStringLiteral("dia_semana")] = weekday;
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
  QComboBox* weather = editable_combo(WEATHER, 5, 110, base_dir);
  weather->setObjectName(QStringLiteral("daily_clima"));
  // The two combos do not go through the entry() helper, so they are filed in the map by hand.
  daily_entries[QStringLiteral("clima")] = weather;
  r4->addWidget(weather);
  r4->addSpacing(12);
  r4->addWidget(label("Notas:", 50));
  r4->addWidget(entry("notas", 300, QStringLiteral("Evento especial, observaciones...")));
  r4->addStretch(1);
  // The rows have no parent until this point; adding them to the card's layout gives it ownership
  // of them and places their widgets in the card.
  for (QHBoxLayout* r : {r1, r2, r3, r4})
    form->body()->addLayout(r);
  auto* actions = row();
  auto* save = new StyledButton(
      nullptr, QStringLiteral("💾 Guardar registro"), [this] { _save_daily_entry(); }, "gold", 180);
  save->setObjectName(QStringLiteral("daily_save"));
  actions->addWidget(save);
  QLabel* status = make_label(QString(), AppStyles::FONT_SMALL, "success");
  status->setObjectName(QStringLiteral("daily_status"));
  // Kept so that the save can report in this label. It starts empty, and each message sets its own
  // text and colour.
  daily_status_label = status;
  actions->addWidget(status, 1);
  form->body()->addSpacing(6);
  form->body()->addLayout(actions);
  form->body()->addSpacing(6);
  v->addWidget(form);

  // ── Summary of the last 30 days ──
  const Result<ResumenRegistro> summary = reg.get_summary(30);
  // The result holds either a summary or something else, such as an error. In the second case the
  // card is left out without a message, and the rest of the screen goes on.
  if (const auto* s = std::get_if<ResumenRegistro>(&summary)) {
    auto* card = new Card(
        nullptr,
        QStringLiteral("📊 Resumen últimos 30 días (%1 días registrados)").arg(s->dias_registrados));
    card->setObjectName(QStringLiteral("RegisterSummary"));
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    const std::pair<QString, QString> cells[] = {
        {qs(fmt_fixed(s->total_clientes.valor(), 0, true)), QStringLiteral("Clientes totales")},
        {qs(fmt_fixed(s->media_clientes_dia, 0)), QStringLiteral("Media clientes/día")},
        {grouped0(s->total_ingresos.valor()) + QStringLiteral("€"),
         QStringLiteral("Ingresos totales")},
        {grouped0(s->media_ingresos_dia) + QStringLiteral("€"),
         QStringLiteral("Media ingresos/día")},
        {grouped0(s->total_beneficio.valor()) + QStringLiteral("€"),
         QStringLiteral("Beneficio total")},
        {qs(fmt_fixed(s->ticket_medio.valor(), 2)) + QStringLiteral("€"),
         QStringLiteral("Ticket medio")},
        {qs(fmt_fixed(s->pct_mp.valor(), 1)) + QStringLiteral("%"),
         QStringLiteral("% Materia prima")},
        {grouped0(s->media_beneficio_dia) + QStringLiteral("€"), QStringLiteral("Beneficio/día")},
    };
    // Eight cells fill two rows of four: index 5 goes to row 1, column 1. The loop bounds are
    // fixed, so a new figure needs them changed along with the array.
    for (int i = 0; i < 8; ++i)
      grid->addWidget(stat_cell(cells[i].first, cells[i].second, 16, hex("gold")), i / 4, i % 4);
    for (int c = 0; c < 4; ++c)
      grid->setColumnStretch(c, 1);
    card->body()->addLayout(grid);
    card->body()->addSpacing(6);
    card->body()->addWidget(
        make_label(QStringLiteral("📈 Mejor día: %1 (%2€)   |  📉 Peor día: %3 (%4€)")
                       .arg(qs(s->mejor_dia.fecha), grouped0(s->mejor_dia.ingresos.valor()),
                            qs(s->peor_dia.fecha), grouped0(s->peor_dia.ingresos.valor())),
                   AppStyles::FONT_SMALL, "text_light"));
    // The heading appears only when there are dishes to list under it.
    if (!s->top_platos.empty()) {
      card->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
      card->body()->addWidget(make_label(QStringLiteral("🏆 Platos más vendidos:"),
                                         FontStyle{"Segoe UI", 12, true}, "text_white"));
      // Shows at most five dishes in the order the summary gives them; with two dishes both are
      // shown. The bound also keeps the index inside the list.
      const std::size_t n = std::min<std::size_t>(5, s->top_platos.size());
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [nombre, plato] = s->top_platos[i];
        card->body()->addWidget(make_label(
            QStringLiteral("  %1: %2 uds (%3€)")
                .arg(qs(nombre), qs(plato.cantidad.texto()), grouped0(plato.ingresos.valor())),
            AppStyles::FONT_SMALL, "text_light"));
      }
    }
    card->body()->addSpacing(6);
    v->addWidget(card);
  }

  // ── Trends and the seven-day outlook ──
  const Result<TendenciasRegistro> trends = reg.ai_trends(30);
  // Asked for separately from the summary, so either card can appear without the other.
  if (const auto* t = std::get_if<TendenciasRegistro>(&trends)) {
    auto* card = new Card(nullptr, QStringLiteral("🤖 Análisis IA del historial"));
    card->setObjectName(QStringLiteral("RegisterTrends"));
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    QString change = qs(fmt_fixed(t->cambio_diario_ingresos, 0));
    // The sign is decided on the formatted text, so it agrees with the digits shown: "12" becomes
    // "+12", while "-4" already has its mark and stays.
    if (!change.startsWith(QLatin1Char('-'))) change.prepend(QLatin1Char('+'));
    const std::pair<QString, QString> texts[] = {
        {qs(t->tendencia_ingresos), QStringLiteral("Tendencia ingresos")},
        {change + QStringLiteral("€/día"), QStringLiteral("Cambio diario")},
        {qs(t->tendencia_clientes), QStringLiteral("Tendencia clientes")},
        {qs(t->dia_mas_rentable), QStringLiteral("Día más rentable")},
    };
    // Matched to `texts` by position, so both arrays must keep the same order. The daily change is
    // compared before rounding, and only a value above zero gets the success colour; exactly zero
    // takes the other one.
    const QString colors[] = {
        trend_color(t->tendencia_ingresos),
        t->cambio_diario_ingresos > 0 ? hex("success") : hex("danger"),
        trend_color(t->tendencia_clientes),
        hex("gold"),
    };
    for (int i = 0; i < 4; ++i) {
      grid->addWidget(stat_cell(texts[i].first, texts[i].second, 14, colors[i]), 0, i);
      grid->setColumnStretch(i, 1);
    }
    card->body()->addLayout(grid);
    card->body()->addSpacing(6);
    QLabel* outlook = make_label(
        QStringLiteral("🔮 Predicción próximos 7 días: %1€ ingresos (%2 clientes estimados)")
            .arg(grouped0(t->prediccion_7_dias.ingresos_total))
            .arg(t->prediccion_7_dias.clientes_total),
        AppStyles::FONT_BODY, QStringLiteral("#3498db"));
    outlook->setObjectName(QStringLiteral("register_outlook"));
    card->body()->addWidget(outlook);
    card->body()->addSpacing(6);
    v->addWidget(card);
  }

  // ── Advice, always ──
  auto* advice = new Card(
      nullptr, QStringLiteral("💡 Recomendaciones personalizadas (basadas en tu historial)"));
  advice->setObjectName(QStringLiteral("RegisterAdvice"));
  // Each piece of advice is followed by an empty label that serves as a gap.
  for (const std::string& text : reg.ai_recommendations()) {
    QLabel* l = wrapped_label(qs(text), AppStyles::FONT_BODY, "text_light", 700);
    l->setObjectName(QStringLiteral("register_advice"));
    advice->body()->addWidget(l);
    advice->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
  }
  v->addWidget(advice);

  // ── The newest entries ──
  std::vector<EntradaDiaria> recent = reg.get_entries(14);
  if (!recent.empty()) {
    // The reversal puts the last entry returned at the top. The cut comes after it because
    // resize() drops from the tail: if 16 entries came back, the two that were first in the
    // original order go. Cutting before the reversal would drop the newest instead.
    std::reverse(recent.begin(), recent.end());
    if (recent.size() > 14) recent.resize(14);
    auto* card = new Card(nullptr, QStringLiteral("📋 Últimos %1 registros").arg(recent.size()));
    card->setObjectName(QStringLiteral("RegisterHistory"));
    // Shared by the header and the rows. Each line is a layout of its own, so the columns line up
    // only because the widths, the side margins of 8 and the closing stretch are the same in both.
    const int widths[] = {100, 80, 70, 90, 80, 90, 80};
    auto* header = new QFrame();
    header->setObjectName(QStringLiteral("HistoryHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(
        QStringLiteral("QFrame#HistoryHeader { background-color: %1; border-radius: 6px; }")
            .arg(hex("bg_light")));
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(8, 4, 8, 4);
    const char* titles[] = {"Fecha",    "Día",       "Clientes", "Ingresos",
                            "Coste MP", "Beneficio", "Clima"};
    for (int i = 0; i < 7; ++i) {
      QLabel* l = make_label(QString::fromUtf8(titles[i]), FontStyle{"Segoe UI", 10, true}, "gold");
      l->setFixedWidth(widths[i]);
      hrow->addWidget(l);
    }
    hrow->addStretch(1);
    card->body()->addWidget(header);
    for (const EntradaDiaria& e : recent) {
      auto* line = new QWidget();
      line->setObjectName(QStringLiteral("HistoryRow"));
      auto* lrow = new QHBoxLayout(line);
      lrow->setContentsMargins(8, 1, 8, 1);
      // The profit is taken as stored in the entry, not worked out again from the amounts in the
      // row.
      const double beneficio = e.beneficio.valor();
      // Fields that were not recorded still fill their cell: a missing weekday or weather gives an
      // empty text and a missing amount reads "0€", so the later columns stay in place.
      const std::pair<QString, QString> cells[] = {
          {qs(e.fecha), hex("text_white")},
          {qs(e.dia_semana.value_or("")), hex("text_light")},
          {qs(e.clientes_total.texto()), hex("text_light")},
          {grouped0(num(e.ingresos)) + QStringLiteral("€"), hex("gold")},
          {grouped0(num(e.costes_mp)) + QStringLiteral("€"), hex("text_light")},
          {grouped0(beneficio) + QStringLiteral("€"),
           beneficio > 0 ? hex("success") : hex("danger")},
          {qs(e.clima.value_or("")), hex("text_muted")},
      };
      for (int i = 0; i < 7; ++i) {
        QLabel* l = make_label(cells[i].first, AppStyles::FONT_SMALL, cells[i].second);
        l->setFixedWidth(widths[i]);
        lrow->addWidget(l);
      }
      lrow->addStretch(1);
      card->body()->addWidget(line);
    }
    card->body()->addSpacing(6);
    v->addWidget(card);
  }
  // Takes the height left over, so the cards keep to the top when there are few of them.
  v->addStretch(1);
}

// Reads the form, checks it, stores the day and plans the rebuild. Each check that fails writes
// its reason in the status label and returns before add_entry(), so nothing is stored and the
// typed values stay in the form to be corrected.
void KitchoraApp::_save_daily_entry() {
  if (!daily_register || !daily_status_label) return;
  QLabel* status = daily_status_label;
  auto show = [status](const QString& text, const char* color) {
    status->setText(text);
    set_label_color(status, hex(color));
  };
  // A key that is not in the map, or has no widget, gives an empty text. The number parsers take
  // that as 0, and the date check below refuses it.
  auto text_of = [this](const char* key) {
    auto it = daily_entries.find(QString::fromUtf8(key));
    return it == daily_entries.end() || !it->second ? QString() : widget_text(it->second);
  };

  // Every number is read first: a bad one is reported before anything else.
  struct WholeField {
    const char* key;
    const char* name;
  };
  // Position 0 is lunch and 1 is dinner, the order of `whole_fields`; the later checks and
  // assignments rely on it.
  long long covers[2] = {0, 0};
  const WholeField whole_fields[] = {{"clientes_comida", "Clientes comida"},
                                     {"clientes_cena", "Clientes cena"}};
  for (int i = 0; i < 2; ++i) {
    const QString typed = text_of(whole_fields[i].key);
    const auto value = parse_whole(typed);
    // Tests whether there is a value, not whether it is zero: an empty field gives a valid 0 and
    // passes. The first bad field ends the save, so one message is shown at a time.
    if (!value) {
      show(QStringLiteral("⚠️ Valor inválido: «%1» no es un número entero de clientes (%2)")
               .arg(typed, QString::fromUtf8(whole_fields[i].name)),
           "danger");
      return;
    }
    covers[i] = *value;
  }
  // Revenue, ingredient cost and staff cost, in the order of `amount_fields`.
  double amounts[3] = {0, 0, 0};
  const WholeField amount_fields[] = {{"ingresos", "Ingresos del día"},
                                      {"costes_mp", "Coste MP"},
                                      {"costes_personal", "Coste personal"}};
  for (int i = 0; i < 3; ++i) {
    const QString typed = text_of(amount_fields[i].key);
    const auto value = parse_amount(typed);
    // "12.5" passes and "12,5" stops here, which is why the message mentions the point. Typed text
    // and field name go into one arg() call, so a "%2" typed by the user is not taken for a
    // marker.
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

  // Only a blank date is caught here. Whatever else the register objects to comes back as the
  // error of add_entry().
  const QString fecha = QString::fromStdString(trim(text_of("fecha").toStdString()));
  if (fecha.isEmpty()) {
    show(QStringLiteral("⚠️ Introduce la fecha"), "warning");
    return;
  }
  // Costs alone do not make a day: 200 of ingredients with no covers and no revenue is refused,
  // while a revenue of 50 without covers is accepted. It runs after the parsing, so an empty field
  // and a typed 0 count the same.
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
  // The three texts are stored as they stand in the widgets, including words typed into the combos
  // that are not in their lists.
  dia.dia_semana = text_of("dia_semana").toStdString();
  dia.clima = text_of("clima").toStdString();
  dia.notas = text_of("notas").toStdString();
  const AddEntryResult stored = daily_register->add_entry(fecha.toStdString(), dia);
  // Success is reported only after the register has accepted the day; otherwise its own error text
  // is shown and no rebuild is planned.
  if (!stored.ok()) {
    show(QStringLiteral("❌ Error: %1").arg(qs(stored.error)), "danger");
    return;
  }
  // Each arg() call fills the lowest marker left, so the order of the calls matters: date, covers,
  // revenue. Lunch and dinner are added up, so 30 and 45 show as 75 clientes.
  show(QStringLiteral("✅ Guardado: %1 (%2 clientes, %3€)")
           .arg(fecha)
           .arg(covers[0] + covers[1])
           .arg(qs(fmt_fixed(amounts[0], 0))),
       "success");
  // Rebuild a moment later so the day joins the summary; not when the user has moved on to
  // another screen (or this one was rebuilt) in the meantime.
  QPointer<QLabel> still_shown = status;
  // The delay leaves the confirmation readable, as the rebuild replaces the label that shows it.
  // The window is the context object, so the call is dropped if the window goes first.
  QTimer::singleShot(1500, this, [this, still_shown] {
    // The QPointer turns null when the label is destroyed, so a rebuild in between, such as one
    // from an earlier save, makes this call do nothing. isVisibleTo() asks about visibility within
    // the main area, so a minimised window does not prevent the refresh. The navigation check
    // covers a label that still exists after a change of screen.
    if (still_shown && still_shown->isVisibleTo(main_area) &&
        current_nav() == QLatin1String("registro"))
      _show_register();
  });
}

}  // namespace fondalia::gui
