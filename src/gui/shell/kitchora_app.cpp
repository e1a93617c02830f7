/*
 * Builds the main window and swaps the screens inside it. The constructor sets up the services
 * first, then the sidebar and main area, then the welcome screen. A sidebar click runs the _show_
 * method wired to its key; _clear_main() empties the main area, _highlight_nav() restyles the
 * buttons and place() puts the new screen in. screen_ and current_scroll_ follow what is on show,
 * and both are reset before the old widgets are detached.
 */
#include "gui/shell/kitchora_app.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/model/config.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"

#include "gui/shell/update_banner.hpp"
#include "gui/widgets/wheel_guard.hpp"

namespace fondalia::gui {

namespace {

// Passes the length explicitly, since a string_view need not end in a null character.
QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Selection is part of the style text itself, so a button changes its look only when this is
// applied again. A selected item has the same colour under the pointer, so hovering does not make
// it look unselected.
QString nav_style(bool selected) {
  return QStringLiteral(
             "QPushButton { background-color: %1; color: %2; border: none; "
             "border-radius: 8px; text-align: left; padding-left: 14px; }"
             "QPushButton:hover { background-color: %3; }")
      .arg(selected ? hex("bg_light") : QStringLiteral("transparent"),
           selected ? hex("text_white") : hex("text_light"),
           selected ? hex("bg_light") : hex("sidebar_hover"));
}

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setStyleSheet(
      QStringLiteral("background-color: %1; border: none;").arg(hex("card_border")));
  return line;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// engine_ takes clock_, and month_ takes clock_ and engine_, so those declarations must stay in
// that order. The dialogs, clock and console are moved out of options: from here on read the
// members instead.
KitchoraApp::KitchoraApp(AppOptions options)
    : dialogs_(std::move(options.dialogs)),
      clock_(std::move(options.clock)),
      console_(std::move(options.console)),
      engine_(clock_),
      month_(clock_, &engine_) {
  // The default dialogs need this window as their parent, so they can only be made here.
  if (!dialogs_) dialogs_ = std::make_shared<QtDialogService>(this);
  guard_mouse_wheel(this);
  kitchen_db_path_ =
      options.kitchen_db.isEmpty() ? qs(kitchen::KitchenStore::default_path()) : options.kitchen_db;

  setWindowTitle(QStringLiteral("%1 v%2").arg(qs(APP_NAME), qs(APP_VERSION)));
  resize(1280, 800);
  setMinimumSize(1100, 700);
  setStyleSheet(QStringLiteral("QMainWindow { background-color: %1; }").arg(hex("bg_dark")));

  {
    DailyRegisterOptions register_options;
    register_options.data_dir = options.register_dir.isEmpty() ? DailyRegister::default_data_dir()
                                                               : options.register_dir.toStdString();
    register_options.clock = clock_;
    // A register that cannot be opened does not stop the window: daily_register_ stays null and
    // the reason is kept in daily_register_error.
    Outcome<std::unique_ptr<DailyRegister>> opened =
        DailyRegister::open(std::move(register_options));
    if (opened) {
      daily_register_ = std::move(opened).value();
    } else {
      daily_register_error = qs(opened.detail());
    }
  }
  open_month_archive(options);

  // The order matters: build_layout() picks the picture or the text title by looking at
  // logo_image, and the welcome screen needs the main area that build_layout() creates.
  load_logo();
  setWindowIcon(QIcon(QStringLiteral(":/assets/icon.ico")));
  build_layout();
  _show_welcome();
  if (!options.startup_notice.isEmpty()) {
    // Shown once the window is up, so the owner sees it over the program it concerns.
    QTimer::singleShot(0, this, [this, text = options.startup_notice] {
      dialogs_->message(MessageKind::information, QStringLiteral("Actualización"), text);
    });
  }
  if (options.check_updates) {
    // The reply is handled after the constructor has returned, so the handler captures only the
    // window and reads main_area_ and console_ at that moment. The banner gets a button factory,
    // which gives it the program's own gold buttons.
    check_for_updates_later(this, [this](const Json& reply) {
      BannerEnvironment env;
      env.console = console_;
      show_update_banner(
          main_area_, reply,
          [](QWidget* parent, const QString& text, std::function<void()> command) {
            return new StyledButton(parent, text, std::move(command), "gold", 100);
          },
          std::move(env));
    });
  }
}

QDate KitchoraApp::today() const {
  return qt_date(clock_.today());
}

KitchoraApp::~KitchoraApp() {
  // Screens refer to the window's objects: take them down before those go.
  _clear_main();
}

void KitchoraApp::load_logo() {
  const QImage image(QStringLiteral(":/assets/logo.png"));
  if (image.isNull()) return;  // the sidebar then shows the program's name instead
  QPixmap pixmap = QPixmap::fromImage(image);
  // Shown at 180 × 60; a larger picture is kept whole for sharp high-density screens.
  const qreal ratio = std::max<qreal>(1.0, static_cast<qreal>(pixmap.width()) / 180.0);
  // The ratio makes the logical width 180: a picture 720 pixels wide gets 720 / 180 = 4 and is
  // laid out at 180. One 120 pixels wide would get 0.67, is held at 1 and keeps its own size.
  pixmap.setDevicePixelRatio(ratio);
  logo_image = pixmap;
}

void KitchoraApp::build_layout() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Central"));
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  sidebar_ = new QFrame(central);
  sidebar_->setObjectName(QStringLiteral("Sidebar"));
  sidebar_->setFixedWidth(240);
  sidebar_->setAttribute(Qt::WA_StyledBackground, true);
  // Naming the object in the selector keeps the rule off the widgets inside, which would otherwise
  // inherit it.
  sidebar_->setStyleSheet(QStringLiteral("QFrame#Sidebar { background-color: %1; border: none; }")
                              .arg(hex("sidebar_bg")));
  auto* side = new QVBoxLayout(sidebar_);
  side->setContentsMargins(0, 0, 0, 0);
  side->setSpacing(0);

