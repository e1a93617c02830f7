/*
 * Builds the cards of a prediction screen from figures worked out elsewhere: health score, price
 * suggestions, revenue forecast and the before-and-after of a what-if. The card builders return a
 * new card created without a parent, which the caller must place or own. The what-if part instead
 * clears and refills an area it is given, so it can be called again for each new result. The
 * forecast is painted by hand from its own copy of the months.
 */
#include "gui/screens/prediction_panels.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/text/format.hpp"
#include "core/text/text.hpp"
#include "gui/widgets/glossary.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

// A width of 0 or less leaves the label free to size itself; a positive one fixes it, which is how
// the cells of separate rows line up in columns.
QLabel* fixed_label(const QString& text, const FontStyle& font, const QString& color, int width) {
  QLabel* l = make_label(text, font, color);
  if (width > 0) l->setFixedWidth(width);
  return l;
}

namespace {

// A score on a limit belongs to the better band: 60 takes the success colour, 59.9 the warning
// one, and 40 is still a warning.
QString score_color(double score) {
  if (score >= 60) return hex("success");
  if (score >= 40) return hex("warning");
  return hex("danger");
}

QString bar_color(double ratio) {
  if (ratio > 0.7) return hex("success");
  if (ratio > 0.4) return hex("warning");
  return hex("danger");
}

QString eur0(double v) {
  return qs(fmt_fixed(v, 0, true)) + QStringLiteral("€");
}

// The forecast bars: one per month, the confidence above each, "€" on the vertical axis.
class ForecastChart : public QWidget {
 public:
  explicit ForecastChart(std::vector<RevenueForecast> months) : months_(std::move(months)) {
    setObjectName(QStringLiteral("ForecastChart"));
    setFixedHeight(static_cast<int>(3.5 * 96));
    setMinimumWidth(300);
  }

 protected:
  // Works out the layout on each repaint from the current size, so a resize needs no extra code.
  // The scale comes first, since the width of its labels decides where the plot starts; then come
  // the axis values, the bars and the axis lines.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), qcolor("bg_dark"));
    const QFont tick = make_font("Segoe UI", 8);
    const QFont title = make_font("Segoe UI", 12);
    p.setPen(Qt::white);
    p.setFont(title);
    const int title_h = QFontMetrics(title).height();
    p.drawText(QRect(0, 4, width(), title_h), Qt::AlignCenter,
               QStringLiteral("Ingresos predichos por IA"));

    double top = 0;
    // The 100 added to each month is the height at which its confidence label stands, so the
    // labels stay inside the scale. Forecasts that are not finite are passed over, as one of them
    // would spoil the maximum.
    for (const RevenueForecast& m : months_)
      if (std::isfinite(m.ingresos_predichos)) top = std::max(top, m.ingresos_predichos + 100);
    // log10 of zero would break the step below, so a chart with no positive value gets a scale
    // from 1.
    if (top <= 0) top = 1;
    // A round top for the axis, a little above the highest confidence label.
    const double raw_step = top * 1.1 / 5;
    // The step is the first round multiple of a power of ten that covers the raw step. A highest
    // forecast of 9900 gives top 10000 and raw_step 2200; mag is 1000, 2 × 1000 is too small, 2.5
    // × 1000 fits, so the step is 2500 and the axis ends at 12500.
    const double mag = std::pow(10.0, std::floor(std::log10(raw_step)));
    double step = mag;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
      if (f * mag >= raw_step) {
        step = f * mag;
        break;
      }
    const double axis_top = step * 5;

    const QFontMetrics fm(tick);
    const int left = fm.horizontalAdvance(qs(fmt_fixed(axis_top, 0))) + 36;
    const QRect plot(left, 14 + title_h, width() - left - 16, height() - title_h - 14 - 30);
    // Screen y grows downwards, so values are subtracted from the bottom: 0 falls on the bottom
    // line and axis_top at the top of the plot.
    auto y_of = [&](double v) { return plot.bottom() - v / axis_top * plot.height(); };

