// The kitchen fed the way an owner feeds it: a quarter of a fishmonger's and a greengrocer's
// invoices (PDFs from three producers and one UBL electronic invoice) and the costing sheets
// of the ten dishes of the menu (tests/data/kitchen), brought in through the Cocina screen's
// import button in an order that is not the documents' own. Then one pending line is
// confirmed and one skipped, and the prices, the recipes' costs, the alerts on the analysis
// screen and the month recosted from the recipes follow.
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

#include "gui/screens/screen_kitchen.hpp"
#include "gui_fixture.hpp"
#include "kitchen/kitchen_store.hpp"

namespace fondalia::gui::testing {
namespace {

using namespace fondalia::kitchen;

// The file dialog answers with several files at once, as the owner picks them.
class PickingDialogs : public FakeDialogs {
 public:
  std::deque<std::optional<QStringList>> picks;
  std::optional<QStringList> open_files(const QString& title,
                                        const QList<FileFilter>& filters) override {
    asks.push_back({title, QString(), filters, QString()});
    if (picks.empty()) return std::nullopt;
    auto p = picks.front();
    picks.pop_front();
    return p;
  }
};

QString kitchen_file(const char* name) {
  return QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/kitchen/") +
         QString::fromUtf8(name);
}

QStringList sheets() {
  const QDir dir(QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/kitchen"));
  QStringList out;
  for (const QString& f : dir.entryList({QStringLiteral("escandallo_*.pdf")}, QDir::Files))
    out << dir.filePath(f);
  return out;
}

class KitchenDocuments : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app.reset();
    picking = std::make_shared<PickingDialogs>();
    dialogs = picking;
    AppOptions options;
    options.dialogs = dialogs;
    options.clock = clock;
    options.check_updates = false;
    options.register_dir = register_dir.path();
    options.month_dir = month_dir.path();
    options.kitchen_db = kitchen_dir.path() + QStringLiteral("/cocina.sqlite");
    app = std::make_unique<KitchoraApp>(options);
    settle();
    // The month's menu, with the costs the owner last wrote by hand.
    DatosRestaurante& d = app->month().datos();
    d.nombre_restaurante = "Taberna La Caleta";
    d.platos = {Plato("Arroz negro", 16.50, 3.20, 140),
                Plato("Calamares a la romana", 12.00, 3.00, 180),
                Plato("Merluza a la gallega", 17.00, 3.40, 90),
                Plato("Pulpo a la gallega", 18.50, 4.50, 110),
                Plato("Gazpacho andaluz", 6.50, 0.70, 150),
                Plato("Tortilla de patatas", 7.50, 0.80, 220),
                Plato("Boquerones en vinagre", 8.00, 1.40, 130),
                Plato("Pisto con huevo", 9.00, 1.10, 70),
                Plato("Lubina a la espalda", 19.50, 6.20, 60),
                Plato("Ensalada de tomate", 7.00, 0.40, 100)};
  }

  KitchenScreen& open_kitchen() {
    app->nav_button(QStringLiteral("cocina"))->click();
    settle();
    return on_screen<KitchenScreen>();
  }

  // Picks `files` in the dialog behind the import button and waits for the reading.
  void import(KitchenScreen& k, const QStringList& files) {
    picking->picks.push_back(files);
    click(QStringLiteral("KitchenImport"));
    ASSERT_TRUE(settle_until([&] { return !k.importing(); }, 120));
  }

  static int row_of(QTableWidget* t, int col, const QString& text) {
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, col) && t->item(r, col)->text() == text) return r;
    return -1;
  }

  static QPushButton* answer(QTableWidget* pending, int row, const QString& label) {
    QWidget* cell = pending->cellWidget(row, 0);
    if (!cell) return nullptr;
    for (QPushButton* b : cell->findChildren<QPushButton*>())
      if (b->text() == label) return b;
    return nullptr;
  }

  std::shared_ptr<PickingDialogs> picking;
};

