// The manual form: reading typed numbers, the save rules and the prefill.
#include <QComboBox>
#include <cmath>

#include "gui/input_parsing.hpp"
#include "gui/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

class DataEntryTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app->_show_data_input(QStringLiteral("manual"));
    settle();
  }
};

TEST_F(DataEntryTest, GeneralFieldsReadAsTyped) {
  struct Case {
    const char* typed;
    double as_float;
    long long as_int;
  };
  const Case cases[] = {
      {"", 0.0, 0},    {"12,5", 12.5, 12}, {"  3  ", 3.0, 3},     {"1.234,56", 0.0, 0},
      {"7,9", 7.9, 7}, {"-2,5", -2.5, -2}, {"1e3", 1000.0, 1000}, {"+4.", 4.0, 4},
      {".5", 0.5, 0},  {"abc", 0.0, 0},    {"12 €", 0.0, 0},      {"inf", 0.0, 0},
      {"nan", 0.0, 0}, {"1e999", 0.0, 0},  {"1_000", 0.0, 0},     {"0x10", 0.0, 0},
  };
  for (const Case& c : cases) {
    type(QStringLiteral("alquiler"), QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(form().get_float(QStringLiteral("alquiler")), c.as_float) << c.typed;
    EXPECT_EQ(form().get_int(QStringLiteral("alquiler")), c.as_int) << c.typed;
  }
  EXPECT_EQ(form().get_float(QStringLiteral("no_existe")), 0.0);
  EXPECT_EQ(form().get_int(QStringLiteral("no_existe")), 0);
}

TEST_F(DataEntryTest, OneNamedDishAndNothingElseStoresTheDefaults) {
  type_row(0, QStringLiteral("Solomillo"), QString(), QString(), QString());
  type(QStringLiteral("dias_mes"), QStringLiteral("0"));
  type(QStringLiteral("servicios_dia"), QStringLiteral("nada"));
  click(QStringLiteral("save_manual"));
  const DatosRestaurante& d = app->datos;
  EXPECT_EQ(d.nombre_restaurante, "Mi Restaurante");
  EXPECT_EQ(d.tipo_restaurante, "tradicional");
  EXPECT_EQ(d.dias_apertura_mes, 26);
  EXPECT_EQ(d.servicios_por_dia, 2);
  EXPECT_EQ(d.clientes_mes, 0);
  EXPECT_EQ(d.alquiler, 0.0);
  ASSERT_EQ(d.platos.size(), 1u);
  EXPECT_EQ(d.platos[0].nombre, "Solomillo");
  EXPECT_EQ(d.platos[0].categoria, "principal");
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::information);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Datos guardados"));
  EXPECT_EQ(dialogs->messages[0].text,
            QStringLiteral("Se han guardado 1 platos y todos los datos del restaurante.\n\n"
                           "Revisa los datos antes de analizar."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  EXPECT_EQ(app->analisis, nullptr);  // saving builds no analysis
}

TEST_F(DataEntryTest, DishRowsAreReadByTheirOwnRules) {
  form().add_row();
  type(QStringLiteral("nombre"), QStringLiteral("  Casa Pepe "));
  type_row(0, QStringLiteral("  Croquetas "), QStringLiteral("12,50"), QStringLiteral("3,1"),
           QStringLiteral("40"));
  type_row(1, QStringLiteral("Flan"), QStringLiteral("5"), QStringLiteral("1"),
           QStringLiteral("1,5"));  // comma not accepted in units: dropped
  type_row(2, QString(), QStringLiteral("9"), QStringLiteral("2"),
           QStringLiteral("10"));  // no name
  type_row(3, QStringLiteral("Vino"), QStringLiteral("3"), QStringLiteral("x"),
           QStringLiteral("7.9"));  // bad cost: dropped
  form().rows()[0].categoria->setCurrentText(QStringLiteral("tapa"));
  click(QStringLiteral("save_manual"));
  const DatosRestaurante& d = app->datos;
  EXPECT_EQ(d.nombre_restaurante, "  Casa Pepe ");  // exactly as typed
  ASSERT_EQ(d.platos.size(), 1u);
  EXPECT_EQ(d.platos[0].nombre, "Croquetas");
  EXPECT_DOUBLE_EQ(d.platos[0].precio_venta, 12.5);
  EXPECT_DOUBLE_EQ(d.platos[0].coste_mp, 3.1);
  EXPECT_EQ(d.platos[0].unidades_vendidas, 40);
  EXPECT_EQ(d.platos[0].categoria, "tapa");
}

TEST_F(DataEntryTest, UnitsAreTruncatedTowardZero) {
  type_row(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7.9"));
  type_row(1, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("-2.5"));
  click(QStringLiteral("save_manual"));
  ASSERT_EQ(app->datos.platos.size(), 2u);
  EXPECT_EQ(app->datos.platos[0].unidades_vendidas, 7);
  EXPECT_EQ(app->datos.platos[1].unidades_vendidas, -2);
}

TEST_F(DataEntryTest, NoDishWarnsAndKeepsTheForm) {
  app->datos.platos.emplace_back("Viejo", 10, 3, 5);
  type(QStringLiteral("alquiler"), QStringLiteral("900"));
  type_row(1, QString(), QStringLiteral("12"), QString(), QString());
  click(QStringLiteral("save_manual"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin platos"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Añade al menos un plato para continuar."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
  EXPECT_TRUE(app->datos.platos.empty());
  EXPECT_EQ(app->datos.alquiler, 900.0);  // the general fields were written all the same
}

TEST_F(DataEntryTest, DeletingTheMiddleRowKeepsTheOthersInOrder) {
  type_row(0, QStringLiteral("Primero"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  type_row(1, QStringLiteral("Medio"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  type_row(2, QStringLiteral("Tercero"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  auto* remove = form().rows()[1].frame->findChild<QPushButton*>(QStringLiteral("delete_row"));
  ASSERT_NE(remove, nullptr);
  remove->click();
  settle();
  EXPECT_EQ(form().rows().size(), 2u);
  click(QStringLiteral("save_manual"));
  ASSERT_EQ(app->datos.platos.size(), 2u);
  EXPECT_EQ(app->datos.platos[0].nombre, "Primero");
  EXPECT_EQ(app->datos.platos[1].nombre, "Tercero");
}

TEST_F(DataEntryTest, PrefillShowsWhatWasSaved) {
  // A fresh record shows its type, days and services; the rest keep the placeholder.
  EXPECT_EQ(form().entries().at(QStringLiteral("tipo"))->text(), QStringLiteral("tradicional"));
  EXPECT_EQ(form().entries().at(QStringLiteral("dias_mes"))->text(), QStringLiteral("26"));
  EXPECT_EQ(form().entries().at(QStringLiteral("servicios_dia"))->text(), QStringLiteral("2"));
  EXPECT_EQ(form().entries().at(QStringLiteral("alquiler"))->text(), QString());
  EXPECT_EQ(form().entries().at(QStringLiteral("nombre"))->text(), QString());

  type(QStringLiteral("alquiler"), QStringLiteral("1200"));
  type(QStringLiteral("seg_social"), QStringLiteral("350,75"));
  type(QStringLiteral("asientos"), QStringLiteral("40"));
  type_row(0, QStringLiteral("Paella"), QStringLiteral("12,5"), QStringLiteral("4"),
           QStringLiteral("30"));
  type_row(2, QStringLiteral("Crema catalana"), QStringLiteral("5"), QStringLiteral("1.255"),
           QStringLiteral("12"));
  form().rows()[2].categoria->setCurrentText(QStringLiteral("de la casa"));
  click(QStringLiteral("save_manual"));

  app->_show_data_input();
  settle();
  EXPECT_EQ(form().entries().at(QStringLiteral("alquiler"))->text(), QStringLiteral("1200.0"));
  EXPECT_EQ(form().entries().at(QStringLiteral("seg_social"))->text(), QStringLiteral("350.75"));
  EXPECT_EQ(form().entries().at(QStringLiteral("asientos"))->text(), QStringLiteral("40"));
  EXPECT_EQ(form().entries().at(QStringLiteral("nombre"))->text(),
            QStringLiteral("Mi Restaurante"));
  ASSERT_EQ(form().rows().size(), 2u);
  EXPECT_EQ(form().rows()[0].nombre->text(), QStringLiteral("Paella"));
  EXPECT_EQ(form().rows()[0].precio->text(), QStringLiteral("12.50"));
  EXPECT_EQ(form().rows()[0].coste_mp->text(), QStringLiteral("4.00"));
  EXPECT_EQ(form().rows()[0].unidades->text(), QStringLiteral("30"));
  EXPECT_EQ(form().rows()[1].categoria->currentText(), QStringLiteral("de la casa"));
  EXPECT_EQ(form().rows()[1].coste_mp->text(),
            QStringLiteral("1.25"));  // 1.255 is stored a hair below
}

TEST_F(DataEntryTest, SwitchingModesDiscardsUnsavedTyping) {
  type(QStringLiteral("alquiler"), QStringLiteral("999"));
  type_row(0, QStringLiteral("Sin guardar"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  click(QStringLiteral("mode_pdf"));
  EXPECT_EQ(on_screen<DataInputScreen>().mode(), QStringLiteral("pdf"));
  click(QStringLiteral("mode_manual"));
  EXPECT_EQ(form().entries().at(QStringLiteral("alquiler"))->text(), QString());
  ASSERT_EQ(form().rows().size(), 3u);
  EXPECT_EQ(form().rows()[0].nombre->text(), QString());
  EXPECT_EQ(app->datos.alquiler, 0.0);
}

TEST(InputParsing, DecimalGrammar) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {{"", 0.0},
                        {"   ", 0.0},
                        {"5", 5.0},
                        {"-5.", -5.0},
                        {"1E-2", 0.01},
                        {"1,5", std::nullopt},
                        {"--1", std::nullopt},
                        {"e5", std::nullopt},
                        {".", std::nullopt},
                        {"1e", std::nullopt}};
  for (const Case& c : cases) {
    const auto got = parse_decimal(QString::fromUtf8(c.text));
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace fondalia::gui::testing