  if (logo_image) {
    auto* logo = new QLabel(sidebar_);
    logo->setObjectName(QStringLiteral("SidebarLogo"));
    logo->setPixmap(*logo_image);
    logo->setAlignment(Qt::AlignCenter);
    logo->setContentsMargins(0, 20, 0, 5);
    side->addWidget(logo);
  } else {
    auto* title = make_label(QStringLiteral("🍽️ %1").arg(qs(APP_NAME)),
                             FontStyle{"Segoe UI", 20, true}, "gold", sidebar_);
    title->setObjectName(QStringLiteral("SidebarTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setContentsMargins(0, 20, 0, 2);
    side->addWidget(title);
  }
  auto* version = make_label(QStringLiteral("v%1").arg(qs(APP_VERSION)), AppStyles::FONT_TINY,
                             "text_muted", sidebar_);
  version->setObjectName(QStringLiteral("SidebarVersion"));
  version->setAlignment(Qt::AlignCenter);
  version->setContentsMargins(0, 0, 0, 10);
  side->addWidget(version);

  auto add_separator = [&] {
    auto* wrap = new QHBoxLayout();
    wrap->setContentsMargins(20, 6, 20, 6);
    wrap->addWidget(separator(sidebar_));
    side->addLayout(wrap);
  };
  add_separator();

  auto* nav = new QVBoxLayout();
  nav->setContentsMargins(15, 6, 15, 0);
  nav->setSpacing(2);
  for (const NavItem& item : NAV_ITEMS) {
    const QString key = QString::fromUtf8(item.key);
    auto* button = new QPushButton(QString::fromUtf8(item.label), sidebar_);
    button->setObjectName(QStringLiteral("nav_") + key);
    button->setFlat(true);
    button->setFixedSize(200, 42);
    button->setFont(make_font("Segoe UI", 13));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(nav_style(false));
    button->setProperty("selected", false);
    // The sidebar's 240 less two margins of 15 leaves 210, so a button of 200 sits centred with 5
    // px on each side.
    nav->addWidget(button, 0, Qt::AlignHCenter);
    nav_buttons_[key] = button;
  }
  side->addLayout(nav);
  // Takes up the spare height, which holds the contact lines at the bottom.
  side->addStretch(1);
  add_separator();
  auto* contact = make_label(QStringLiteral("📧 %1\n📱 %2").arg(qs(CONTACT_EMAIL), qs(CONTACT_PHONE)),
                             AppStyles::FONT_TINY, "text_muted", sidebar_);
  contact->setObjectName(QStringLiteral("SidebarContact"));
  contact->setAlignment(Qt::AlignCenter);
  contact->setContentsMargins(0, 5, 0, 10);
  side->addWidget(contact);

  main_area_ = new QFrame(central);
  main_area_->setObjectName(QStringLiteral("MainArea"));
  main_area_->setAttribute(Qt::WA_StyledBackground, true);
  main_area_->setStyleSheet(
      QStringLiteral("QFrame#MainArea { background-color: %1; border: none; }")
          .arg(hex("bg_dark")));
  main_layout_ = new QVBoxLayout(main_area_);
  main_layout_->setContentsMargins(0, 0, 0, 0);
  main_layout_->setSpacing(0);

  row->addWidget(sidebar_);
  // With the sidebar fixed, all extra width goes here: 1040 px in a window of 1280, 860 at the
  // minimum of 1100.
  row->addWidget(main_area_, 1);
  setCentralWidget(central);

  // Navigation is wired after every button exists.
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"inicio", [this] { _show_welcome(); }},
      {"datos", [this] { _show_data_input(QStringLiteral("manual")); }},
      {"revision", [this] { _show_review(); }},
      {"analisis", [this] { _show_analysis(); }},
      {"evolucion", [this] { _show_evolution(); }},
      {"ia", [this] { _show_predictions(); }},
      {"registro", [this] { _show_register(); }},
      {"cocina", [this] { _show_kitchen(); }},
      {"chatbot", [this] { _show_chatbot(); }},
      {"guardar", [this] { _show_save_load(); }},
      {"acerca", [this] { _show_about(); }},
  };
  // Keys here must match NAV_ITEMS: at() throws for a key without a button, while an item without
  // an action would get a button that does nothing.
  for (const auto& [key, action] : actions)
    connect(nav_buttons_.at(QString::fromUtf8(key)), &QPushButton::clicked, this, action);
}

void KitchoraApp::show_section(const QString& key, const QString& mode) {
  // The button always opens the manual mode, so this section is called directly to let mode
  // through. The others go through their button's click and ignore mode; an unknown key does
  // nothing.
  if (key == QLatin1String("datos")) {
    _show_data_input(mode.isEmpty() ? QStringLiteral("manual") : mode);
    return;
  }
  if (auto it = nav_buttons_.find(key); it != nav_buttons_.end()) it->second->click();
}

void KitchoraApp::_clear_main() {
  // The screen may be torn down from one of its own buttons' handlers: detach it at once
  // (so nothing finds it any more) and let the event loop delete it.
  screen_ = nullptr;
  current_scroll_ = nullptr;
  if (!main_area_) return;
  // Direct children are enough, since what they hold goes with them: for a scrolling screen the
  // child is the holder around it. main_layout_ is not a widget, so it stays for the next screen.
  // The list is a copy, which allows reparenting inside the loop.
  const auto children = main_area_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    // Hidden before it loses its parent, because a widget without one is a window of its own.
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
}

void KitchoraApp::_highlight_nav(const QString& key) {
  current_nav_ = nav_buttons_.count(key) ? key : QString();
  // Restyles the whole set instead of tracking the previous item, so exactly the matching button,
  // if there is one, ends up selected.
  for (auto& [k, button] : nav_buttons_) {
    const bool selected = k == key;
    button->setProperty("selected", selected);
    button->setStyleSheet(nav_style(selected));
  }
}

// The main area must have been cleared before: addWidget() appends, so a screen still there would
// share the height with the new one.
void KitchoraApp::place(Screen* screen) {
  screen_ = screen;
  if (screen->frame() == Screen::Frame::plain) {
    screen->setParent(main_area_);
    main_layout_->addWidget(screen);
    current_scroll_ = nullptr;
  } else {
    // A 20 px margin around a vertically scrolling area that holds the screen.
    auto* holder = new QWidget(main_area_);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    auto* scroll = new QScrollArea(holder);
    scroll->setObjectName(QStringLiteral("ScreenScroll"));
    // Lets the screen follow the width of the view; without it the screen would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area becomes the screen's parent here, so deleting the holder deletes the screen
    // too.
    scroll->setWidget(screen);
    layout->addWidget(scroll);
    main_layout_->addWidget(holder);
    current_scroll_ = scroll;
  }
  // Called last, when the screen has its parent and both screen_ and current_scroll_ already
  // describe it.
  screen->on_shown();
}

QWidget* KitchoraApp::current_screen() const {
  // screen_ is a QPointer, so this gives null, not a dangling pointer, once the screen has been
  // deleted.
  return screen_.data();
}

}  // namespace fondalia::gui