    p.setFont(tick);
    for (int i = 0; i <= 5; ++i) {
      const double v = step * i;
      const int y = static_cast<int>(std::lround(y_of(v)));
      p.setPen(Qt::white);
      p.drawText(QRect(0, y - 8, left - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                 qs(fmt_fixed(v, 0)));
    }
    p.save();
    p.translate(10, plot.center().y());
    p.rotate(-90);
    p.setFont(make_font("Segoe UI", 10));
    p.drawText(QRect(-20, -8, 40, 16), Qt::AlignCenter, QStringLiteral("€"));
    p.restore();
    p.setFont(tick);

    const int n = static_cast<int>(months_.size());
    // max(1, n) avoids a division by zero when there are no months. Each bar takes 80% of its
    // slot, with 10% free on either side.
    const double slot = static_cast<double>(plot.width()) / std::max(1, n);
    QColor fill = qcolor("accent");
    fill.setAlphaF(0.8f);
    for (int i = 0; i < n; ++i) {
      const RevenueForecast& m = months_[static_cast<std::size_t>(i)];
      // A negative or non-finite forecast is drawn as a bar of no height, and its month and
      // confidence still appear.
      const double v =
          std::isfinite(m.ingresos_predichos) ? std::max(0.0, m.ingresos_predichos) : 0;
      const QRectF bar(plot.left() + slot * i + slot * 0.1, y_of(v), slot * 0.8,
                       plot.bottom() - y_of(v));
      p.setPen(QPen(Qt::white, 0.5));
      p.setBrush(fill);
      p.drawRect(bar);
      p.setPen(qcolor("text_muted"));
      const double label_y = y_of(v + 100);
      p.drawText(QRectF(bar.left() - 10, label_y - 16, bar.width() + 20, 14), Qt::AlignCenter,
                 QStringLiteral("%1%").arg(m.confianza));
      p.setPen(Qt::white);
      p.drawText(QRectF(plot.left() + slot * i, plot.bottom() + 4, slot, 16), Qt::AlignCenter,
                 qs(m.mes));
    }
    p.setPen(QPen(qcolor("card_border"), 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
  }

 private:
  std::vector<RevenueForecast> months_;
};

}  // namespace

// A minus sign comes with the number but a plus does not, so it is added: 10 gives "+10%", 0 gives
// "+0%" and -5 gives "-5%".
QString slider_label(double percent) {
  QString text = qs(fmt_fixed(percent, 0));
  if (!text.startsWith(QLatin1Char('-'))) text.prepend(QLatin1Char('+'));
  return text + QStringLiteral("%");
}

QWidget* make_health_card(const HealthScore& health) {
  auto* card = new Card(nullptr, QStringLiteral("🏥 Health Score Financiero"));
  card->setObjectName(QStringLiteral("HealthCard"));
  card->title_label()->setToolTip(glossary_tip(Term::health_score));
  const QString color = score_color(health.score);
  auto* top = new QHBoxLayout();
  top->setSpacing(20);
  QLabel* score = make_label(QStringLiteral("%1/100").arg(qs(fmt_fixed(health.score, 0))),
                             FontStyle{"Segoe UI", 36, true}, color);
  score->setObjectName(QStringLiteral("health_score"));
  QLabel* level = make_label(QStringLiteral("Nivel: %1").arg(qs(health.nivel)),
                             FontStyle{"Segoe UI", 18, true}, color);
  level->setObjectName(QStringLiteral("health_level"));
  top->addWidget(score);
  top->addWidget(level);
  top->addStretch(1);
  card->body()->addLayout(top);
  for (const HealthFactor& f : health.details) {
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->addWidget(fixed_label(QStringLiteral("%1: %2").arg(qs(f.factor), qs(f.valor)),
                               AppStyles::FONT_SMALL, hex("text_light"), 200));
    // A factor with no maximum counts as 0 rather than dividing by zero. A score of 15 out of 20
    // gives 0.75, so the bar is set to 750 of 1000 and takes the success colour.
    const double ratio = f.max > 0 ? f.score / f.max : 0.0;
    auto* bar = new QProgressBar();
    bar->setObjectName(QStringLiteral("health_bar"));
    bar->setFixedSize(300, 14);
    bar->setTextVisible(false);
    bar->setRange(0, 1000);
    // QProgressBar works in whole numbers; a range of 1000 gives steps of a tenth of a percent.
    // The clamp matters because setValue ignores a value outside the range.
    bar->setValue(static_cast<int>(std::lround(std::clamp(ratio, 0.0, 1.0) * 1000)));
    const QString fill = bar_color(ratio);
    bar->setProperty("fill", fill);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background-color: %1; border: none; "
                                      "border-radius: 7px; }"
                                      "QProgressBar::chunk { background-color: %2; "
                                      "border-radius: 7px; }")
                           .arg(hex("input_bg"), fill));
    row->addWidget(bar);
    row->addWidget(make_label(QStringLiteral("%1/%2").arg(qs(fmt_fixed(f.score, 0))).arg(f.max),
                              AppStyles::FONT_SMALL, "text_muted"));
    row->addStretch(1);
    card->body()->addLayout(row);
  }
  card->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
  return card;
}

