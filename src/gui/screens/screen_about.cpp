// About screen: name, version, credits, contact and the technology behind the program.
#include "gui/screens/screen_about.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "core/model/config.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

// Everything is built here once and no widget is kept in a member, so a changed constant or logo
// only shows on a newly built screen. Widgets are made without a parent; adding them to a layout
// hands them to the widget that owns the layout, which then deletes them.
AboutScreen::AboutScreen(const std::optional<QPixmap>& logo_image) : Screen(Frame::plain) {
  QVBoxLayout* v = column();

  // Without a picture the page simply starts with the name. The optional may only be dereferenced
  // inside this test.
  if (logo_image) {
    auto* logo = new QLabel();
    logo->setObjectName(QStringLiteral("AboutLogo"));
    logo->setPixmap(*logo_image);
    logo->setContentsMargins(0, 20, 0, 10);
    v->addWidget(logo, 0, Qt::AlignLeft);
  }
  auto* name = make_label(qs(APP_NAME), FontStyle{"Segoe UI", 32, true}, "gold");
  name->setObjectName(QStringLiteral("AboutName"));
  v->addWidget(name);
  auto* subtitle = make_label(qs(APP_SUBTITLE), AppStyles::FONT_SUBTITLE, "text_light");
  subtitle->setContentsMargins(0, 0, 0, 20);
  v->addWidget(subtitle);
  // Both values go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
  // inside the first value is not taken for a placeholder.
  v->addWidget(make_label(QStringLiteral("Versión %1 — %2").arg(qs(APP_VERSION), qs(YEAR)),
                          AppStyles::FONT_BODY, "text_muted"));

  auto* creators = new Card(nullptr, QStringLiteral("👥 Creadores"));
  const FontStyle person{"Segoe UI", 15, true};
  creators->body()->addWidget(
      make_label(QStringLiteral("👨💻 %1").arg(qs(AUTHOR_1)), person, "text_white"));
  creators->body()->addWidget(make_label(QStringLiteral("    %1").arg(qs(AUTHOR_1_TITLE)),
                                         AppStyles::FONT_BODY, "text_light"));
  // The empty label serves as a blank line between the two people.
  creators->body()->addWidget(make_label(QString(), AppStyles::FONT_BODY, "text_light"));
  creators->body()->addWidget(
      make_label(QStringLiteral("👩🍳 %1").arg(qs(AUTHOR_2)), person, "text_white"));
  creators->body()->addWidget(make_label(QStringLiteral("    %1").arg(qs(AUTHOR_2_TITLE)),
                                         AppStyles::FONT_BODY, "text_light"));
  v->addWidget(creators);

  auto* contact = new Card(nullptr, QStringLiteral("📞 Contacto"));
  contact->body()->addWidget(
      make_label(QStringLiteral("📧 %1\n📱 %2").arg(qs(CONTACT_EMAIL), qs(CONTACT_PHONE)),
                 FontStyle{"Segoe UI", 14, false}, "text_light"));
  v->addWidget(contact);

  auto* tech = new Card(nullptr, QStringLiteral("⚙️ Tecnología"));
  tech->body()->addWidget(make_label(
      QStringLiteral("Aplicación de escritorio en C++20 y Qt 6, con gráficos Qt Charts.\n"
                     "Análisis financiero, ingeniería de menú y modelos predictivos locales, "
                     "sin enviar tus datos a ningún servidor."),
      AppStyles::FONT_BODY, "text_light"));
  v->addWidget(tech);
  // The stretch takes the leftover height, so the cards stay together at the top of a tall window.
  v->addStretch(1);
}

}  // namespace fondalia::gui
