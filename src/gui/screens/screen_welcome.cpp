// Welcome screen: greeting, the two ways in, and what the application analyses.
#include "gui/screens/screen_welcome.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/model/config.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

// Builds one of the two entry cards: a text with its button below. The card has no parent yet, and
// the layout it is added to gives it one. `button_name` becomes the button's object name, by which
// it can be found among the screen's widgets.
Card* entry_card(const QString& title, const QString& text, const QString& button_text,
                 std::function<void()> action, const QString& button_name) {
  auto* card = new Card(nullptr, title);
  auto* label = make_label(text, AppStyles::FONT_BODY, "text_light");
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  card->body()->addWidget(label);
  card->body()->addSpacing(8);
  auto* button = new StyledButton(nullptr, button_text, std::move(action), "primary", 160);
  button->setObjectName(button_name);
  // The left alignment keeps the button at its own width; without it the layout would be free to
  // stretch it across the card.
  card->body()->addWidget(button, 0, Qt::AlignLeft);
  card->body()->addSpacing(4);
  return card;
}

}  // namespace

// Each button action captures its own copy of `nav`, because the clicks come after the constructor
// has returned and the reference may no longer be valid. Both cards lead to the same data screen
// and differ in the key they pass, "pdf" or "manual".
WelcomeScreen::WelcomeScreen(const Navigation& nav) : Screen(Frame::scrolling) {
  QVBoxLayout* v = column();

  v->addWidget(make_label(QStringLiteral("Bienvenido a %1").arg(qs(APP_NAME)),
                          AppStyles::FONT_TITLE, "text_white"));
  auto* subtitle = make_label(qs(APP_SUBTITLE), AppStyles::FONT_SUBTITLE, "text_light");
  subtitle->setContentsMargins(0, 4, 0, 10);
  v->addWidget(subtitle);

  auto* options = new QHBoxLayout();
  options->setSpacing(10);
  // Both cards are added with a stretch of 1, so they share spare width evenly, however different
  // their texts are.
  options->addWidget(
      entry_card(
          QStringLiteral("📄 Opción A: Subir Documentos"),
          QStringLiteral("Sube menús, facturas o resúmenes\n"
                         "de TPV en PDF y la IA extraerá\n"
                         "todos los datos automáticamente."),
          QStringLiteral("Subir PDFs →"), [nav] { nav.data_input(QStringLiteral("pdf")); },
          QStringLiteral("welcome_pdf")),
      1);
  options->addWidget(
      entry_card(
          QStringLiteral("✏️ Opción B: Rellenar Plantilla"),
          QStringLiteral("Introduce los datos manualmente\n"
                         "en un formulario guiado.\n"
                         "Ideal si no tienes TPV."),
          QStringLiteral("Rellenar datos →"), [nav] { nav.data_input(QStringLiteral("manual")); },
          QStringLiteral("welcome_manual")),
      1);
  v->addLayout(options);

  // A quieter third way in, for a first look without one's own figures.
  auto* demo_row = new QHBoxLayout();
  auto* demo = new StyledButton(
      nullptr, QStringLiteral("🍽️ Probar con un restaurante de ejemplo"),
      [nav] { nav.load_demo(); }, "secondary", 340);
  demo->setObjectName(QStringLiteral("welcome_demo"));
  demo_row->addWidget(demo);
  // Takes up the rest of the row, which keeps the example button at the left.
  demo_row->addStretch(1);
  v->addLayout(demo_row);

  auto* features = new Card(nullptr, QStringLiteral("📊 ¿Qué analiza %1?").arg(qs(APP_NAME)));
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(20);
  // The distance between lines comes from the labels' own margins instead: 3 pixels below one and
  // 3 above the next make 6.
  grid->setVerticalSpacing(0);
  const char* left[] = {
      "Estructura de costes (fijos, variables, directos, indirectos)",
      "Cálculo de márgenes y precios de venta",
      "Menu Engineering (Estrella, Vaca, Puzzle, Perro)",
      "Punto muerto / Umbral de rentabilidad",
      "Análisis operativo a corto plazo",
  };
  const char* right[] = {
      "Análisis de demanda a medio plazo",
      "Proyección financiera a largo plazo",
      "Simulaciones What-If (precios, costes, clientes)",
      "IA Predictiva real (4 modelos Machine Learning)",
      "Registro diario con aprendizaje automático",
      "Chatbot que explica cada cálculo paso a paso",
      "Benchmarking vs sector + Health Score",
      "Exportación PDF/Excel profesional",
      "Actualizaciones remotas automáticas",
  };
  // The arrays arrive as bare pointers, which carry no length, so the count has to be passed
  // along. A count larger than its array would read past the end.
  auto add_column = [&](const char* const* lines, int count, int column) {
    for (int i = 0; i < count; ++i) {
      auto* l =
          make_label(QStringLiteral("✅ %1").arg(qs(lines[i])), AppStyles::FONT_BODY, "text_light");
      l->setContentsMargins(0, 3, 0, 3);
      // The index is the grid row, so line i of one list sits beside line i of the other. The top
      // alignment keeps both level when one of them is taller.
      grid->addWidget(l, i, column, Qt::AlignLeft | Qt::AlignTop);
    }
  };
  // The counts must follow the arrays above: a line added there without raising its number here
  // would not be shown. With 5 and 9 lines, rows 5 to 8 are filled on the right side alone.
  add_column(left, 5, 0);
  add_column(right, 9, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  features->body()->addLayout(grid);
  features->body()->addSpacing(6);
  v->addWidget(features);
  // Collects spare height at the bottom, so the cards stay together at the top on a tall window.
  v->addStretch(1);
}

}  // namespace fondalia::gui