QWidget* make_price_card(const std::vector<PriceSuggestion>& suggestions) {
  auto* card = new Card(nullptr, QStringLiteral("💶 Optimización de Precios (IA)"));
  card->setObjectName(QStringLiteral("PriceCard"));
  if (suggestions.empty()) return card;
  // A 25-character name fits whole; the last column holds "— (+1,234.56€)".
  const int widths[] = {210, 70, 80, 70, 130};
  auto* header = new QFrame();
  header->setObjectName(QStringLiteral("PriceHeader"));
  header->setAttribute(Qt::WA_StyledBackground, true);
  header->setStyleSheet(
      QStringLiteral("QFrame#PriceHeader { background-color: %1; border-radius: 6px; }")
          .arg(hex("bg_light")));
  auto* hrow = new QHBoxLayout(header);
  hrow->setContentsMargins(8, 4, 8, 4);
  const char* titles[] = {"Plato", "Actual", "Sugerido", "Cambio", "Mejora benef."};
  for (int i = 0; i < 5; ++i)
    hrow->addWidget(fixed_label(QString::fromUtf8(titles[i]), FontStyle{"Segoe UI", 10, true},
                                hex("gold"), widths[i]));
  hrow->addStretch(1);
  card->body()->addWidget(header);
  // At most 15 suggestions are shown, taken in the order given, so the caller decides which come
  // first.
  const std::size_t n = std::min<std::size_t>(15, suggestions.size());
  for (std::size_t i = 0; i < n; ++i) {
    const PriceSuggestion& s = suggestions[i];
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("PriceRow"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(8, 1, 8, 1);
    const QString change_color = s.cambio_pct > 0 ? hex("success") : hex("danger");
    QString name = qs(s.plato);
    // The test also makes sure that there are 25 characters to copy, since fromUcs4 reads exactly
    // as many as it is told.
    if (code_points(s.plato) > 25) {
      // Cut at 25 characters, not bytes.
      name = QString::fromUcs4(reinterpret_cast<const char32_t*>(name.toUcs4().constData()), 25);
    }
    const QString plus_change = s.cambio_pct > 0 ? QStringLiteral("+") : QString();
    // Text and colour of the five cells, in the order of widths and titles; the three arrays must
    // change together.
    const std::pair<QString, QString> cells[] = {
        {name, hex("text_white")},
        {qs(fmt_fixed(s.precio_actual, 2)) + QStringLiteral("€"), hex("text_light")},
        {qs(fmt_fixed(s.precio_sugerido, 2)) + QStringLiteral("€"), change_color},
        {plus_change + qs(fmt_fixed(s.cambio_pct, 1)) + QStringLiteral("%"), change_color},
        // A dish that earns next to nothing today would show thousands of percent: the
        // change is told in euros instead.
        {s.beneficio_actual >= 1 ? (s.mejora_pct > 0 ? QStringLiteral("+") : QString()) +
                                       qs(fmt_fixed(s.mejora_pct, 1)) + QStringLiteral("%")
                                 : qs(fmt_cambio_pct(s.beneficio_actual, s.beneficio_estimado)),
         s.mejora_pct > 0 ? hex("success") : hex("text_muted")},
    };
    for (int c = 0; c < 5; ++c) {
      QLabel* cell = fixed_label(cells[c].first, AppStyles::FONT_SMALL, cells[c].second, widths[c]);
      if (c == 0 && name != qs(s.plato)) cell->setToolTip(qs(s.plato));  // the name uncut
      row->addWidget(cell);
    }
    row->addStretch(1);
    card->body()->addWidget(line);
  }
  card->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
  return card;
}

QWidget* make_forecast_card(const std::vector<RevenueForecast>& forecast) {
  auto* card = new Card(nullptr, QStringLiteral("🔮 Predicción de Ingresos (6 meses)"));
  card->setObjectName(QStringLiteral("ForecastCard"));
  if (!forecast.empty()) card->body()->addWidget(new ForecastChart(forecast));
  return card;
}

// Replaces the content of the area: empties its layout, adds one line per figure, then the monthly
// impact and the demand assumption. The area must already have a QVBoxLayout, because the cast
// does not check it.
void show_whatif_result(QWidget* area, const WhatIfResult& r) {
  auto* layout = static_cast<QVBoxLayout*>(area->layout());
  // takeAt hands over the item but not its widget, so both need freeing. The widget is hidden at
  // once because deleteLater acts only when the event loop runs, and the old rows would otherwise
  // show along with the new.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    } else if (QLayout* l = item->layout()) {
      // A nested layout does not own the widgets it places, so they are removed one by one; the
      // layout itself goes with the delete of item below, as a QLayout is its own item.
      while (QLayoutItem* inner = l->takeAt(0)) {
        if (QWidget* w = inner->widget()) {
          w->hide();
          w->deleteLater();
        }
        delete inner;
      }
    }
    delete item;
  }
  struct Row {
    const char* label;
    double before, after;
    bool percent;
  };
  const Row rows[] = {
      {"Ingresos", r.ingresos_antes, r.ingresos_despues, false},
      {"Costes", r.costes_antes, r.costes_despues, false},
      {"Beneficio", r.beneficio_antes, r.beneficio_despues, false},
      {"Margen %", r.margen_antes, r.margen_despues, true},
  };
  for (const Row& row : rows) {
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("WhatIfRow"));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto text = [&](double v) {
      return row.percent ? qs(fmt_fixed(v, 1)) + QStringLiteral("%") : eur0(v);
    };
    h->addWidget(fixed_label(QString::fromUtf8(row.label) + QStringLiteral(":"),
                             AppStyles::FONT_BODY, hex("text_light"), 120));
    QLabel* before = fixed_label(text(row.before), AppStyles::FONT_BODY, hex("text_muted"), 120);
    before->setObjectName(QStringLiteral("whatif_before"));
    h->addWidget(before);
    QLabel* arrow = make_label(QStringLiteral("→"), AppStyles::FONT_BODY, "text_muted");
    arrow->setContentsMargins(10, 0, 10, 0);
    h->addWidget(arrow);
    QLabel* after = fixed_label(text(row.after), FontStyle{"Segoe UI", 13, true},
                                row.after > row.before ? hex("success") : hex("danger"), 120);
    after->setObjectName(QStringLiteral("whatif_after"));
    h->addWidget(after);
    h->addStretch(1);
    layout->addWidget(line);
  }
  layout->addWidget(make_label(QString(), AppStyles::FONT_BODY, "text_light"));
  // The minus sign comes with the number, so only a gain needs a sign added; zero has none.
  const QString sign = r.impacto > 0 ? QStringLiteral("+") : QString();
  QLabel* impact = make_label(
      QStringLiteral("Impacto mensual: %1%2€").arg(sign, qs(fmt_fixed(r.impacto, 0, true))),
      FontStyle{"Segoe UI", 15, true}, r.impacto > 0 ? hex("success") : hex("danger"));
  impact->setObjectName(QStringLiteral("whatif_impact"));
  layout->addWidget(impact);
  QLabel* assumption = make_label(qs(supuesto_demanda()), AppStyles::FONT_SMALL, "text_muted");
  assumption->setObjectName(QStringLiteral("whatif_assumption"));
  assumption->setWordWrap(true);
  layout->addWidget(assumption);
}

}  // namespace fondalia::gui
