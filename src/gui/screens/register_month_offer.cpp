#include "gui/screens/register_month_offer.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "core/register/register_month.hpp"
#include "core/text/format.hpp"
#include "gui/screens/month_selector.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

RegisterMonthOffer::RegisterMonthOffer(const DailyRegister& registro, const TodayFn& today,
                                       std::function<void(long long)> fill_covers)
    : registro_(registro), fill_covers_(std::move(fill_covers)) {
  setObjectName(QStringLiteral("RegisterOffer"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 4, 0, 4);
  v->setSpacing(4);
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->addWidget(
      make_label(QStringLiteral("📅 Mes de los datos:"), AppStyles::FONT_BODY, "text_light"));
  selector_ = new MonthSelector(today);
  selector_->setObjectName(QStringLiteral("data_month"));
  row->addWidget(selector_);
  button_ = new StyledButton(
      nullptr, QString(), [this] { use(); }, "secondary", 180);
  button_->setObjectName(QStringLiteral("use_register"));
  button_->setMinimumWidth(180);
  button_->setMaximumWidth(QWIDGETSIZE_MAX);
  row->addWidget(button_);
  row->addStretch(1);
  v->addLayout(row);
  note_ = wrapped_label(QString(), AppStyles::FONT_SMALL, "text_muted");
  note_->setObjectName(QStringLiteral("register_note"));
  v->addWidget(note_);
  connect(selector_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
  refresh();
}

void RegisterMonthOffer::refresh() {
  const std::optional<MesDelRegistro> m = mes_del_registro(registro_.registros(), selector_->mes());
  button_->setVisible(m.has_value());
  if (m) button_->setText(qs(oferta_del_registro(*m)));
  note_->setText(m ? QString()
                   : QStringLiteral("El registro diario no tiene días de %1.")
                         .arg(qs(nombre_del_mes(selector_->mes()))));
  note_->setVisible(!m);
}

void RegisterMonthOffer::use() {
  const std::optional<MesDelRegistro> m = mes_del_registro(registro_.registros(), selector_->mes());
  if (!m) return;
  fill_covers_(std::llround(m->clientes.valor()));
  // The month's revenue is the menu's (price × units sold): the register's figure is given
  // for the owner to compare, not written anywhere.
  note_->setText(QStringLiteral("Clientes de %1 tomados del registro diario (%2 días). Los "
                                "ingresos del análisis salen de la carta (precio × unidades "
                                "vendidas); el registro suma %3€.")
                     .arg(qs(nombre_del_mes(m->mes)))
                     .arg(m->dias)
                     .arg(qs(fmt_fixed(m->ingresos.valor(), 0, true))));
  note_->setVisible(true);
}

}  // namespace fondalia::gui
