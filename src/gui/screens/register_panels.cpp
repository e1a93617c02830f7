// The cards of the daily register screen below the form, each built from the register alone.
#include "gui/screens/register_panels.hpp"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "core/text/format.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

QString grouped0(double v) {
  return qs(fmt_fixed(v, 0, true));
}

// One cell of the summary and trend grids: the value over its caption.
QFrame* stat_cell(const QString& value, const QString& caption, int value_size,
                  const QString& value_color) {
  auto* cell = new QFrame();
  cell->setObjectName(QStringLiteral("StatCell"));
  cell->setAttribute(Qt::WA_StyledBackground, true);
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

QString trend_color(const std::string& trend) {
  if (trend.find("Subiendo") != std::string::npos) return hex("success");
  if (trend.find("Bajando") != std::string::npos) return hex("danger");
  return hex("text_light");
}

double num(const std::optional<Numero>& n) {
  return n ? n->valor() : 0.0;
}

// The small red button at the end of a history row.
QPushButton* delete_button(const std::string& fecha,
                           const std::function<void(const std::string&)>& on_delete) {
  auto* button = new QPushButton(QStringLiteral("✕"));
  button->setObjectName(QStringLiteral("delete_day"));
  button->setProperty("fecha", qs(fecha));
  button->setToolTip(
      QStringLiteral("Eliminar el día %1 del registro").arg(register_date_text(fecha)));
  button->setAccessibleName(button->toolTip());
  button->setFixedSize(30, 24);
  button->setFont(make_font("Segoe UI", 11, true));
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: "
                                       "none; border-radius: 6px; }"
                                       "QPushButton:hover { background-color: #c0392b; }"
                                       "QPushButton:focus { border: 2px solid %3; }")
                            .arg(hex("danger"), hex("text_white"), hex("gold")));
  QObject::connect(button, &QPushButton::clicked, button, [fecha, on_delete] { on_delete(fecha); });
  return button;
}

}  // namespace

QString register_date_text(const std::string& fecha) {
  const QDate d = QDate::fromString(qs(fecha), Qt::ISODate);
  if (!d.isValid() || fecha.size() != 10) return qs(fecha);
  return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QWidget* make_register_summary(const DailyRegister& reg) {
  const Result<ResumenRegistro> summary = reg.get_summary(30);
  if (const auto* s = std::get_if<ResumenRegistro>(&summary)) {
    auto* card = new Card(
        nullptr, QStringLiteral("📊 Resumen últimos 30 días (%1)")
                     .arg(count_text(s->dias_registrados, "día registrado", "días registrados")));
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
    for (int i = 0; i < 8; ++i)
      grid->addWidget(stat_cell(cells[i].first, cells[i].second, 16, hex("gold")), i / 4, i % 4);
    for (int c = 0; c < 4; ++c)
      grid->setColumnStretch(c, 1);
    card->body()->addLayout(grid);
    card->body()->addSpacing(6);
    card->body()->addWidget(make_label(
        QStringLiteral("📈 Mejor día: %1 (%2€)   |  📉 Peor día: %3 (%4€)")
            .arg(register_date_text(s->mejor_dia.fecha), grouped0(s->mejor_dia.ingresos.valor()),
                 register_date_text(s->peor_dia.fecha), grouped0(s->peor_dia.ingresos.valor())),
        AppStyles::FONT_SMALL, "text_light"));
    if (!s->top_platos.empty()) {
      card->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
      card->body()->addWidget(make_label(QStringLiteral("🏆 Platos más vendidos:"),
                                         FontStyle{"Segoe UI", 12, true}, "text_white"));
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
    return card;
  }
  return nullptr;
}

QWidget* make_register_trends(const DailyRegister& reg) {
  const Result<TendenciasRegistro> trends = reg.ai_trends(30);
  if (const auto* t = std::get_if<TendenciasRegistro>(&trends)) {
    auto* card = new Card(nullptr, QStringLiteral("🤖 Análisis IA del historial"));
    card->setObjectName(QStringLiteral("RegisterTrends"));
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    QString change = qs(fmt_fixed(t->cambio_diario_ingresos, 0));
    if (!change.startsWith(QLatin1Char('-'))) change.prepend(QLatin1Char('+'));
    const std::pair<QString, QString> texts[] = {
        {qs(t->tendencia_ingresos), QStringLiteral("Tendencia ingresos")},
        {change + QStringLiteral("€/día"), QStringLiteral("Cambio diario")},
        {qs(t->tendencia_clientes), QStringLiteral("Tendencia clientes")},
        {qs(t->dia_mas_rentable), QStringLiteral("Día más rentable")},
    };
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
        AppStyles::FONT_BODY, hex(palette::chart_blue));
    outlook->setObjectName(QStringLiteral("register_outlook"));
    card->body()->addWidget(outlook);
    card->body()->addSpacing(6);
    return card;
  }
  return nullptr;
}

QWidget* make_register_advice(const DailyRegister& reg) {
  auto* advice = new Card(
      nullptr, QStringLiteral("💡 Recomendaciones personalizadas (basadas en tu historial)"));
  advice->setObjectName(QStringLiteral("RegisterAdvice"));
  for (const std::string& text : reg.ai_recommendations()) {
    QLabel* l = wrapped_label(qs(text), AppStyles::FONT_BODY, "text_light", 700);
    l->setObjectName(QStringLiteral("register_advice"));
    advice->body()->addWidget(l);
    advice->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
  }
  return advice;
}

QWidget* make_register_history(const DailyRegister& reg,
                               const std::function<void(const std::string&)>& on_delete) {
  std::vector<EntradaDiaria> recent = reg.get_entries(14);
  if (!recent.empty()) {
    std::reverse(recent.begin(), recent.end());
    if (recent.size() > 14) recent.resize(14);
    auto* card = new Card(
        nullptr, recent.size() == 1 ? QStringLiteral("📋 Último registro")
                                    : QStringLiteral("📋 Últimos %1 registros").arg(recent.size()));
    card->setObjectName(QStringLiteral("RegisterHistory"));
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
    hrow->addSpacing(30);  // over the delete buttons
    hrow->addStretch(1);
    card->body()->addWidget(header);
    for (const EntradaDiaria& e : recent) {
      auto* line = new QWidget();
      line->setObjectName(QStringLiteral("HistoryRow"));
      auto* lrow = new QHBoxLayout(line);
      lrow->setContentsMargins(8, 1, 8, 1);
      const double beneficio = e.beneficio.valor();
      const std::pair<QString, QString> cells[] = {
          {register_date_text(e.fecha), hex("text_white")},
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
      lrow->addWidget(delete_button(e.fecha, on_delete));
      lrow->addStretch(1);
      card->body()->addWidget(line);
    }
    card->body()->addSpacing(6);
    return card;
  }
  return nullptr;
}

}  // namespace fondalia::gui
