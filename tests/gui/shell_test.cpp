// The window's shell: title, sidebar, highlight, shared widgets.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>

#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Checks the frame around the screens (title, sidebar, highlighted item, startup notice) and the
// look of the shared widgets. The tests on `GuiTest` work on a whole window and call `settle()`
// after an action, so that pending events are handled before the result is read. The `Widgets`
// tests build single widgets without that window and read their properties, labels or drawn
// pixels. Screens opened from the sidebar or the welcome page are checked through `current_nav()`
// and through what they show.
TEST_F(GuiTest, TitleVersionAndNavigationItemsInOrder) {
  EXPECT_EQ(app->windowTitle(), QStringLiteral("Fondalia v1.1.0"));
  auto* version = app->sidebar()->findChild<QLabel*>(QStringLiteral("SidebarVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(), QStringLiteral("v1.1.0"));
  EXPECT_EQ(app->sidebar()->minimumWidth(), 240);
  EXPECT_EQ(app->sidebar()->maximumWidth(), 240);
  const QStringList expected = {"🏠  Inicio",          "📥  Datos",         "🔍  Revisión",
                                "📊  Análisis",        "📈  Evolución",     "🤖  IA Predictiva",
                                "📅  Registro Diario", "🧺  Cocina",     "💬  Asistente",
                                "💾  Guardar/Cargar",  "ℹ️  Acerca de"};
  // Must hold before the loop: `expected` has 11 entries and is read by a running index, so a
  // twelfth item would read past its end.
  ASSERT_EQ(std::size(NAV_ITEMS), 11u);
  int i = 0;
  for (const NavItem& item : NAV_ITEMS)
    EXPECT_EQ(app->nav_button(QString::fromUtf8(item.key))->text(), expected[i++]);
  // The welcome screen is shown at start.
  EXPECT_EQ(app->current_nav(), QStringLiteral("inicio"));
}

// An update cut short and rolled back at start is told once, over the window, as news.
TEST_F(GuiTest, AStartupNoticeIsShownOnceTheWindowIsUp) {
  // The fixture's window was made without a notice, so it is dropped and another is built with its
  // own options. The new `FakeDialogs` makes the message count start at zero.
  app.reset();
  dialogs = std::make_shared<FakeDialogs>();
  AppOptions options;
  options.dialogs = dialogs;
  options.clock = clock;
  // With the update check off, the startup notice is the one message this window is expected to
  // give.
  options.check_updates = false;
  options.register_dir = register_dir.path();
  options.month_dir = month_dir.path();
  options.startup_notice = QStringLiteral(
      "La última actualización no llegó a terminar; se ha "
      "vuelto a la versión anterior desde la copia de "
      "seguridad.");
  app = std::make_unique<KitchoraApp>(options);
  // The constructor must not open the message itself; it appears once events are processed, in the
  // `settle()` below.
  EXPECT_TRUE(dialogs->messages.empty()) << "not before the window is up";
  settle();
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::information);
  EXPECT_EQ(dialogs->messages[0].text, options.startup_notice);
  // A second round of events would bring out a repeated notice.
  settle();
  EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(GuiTest, HighlightSelectsExactlyOneItem) {
  struct Step {
    const char* key;
    const char* selected;  // null: none selected
  };
  // The steps run on one window, so each also checks that the previous mark was taken away: after
  // "datos", "analisis" must be plain again. "nada" matches no item and has to clear them all.
  const Step steps[] = {{"analisis", "analisis"}, {"datos", "datos"}, {"nada", nullptr}};
  for (const Step& s : steps) {
    app->_highlight_nav(QString::fromUtf8(s.key));
    for (const NavItem& item : NAV_ITEMS) {
      const QString key = QString::fromUtf8(item.key);
      const QPushButton* button = app->nav_button(key);
      // The null test comes first, so a step that selects nothing never gets as far as comparing
      // keys.
      const bool want = s.selected && key == QString::fromUtf8(s.selected);
      EXPECT_EQ(button->property("selected").toBool(), want) << s.key << " " << key.toStdString();
      // The property and the drawn look must agree. The text searched for is the `bg_light` colour
      // directly followed by a `color` rule, not just any use of that colour.
      EXPECT_EQ(button->styleSheet().contains(hex("bg_light") + QStringLiteral("; color")), want);
    }
  }
}

// Each style's face and text colours; a name outside the five does not build (ButtonStyle).
TEST(Widgets, ButtonStyles) {
  struct Case {
    ButtonStyle style;
    const char* name;
    const char* face;
    const char* fg;
  };
  // The gold face is the one with dark text; the other four use white.
  const Case cases[] = {
      {"primary", "primary", "#e94560", "#ffffff"},
      {"secondary", "secondary", "#0f3460", "#ffffff"},
      {"gold", "gold", "#d4a574", "#1a1a2e"},
      {"success", "success", "#2ecc71", "#ffffff"},
      {"danger", "danger", "#e74c3c", "#ffffff"},
  };
  for (const Case& c : cases) {
    StyledButton b(nullptr, QStringLiteral("x"), nullptr, c.style, 150);
    EXPECT_EQ(b.style_name(), QString::fromUtf8(c.name)) << c.name;
    EXPECT_EQ(b.property("style_name").toString(), QString::fromUtf8(c.name)) << c.name;
    EXPECT_EQ(b.property("face").toString(), QString::fromUtf8(c.face)) << c.name;
    EXPECT_EQ(b.property("fg").toString(), QString::fromUtf8(c.fg)) << c.name;
    // The width is the one passed in; the height of 40 comes from the widget itself.
    EXPECT_EQ(b.width(), 150);
    EXPECT_EQ(b.height(), 40);
  }
  // Leaving out the style must give the primary one.
  EXPECT_EQ(StyledButton(nullptr, QStringLiteral("x"), nullptr).style_name(),
            QStringLiteral("primary"));
}

TEST(Widgets, MetricCardJoinsValueAndUnit) {
  // Value and unit are joined without a space. With no colour given the value falls back to
  // `text_white`; the second card passes an empty unit and its own colour, and both must be
  // respected.
  MetricCard with_unit(nullptr, QStringLiteral("Ingresos/mes"), QStringLiteral("1,234"),
                       QStringLiteral("€"));
  EXPECT_EQ(with_unit.value_label()->text(), QStringLiteral("1,234€"));
  EXPECT_EQ(with_unit.value_label()->property("fg").toString(), hex("text_white"));
  MetricCard bare(nullptr, QStringLiteral("PM"), QStringLiteral("1,234"), QString(), hex("accent"));
  EXPECT_EQ(bare.value_label()->text(), QStringLiteral("1,234"));
  EXPECT_EQ(bare.value_label()->property("fg").toString(), hex("accent"));
}

TEST_F(GuiTest, WelcomeButtonsOpenTheDataScreenInTheirMode) {
  click(QStringLiteral("welcome_pdf"));
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
  EXPECT_EQ(on_screen<DataInputScreen>().mode(), QStringLiteral("pdf"));
  // The manual form exists only in manual mode, so in PDF mode the pointer must be null; `form()`
  // is used only after the switch.
  EXPECT_EQ(on_screen<DataInputScreen>().manual_form(), nullptr);
  EXPECT_EQ(named<StyledButton>(QStringLiteral("mode_pdf"))->style_name(),
            QStringLiteral("primary"));
  // Back to the welcome screen first, because the second button is found there.
  app->show_section(QStringLiteral("inicio"));
  settle();
  click(QStringLiteral("welcome_manual"));
  EXPECT_EQ(on_screen<DataInputScreen>().mode(), QStringLiteral("manual"));
  EXPECT_EQ(form().entries().size(), 21u);
  EXPECT_EQ(form().rows().size(), 3u);
  EXPECT_EQ(named<StyledButton>(QStringLiteral("mode_manual"))->style_name(),
            QStringLiteral("primary"));
}

TEST_F(GuiTest, DataFreeScreensHighlightTheirItemWithoutMessages) {
  // Goes through the sidebar buttons with an empty month: these four screens must open and show
  // some text instead of warning that data is missing.
  for (const char* key : {"evolucion", "ia", "registro", "chatbot"}) {
    app->nav_button(QString::fromUtf8(key))->click();
    settle();
    EXPECT_EQ(app->current_nav(), QString::fromUtf8(key));
    EXPECT_FALSE(label_texts().isEmpty()) << key;
  }
  EXPECT_TRUE(dialogs->messages.empty());
}

// The looks kept once in the application's stylesheet draw what the same rules draw when set
// on each widget: buttons and entries made inside a shown window, and a drop-down list with
// its entry and its open list (marked before it is made editable).
TEST(Widgets, SharedLooksDrawAsTheirOwnStylesheets) {
  // Strips the attribute part of a selector, so a rule for `X[styled_combo="true"]` becomes one
  // for plain `X` and applies when set on the widget itself. `rules` is taken by value because
  // `replace()` edits it in place.
  auto own_sheet = [](QString rules, const QString& selector) {
    return rules.replace(selector, QString());
  };
  struct Shot {
    QImage button, entry, combo, list;
  };
  Shot shots[2];
  // Pass 0 draws with the shared stylesheet, pass 1 with the same rules set on each widget.
  // Everything else stays equal, so a differing pixel can only come from the way the style is
  // applied.
  for (int own = 0; own < 2; ++own) {
    QWidget host;
    host.resize(400, 300);
    auto* button = new StyledButton(&host, QStringLiteral("💾 Guardar"), nullptr, "gold", 150);
    auto* entry = new StyledEntry(&host, QStringLiteral("0.00"), 120);
    entry->move(0, 60);
    entry->setText(QStringLiteral("12.5"));
    auto* combo = new QComboBox(&host);
    combo->move(0, 120);
    if (!own) style_combo_box(combo);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("entrante"), QStringLiteral("principal")});
    combo->setFixedSize(110, 38);
    if (own) {
      // An invalid QVariant removes the property, so the shared rules no longer match this button
      // and its own sheet alone decides the look.
      button->setProperty("style_name", QVariant());
      button->setStyleSheet(
          QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; "
                         "border-radius: 8px; padding: 0 10px; }"
                         "QPushButton:hover { background-color: %3; }"
                         "QPushButton:pressed { background-color: %3; }"
                         "QPushButton:focus { border: 2px solid %4; }")
              .arg(hex("gold"), hex("bg_dark"), hex("gold_light"), hex("text_white")));
      entry->setProperty("styled_entry", QVariant());
      entry->setStyleSheet(
          own_sheet(shared_widget_style(), QStringLiteral("[styled_entry=\"true\"]")));
      combo->setStyleSheet(own_sheet(combo_box_style(), QStringLiteral("[styled_combo=\"true\"]")));
    }
    host.show();
    QApplication::processEvents();
    // The list is a window of its own and has to be open, with its events processed, before it can
    // be grabbed through `view()->window()`.
    combo->showPopup();
    QApplication::processEvents();
    shots[own] = {button->grab().toImage(), entry->grab().toImage(), combo->grab().toImage(),
                  combo->view()->window()->grab().toImage()};
    EXPECT_EQ(combo->view()->palette().color(QPalette::Base), qcolor("card_bg")) << own;
    combo->hidePopup();
  }
  // QImage compares size and pixels. One check for each widget tells which of the four looks has
  // drifted.
  EXPECT_EQ(shots[0].button, shots[1].button);
  EXPECT_EQ(shots[0].entry, shots[1].entry);
  EXPECT_EQ(shots[0].combo, shots[1].combo);
  EXPECT_EQ(shots[0].list, shots[1].list);
}

}  // namespace
}  // namespace fondalia::gui::testing