TEST_F(KitchenDocuments, AQuarterOfPaperworkFlowsIntoPricesRecipesAlertsAndTheMonth) {
#if defined(__SANITIZE_ADDRESS__)
  // Each document is read in a child process forked from the import's worker thread. The
  // address sanitizer's allocator takes no lock around fork(), so a child forked while the
  // window's thread is allocating can wait on that lock for ever; with 26 documents read
  // while the test spins the event loop, this run always met it. Release builds use glibc's
  // allocator, which is safe across fork(), and run this test in full.
  GTEST_SKIP() << "lectura en procesos hijos bajo el sanitizador de direcciones";
#endif
  KitchenScreen& k = open_kitchen();
  // Newest invoices first, the costing sheets in the middle, January last: the prices still
  // follow the documents' own dates.
  QStringList files = {kitchen_file("factura_verduras_2026_03_ubl.xml"),
                       kitchen_file("factura_pescados_2026_03_gr.pdf"),
                       kitchen_file("factura_pescados_2026_02_ch.pdf"),
                       kitchen_file("factura_verduras_2026_02_gr.pdf")};
  files << sheets();
  files << kitchen_file("factura_verduras_2026_01_lo.pdf")
        << kitchen_file("factura_pescados_2026_01_rl.pdf");
  ASSERT_EQ(files.size(), 16);
  import(k, files);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  const ShownMessage& shown = dialogs->messages.back();
  EXPECT_EQ(shown.title, QStringLiteral("Documentos importados"));
  const QString summary = shown.text;
  for (const QString& part :
       {QStringLiteral("16 de 16 documentos importados."),
        QStringLiteral("• factura_pescados_2026_03_gr.pdf: factura de Pescados del Sur, S.L. del "
                       "05/03/2026: 6 precios añadidos, 1 línea por confirmar."),
        QStringLiteral("• factura_verduras_2026_03_ubl.xml: factura de Frutas y Verduras La Vega, "
                       "S.L. del 14/03/2026: 9 precios añadidos, 2 líneas por confirmar."),
        QStringLiteral("• escandallo_01_arroz_negro_rl.pdf: escandallo de Arroz negro: receta "
                       "guardada, 6 precios añadidos."),
        QStringLiteral("10 líneas esperan su decisión en «Líneas de factura por confirmar».")})
    EXPECT_TRUE(summary.contains(part)) << part.toStdString() << "\n---\n" << summary.toStdString();
  EXPECT_EQ(k.import_summary()->text(), summary);

  // Sepia: the December sheet, then January to March, whatever the order of import.
  QTableWidget* ing = k.ingredients();
  const int sepia = row_of(ing, 0, QStringLiteral("Sepia"));
  ASSERT_GE(sepia, 0);
  EXPECT_EQ(ing->item(sepia, 3)->text(), QStringLiteral("11.80€/kg"));
  EXPECT_EQ(ing->item(sepia, 4)->text(), QStringLiteral("▲ +11.3%"));
  EXPECT_EQ(ing->item(sepia, 5)->text(), QStringLiteral("Pescados del Sur, S.L."));
  // Its history chart spans the documents' dates.
  k.show_history(sepia);
  EXPECT_EQ(k.history_title()->text(), QStringLiteral("Historial de precios: Sepia (€/kg)"));
  settle();
  const auto axes = screen()->findChildren<QChartView*>();
  ASSERT_EQ(axes.size(), 1);
  const auto x_axes = axes[0]->chart()->axes(Qt::Horizontal);
  ASSERT_EQ(x_axes.size(), 1);
  const auto* x = static_cast<const QDateTimeAxis*>(x_axes[0]);
  EXPECT_LE(x->min().date(), QDate(2025, 12, 10));
  EXPECT_GE(x->max().date(), QDate(2026, 3, 5));
  EXPECT_GE(x->min().date(), QDate(2025, 11, 1));
  auto store = KitchenStore::open(app->kitchen_db_path().toStdString());
  ASSERT_TRUE(store.ok());
  auto found = (*store)->buscar_ingrediente("sepia");
  ASSERT_TRUE(found.ok() && *found);
  auto history = (*store)->historial((**found).id);
  ASSERT_TRUE(history.ok());
  std::vector<std::string> dates;
  std::vector<double> prices;
  for (const PuntoPrecio& p : *history) {
    dates.push_back(p.fecha);
    prices.push_back(p.precio);
  }
  EXPECT_EQ(dates,
            (std::vector<std::string>{"2025-12-10", "2026-01-03", "2026-02-04", "2026-03-05"}));
  const double want[] = {10.50, 10.50, 10.60, 11.80};
  ASSERT_EQ(prices.size(), 4u);
  for (std::size_t i = 0; i < prices.size(); ++i)
    EXPECT_NEAR(prices[i], want[i], 1e-9) << dates[i];
  // Packs become units of use: a dozen eggs at 3.30 € is 0.275 €/ud, a box of six litres of
  // oil at 52.20 € is 8.70 €/l.
  for (const auto& [name, price] : {std::pair{"huevos camperos", 3.30 / 12},
                                    std::pair{"aceite de oliva virgen extra", 52.20 / 6}}) {
    auto i = (*store)->buscar_ingrediente(name);
    ASSERT_TRUE(i.ok() && *i) << name;
    ASSERT_TRUE((**i).ultimo_precio) << name;
    EXPECT_NEAR(*(**i).ultimo_precio, price, 1e-9) << name;
  }
  EXPECT_EQ(ing->item(row_of(ing, 0, QStringLiteral("Aceite de oliva virgen extra")), 3)->text(),
            QStringLiteral("8.70€/l"));

  // The same invoice again is recognised; a file that is no PDF and a menu are refused
  // with their reasons, and the documents beside them still come in.
  import(k, {kitchen_file("factura_pescados_2026_01_rl.pdf"),
             QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/pdf/no_es_pdf.pdf"),
             QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/pdf/menu_texto.pdf")});
  ASSERT_EQ(dialogs->messages.size(), 2u);
  const QString again = dialogs->messages.back().text;
  EXPECT_TRUE(again.startsWith(QStringLiteral("1 de 3 documentos importados.")))
      << again.toStdString();
  EXPECT_TRUE(again.contains(QStringLiteral(
      "• factura_pescados_2026_01_rl.pdf: factura de Pescados del Sur, S.L. del 03/01/2026, ya "
      "estaba importada (no se cuenta dos veces).")))
      << again.toStdString();
  EXPECT_TRUE(again.contains(QStringLiteral("No se han podido importar:\n• no_es_pdf.pdf: ")))
      << again.toStdString();
  EXPECT_TRUE(again.contains(
      QStringLiteral("• menu_texto.pdf: no es una factura ni un escandallo (es una carta)")))
      << again.toStdString();

  // Pending: the potato in its 5 kg bag looks like the sheets' potato (confirmed, for every
  // invoice that printed it); the returnable box is no ingredient (skipped).
  QTableWidget* pending = k.pending();
  EXPECT_EQ(pending->rowCount(), 10);
  int potato_row = -1, box_row = -1;
  for (int r = 0; r < pending->rowCount(); ++r) {
    const QString line = pending->item(r, 3)->text();
    if (potato_row < 0 && line.contains(QStringLiteral("Patata gallega"))) potato_row = r;
    if (box_row < 0 && line.contains(QStringLiteral("porexpán"))) box_row = r;
  }
  ASSERT_GE(potato_row, 0);
  EXPECT_EQ(pending->item(potato_row, 6)->text(), QStringLiteral("Patata"));
  QPushButton* confirm = answer(pending, potato_row, QStringLiteral("Confirmar"));
  ASSERT_NE(confirm, nullptr);
  confirm->click();
  settle();
  EXPECT_EQ(pending->rowCount(), 7);
  for (int r = 0; r < pending->rowCount(); ++r)
    if (pending->item(r, 3)->text().contains(QStringLiteral("porexpán"))) box_row = r;
  QPushButton* skip = answer(pending, box_row, QStringLiteral("Omitir"));
  ASSERT_NE(skip, nullptr);
  skip->click();
  settle();
  EXPECT_EQ(pending->rowCount(), 4);  // garlic ×3 and the mint wait
  const int patata = row_of(ing, 0, QStringLiteral("Patata"));
  ASSERT_GE(patata, 0);
  EXPECT_EQ(ing->item(patata, 3)->text(), QStringLiteral("0.95€/kg"));  // 4.75 € the 5 kg bag
  EXPECT_EQ(ing->item(patata, 4)->text(), QStringLiteral("▲ +5.6%"));

  // Recipes: cost per portion at today's prices, against the month's selling price.
  k.show_recipe(QStringLiteral("Arroz negro"));
  EXPECT_EQ(k.recipe()->rowCount(), 6);
  EXPECT_EQ(k.cost_line()->text(),
            QStringLiteral("Coste por ración: 3.58€ · Food cost: 21.7% (PVP 16.50€)"));
  k.show_recipe(QStringLiteral("Tortilla de patatas"));
  EXPECT_EQ(k.recipe()->rowCount(), 4);
  EXPECT_EQ(k.dishes()->count(), 10);
  if (std::getenv("FONDALIA_SHOTS")) app->grab().save(QStringLiteral("/tmp/cocina_documentos.png"));

  // "Actualizar costes desde recetas": old and new costs shown, then the month takes them.
  dialogs->confirmations = {true};
  click(QStringLiteral("KitchenUpdateCosts"));
  ASSERT_FALSE(dialogs->questions.empty());
  EXPECT_TRUE(
      dialogs->questions.back().text.contains(QStringLiteral("• Arroz negro: 3.20€ → 3.58€")))
      << dialogs->questions.back().text.toStdString();
  EXPECT_EQ(dialogs->messages.back().title, QStringLiteral("Costes actualizados"));
  const auto& platos = app->month().datos().platos;
  EXPECT_NEAR(platos[0].coste_mp, 14.318 / 4, 1e-9);
  EXPECT_NEAR(platos[5].coste_mp, (1.5 * 0.95 + 10 * 0.275 + 0.3 * 0.80 + 0.25 * 8.70) / 8, 1e-9);

  // The analysis names the rises and the dishes they hit.
  run_analysis();
  settle();
  ASSERT_EQ(app->current_nav(), QStringLiteral("analisis"));
  auto* card = named<QWidget>(QStringLiteral("KitchenAlerts"));
  ASSERT_NE(card, nullptr);
  QStringList alerts;
  for (QLabel* l : card->findChildren<QLabel*>())
    alerts << l->text();
  const QString all = alerts.join(QLatin1Char('\n'));
  for (const char* want :
       {"La sepia ha subido un 11% (Pescados del Sur, S.L., 05/03/2026): el Arroz negro pasa del "
        "20% al 22% de coste; para mantener su margen, PVP 17.69€.",
        "El tomate pera ha subido un 10% (Frutas y Verduras La Vega, S.L., 14/03/2026)",
        "Los huevos camperos han subido un 10%", "El pimiento rojo ha subido un 12%"})
    EXPECT_TRUE(all.contains(QString::fromUtf8(want))) << want << "\n---\n" << all.toStdString();
}

TEST_F(KitchenDocuments, CancellingTheReadingImportsNothing) {
  KitchenScreen& k = open_kitchen();
  // A document that keeps the reader busy for seconds comes first.
  picking->picks.push_back(QStringList{
      QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/pdf/hostile/texto_superpuesto.pdf"),
      kitchen_file("factura_pescados_2026_01_rl.pdf")});
  click(QStringLiteral("KitchenImport"));
  ASSERT_TRUE(k.importing());
  auto* progress = named<QLabel>(QStringLiteral("KitchenImportProgress"));
  EXPECT_EQ(progress->text(), QStringLiteral("⏳ Leyendo 1 de 2: texto_superpuesto.pdf…"));
  EXPECT_FALSE(named<QPushButton>(QStringLiteral("KitchenImport"))->isEnabled());
  click(QStringLiteral("KitchenImportCancel"));
  ASSERT_TRUE(settle_until([&] { return !k.importing(); }, 120));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Lectura cancelada"));
  EXPECT_TRUE(named<QPushButton>(QStringLiteral("KitchenImport"))->isEnabled());
  EXPECT_EQ(k.ingredients()->rowCount(), 0);
  EXPECT_EQ(k.pending()->rowCount(), 0);
}

TEST_F(KitchenDocuments, LeavingTheScreenWhileReadingDropsTheReading) {
  open_kitchen();
  picking->picks.push_back(QStringList{QString::fromUtf8(FONDALIA_TEST_DATA) +
                                       QStringLiteral("/pdf/hostile/texto_superpuesto.pdf")});
  click(QStringLiteral("KitchenImport"));
  app->show_section(QStringLiteral("inicio"));
  settle();
  EXPECT_TRUE(dialogs->messages.empty());
  auto store = KitchenStore::open(app->kitchen_db_path().toStdString());
  ASSERT_TRUE(store.ok());
  auto list = (*store)->ingredientes();
  ASSERT_TRUE(list.ok());
  EXPECT_TRUE(list->empty());
}

}  // namespace
}  // namespace fondalia::gui::testing
