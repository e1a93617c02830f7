// Document import screen: the file list, the complementary form (filled with the month's
// values) and its silent stop, the one summary of a batch and the month brought up to date
// with the documents.
#include "gui/pdf_import_panel.hpp"
#include "gui/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

QString pdf(const char* name) {
  return QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/pdf/") + QString::fromUtf8(name);
}

class PdfImportTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app->_show_data_input(QStringLiteral("pdf"));
    settle();
  }
  void add(std::initializer_list<const char*> names) {
    for (const char* n : names)
      dialogs->answers.push_back(pdf(n));
    for (std::size_t i = 0; i < names.size(); ++i)
      click(QStringLiteral("pdf_add"));
  }
  PdfImportPanel& panel() const { return *on_screen<DataInputScreen>().pdf_import(); }
  void fill(const QString& key, const QString& text) {
    const auto& entries = panel().extra_entries();
    auto it = entries.find(key);
    ASSERT_NE(it, entries.end()) << key.toStdString();
    it->second->setText(text);
  }
  QStringList file_lines() const {
    QStringList out;
    for (QLabel* l : screen()->findChildren<QLabel*>(QStringLiteral("pdf_file_line")))
      out << l->text();
    return out;
  }
};

TEST_F(PdfImportTest, FilesAreListedInOrderAndCleared) {
  EXPECT_EQ(named<QLabel>(QStringLiteral("pdf_progress"))->isVisible(), false);
  dialogs->answers.push_back(std::nullopt);  // cancelled: nothing added
  click(QStringLiteral("pdf_add"));
  add({"menu_texto.pdf", "factura.pdf", "menu_texto.pdf"});
  ASSERT_FALSE(dialogs->asks.empty());
  EXPECT_EQ(dialogs->asks[0].title, QStringLiteral("Seleccionar PDFs"));
  ASSERT_EQ(dialogs->asks[0].filters.size(), 2);
  EXPECT_EQ(dialogs->asks[0].filters[0].pattern, QStringLiteral("*.pdf"));
  EXPECT_EQ(file_lines(),
            (QStringList{QStringLiteral("📄 menu_texto.pdf"), QStringLiteral("📄 factura.pdf"),
                         QStringLiteral("📄 menu_texto.pdf")}));
  EXPECT_EQ(panel().files().size(), 3);
  click(QStringLiteral("pdf_clear"));
  EXPECT_TRUE(file_lines().isEmpty());
  EXPECT_TRUE(panel().files().isEmpty());

  click(QStringLiteral("pdf_extract"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin archivos"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("No has subido ningún PDF."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
}

TEST_F(PdfImportTest, FormStartsWithTheMonthsValues) {
  // A month already typed: importing keeps its general data.
  app->datos.nombre_restaurante = "Casa Lucía";
  app->datos.asientos = 80;
  app->datos.alquiler = 1999.5;
  app->datos.salarios_fijos = 12000;
  app->_show_data_input(QStringLiteral("pdf"));
  settle();
  EXPECT_EQ(panel().extra_entries().at(QStringLiteral("nombre"))->text(),
            QStringLiteral("Casa Lucía"));
  EXPECT_EQ(panel().extra_entries().at(QStringLiteral("alquiler"))->text(),
            QStringLiteral("1999.5"));
  add({"escandallo.pdf"});
  click(QStringLiteral("pdf_extract"));
  EXPECT_EQ(app->datos.nombre_restaurante, "Casa Lucía");
  EXPECT_EQ(app->datos.asientos, 80);
  EXPECT_EQ(app->datos.alquiler, 1999.5);
  EXPECT_EQ(app->datos.salarios_fijos, 12000.0);
}

TEST_F(PdfImportTest, EmptyFormGivesTheDefaults) {
  for (const char* key : {"nombre", "tipo", "asientos", "dias_mes", "servicios_dia", "alquiler"})
    fill(QString::fromUtf8(key), QString());
  add({"escandallo.pdf"});
  click(QStringLiteral("pdf_extract"));
  EXPECT_EQ(app->datos.nombre_restaurante, "Mi Restaurante");
  EXPECT_EQ(app->datos.tipo_restaurante, "tradicional");
  EXPECT_EQ(app->datos.asientos, 0);
  EXPECT_EQ(app->datos.dias_apertura_mes, 26);
  EXPECT_EQ(app->datos.servicios_por_dia, 2);
  EXPECT_EQ(app->datos.clientes_mes, 0);
  EXPECT_EQ(app->datos.alquiler, 0.0);
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
}

TEST_F(PdfImportTest, FirstUnreadableNumberStopsTheWritingSilently) {
  struct Case {
    const char* key;
    const char* typed;
  };
  // Each case: everything before `key` is written, `key` and the rest keep their values.
  for (const Case c : {Case{"alquiler", "1500,50"}, Case{"asientos", "12.5"},
                       Case{"seguros", "abc"}, Case{"clientes_mes", "1e3"}}) {
    make_app(QString::fromUtf8(FONDALIA_SOURCE_ROOT));
    app->datos.asientos = 7;
    app->datos.clientes_mes = 7;
    app->datos.alquiler = 7;
    app->datos.salarios_fijos = 7;
    app->datos.seguros = 7;
    app->datos.amortizaciones = 7;
    app->_show_data_input(QStringLiteral("pdf"));
    settle();
    fill(QStringLiteral("nombre"), QStringLiteral("Casa Pepa"));
    fill(QStringLiteral("asientos"), QStringLiteral(" 40 "));
    fill(QStringLiteral("dias_mes"), QStringLiteral("0"));
    fill(QStringLiteral("servicios_dia"), QStringLiteral("+1"));
    fill(QStringLiteral("clientes_mes"), QStringLiteral("1200"));
    fill(QStringLiteral("alquiler"), QStringLiteral("1500.50"));
    fill(QStringLiteral("salarios"), QStringLiteral("9000"));
    fill(QStringLiteral("seguros"), QStringLiteral("120"));
    fill(QStringLiteral("amortizaciones"), QStringLiteral("300"));
    fill(QString::fromUtf8(c.key), QString::fromUtf8(c.typed));
    add({"escandallo.pdf"});
    click(QStringLiteral("pdf_extract"));
    const std::string key = c.key;
    const bool seats = key != "asientos";
    const bool covers = seats && key != "clientes_mes";
    const bool rent = covers && key != "alquiler";
    const bool insurance = rent && key != "seguros";
    EXPECT_EQ(app->datos.nombre_restaurante, "Casa Pepa") << key;
    EXPECT_EQ(app->datos.asientos, seats ? 40 : 7) << key;
    EXPECT_EQ(app->datos.dias_apertura_mes, seats ? 0 : 26) << key;
    EXPECT_EQ(app->datos.clientes_mes, covers ? 1200 : 7) << key;
    EXPECT_EQ(app->datos.alquiler, rent ? 1500.5 : 7) << key;
    EXPECT_EQ(app->datos.salarios_fijos, rent ? 9000 : 7) << key;
    EXPECT_EQ(app->datos.seguros, insurance ? 120 : 7) << key;
    EXPECT_EQ(app->datos.amortizaciones, insurance ? 300 : 7) << key;
    // Only the summary: the stop itself says nothing.
    ASSERT_EQ(dialogs->messages.size(), 1u) << key;
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Extracción completada"));
  }
}

TEST_F(PdfImportTest, BrokenSecondFileIsReportedAndTheOthersImported) {
  add({"menu_texto.pdf", "no_es_pdf.pdf", "factura.pdf"});
  click(QStringLiteral("pdf_extract"));
  // One summary for the batch; the file that could not be read is named in it.
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(dialogs->messages[0].text.contains(
      QStringLiteral("\n\nNo se han podido leer:\n• no_es_pdf.pdf: ")))
      << dialogs->messages[0].text.toStdString();

  const Json& x = app->extracted_data;
  ASSERT_EQ(x.size(), 3u);
  const std::size_t dishes = x.at("platos").size();
  EXPECT_GT(dishes, 0u);
  EXPECT_EQ(x.at("facturas").size(), 1u);
  EXPECT_EQ(x.at("tpv").size(), 0u);
  EXPECT_EQ(x.at("facturas")[0].at("tipo_documento"), "factura");

  const ShownMessage& summary = dialogs->messages[0];
  EXPECT_EQ(summary.kind, MessageKind::information);
  EXPECT_EQ(summary.title, QStringLiteral("Extracción completada"));
  EXPECT_TRUE(summary.text.startsWith(
      QStringLiteral("Se han extraído:\n• %1 platos\n• 1 factura\n• 0 resúmenes TPV\n\n")
          .arg(dishes)))
      << summary.text.toStdString();
  EXPECT_TRUE(summary.text.endsWith(QStringLiteral("\n\nRevisa los datos antes de continuar.")));
  EXPECT_TRUE(summary.text.contains(QStringLiteral("• 1 factura sumada a las compras (")));
  EXPECT_TRUE(summary.text.contains(QStringLiteral("se guardan sin IVA")));

  // The month now holds the imported menu, shown by the review.
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  ASSERT_EQ(app->datos.platos.size(), dishes);
  EXPECT_EQ(app->datos.platos[0].nombre, x.at("platos")[0].at("nombre").get<std::string>());
  EXPECT_GT(app->datos.compras_periodo, 0.0);
  EXPECT_NE(label_with_text(QStringLiteral("🍽️ Carta (%1 platos)").arg(dishes)), nullptr);
}

TEST_F(PdfImportTest, SameMenuTwiceGivesEveryDishTwiceAndOtherKindsCountNowhere) {
  add({"menu_texto.pdf", "menu_texto.pdf", "escandallo.pdf"});
  click(QStringLiteral("pdf_extract"));
  const Json& platos = app->extracted_data.at("platos");
  ASSERT_FALSE(platos.empty());
  ASSERT_EQ(platos.size() % 2, 0u);
  const std::size_t half = platos.size() / 2;
  EXPECT_EQ(platos[0], platos[half]);
  EXPECT_EQ(app->extracted_data.at("facturas").size(), 0u);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  // The month keeps one of each dish.
  EXPECT_EQ(app->datos.platos.size(), half);
}

}  // namespace
}  // namespace fondalia::gui::testing
