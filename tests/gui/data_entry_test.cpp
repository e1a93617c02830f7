// The manual form: reading typed numbers, the save rules and the prefill.
#include <QComboBox>
#include <cmath>
#include <string>
#include <variant>

#include "core/session/session_fields.hpp"
#include "gui/widgets/input_parsing.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Starts each test on the blank manual form. The base SetUp must run first because it builds the
// app with scripted dialogs and temporary folders. Only then can show_section open the form, and
// settle handles the pending events before the test reads a widget. The app is rebuilt for each
// test, so nothing saved in one reaches the next.
class DataEntryTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app->show_section(QStringLiteral("datos"), QStringLiteral("manual"));
    settle();
  }
};

// The same entry is read both ways, and the integer is the decimal value cut toward zero: "-2,5"
// gives -2.5 and then -2. With a dot and a comma together, the dot groups thousands, so "1.234,56"
// is 1234.56. Text that is no finite number reads as 0, including "1e999", which overflows a
// double. These getters therefore cannot tell a typo from a zero; the save relies on a separate
// check for that.
TEST_F(DataEntryTest, GeneralFieldsReadAsTyped) {
  struct Case {
    const char* typed;
    double as_float;
    long long as_int;
  };
  const Case cases[] = {
      {"", 0.0, 0},    {"12,5", 12.5, 12}, {"  3  ", 3.0, 3},     {"1.234,56", 1234.56, 1234},
      {"7,9", 7.9, 7}, {"-2,5", -2.5, -2}, {"1e3", 1000.0, 1000}, {"+4.", 4.0, 4},
      {".5", 0.5, 0},  {"abc", 0.0, 0},    {"12 €", 0.0, 0},      {"inf", 0.0, 0},
      {"nan", 0.0, 0}, {"1e999", 0.0, 0},  {"1_000", 0.0, 0},     {"0x10", 0.0, 0},
  };
  for (const Case& c : cases) {
    type(QStringLiteral("alquiler"), QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(form().get_float(QStringLiteral("alquiler")), c.as_float) << c.typed;
    EXPECT_EQ(form().get_int(QStringLiteral("alquiler")), c.as_int) << c.typed;
  }
  // A key with no entry also reads as 0 instead of throwing, so a misspelt key gives no sign of
  // itself here.
  EXPECT_EQ(form().get_float(QStringLiteral("no_existe")), 0.0);
  EXPECT_EQ(form().get_int(QStringLiteral("no_existe")), 0);
}

// A name alone is enough to make a dish, and its category is then "principal". The prefill already
// shows 26 days and 2 services, so both are overwritten with "0" and blanks to prove that the save
// itself puts the defaults back. Customers and rent have no such fallback and stay at 0.
TEST_F(DataEntryTest, OneNamedDishAndNothingElseStoresTheDefaults) {
  type_row(0, QStringLiteral("Solomillo"), QString(), QString(), QString());
  type(QStringLiteral("dias_mes"), QStringLiteral("0"));
  type(QStringLiteral("servicios_dia"), QStringLiteral("  "));
  click(QStringLiteral("save_manual"));
  const DatosRestaurante& d = app->month().datos();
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
            QStringLiteral("Se han anotado 1 plato y todos los datos del restaurante (aún sin "
                           "guardar en archivo).\n\nRevisa los datos antes de analizar."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  EXPECT_EQ(app->month().analisis(), nullptr);  // saving builds no analysis
}

// A fresh form has three rows, so the added one has index 3. One save covers a good dish, a
// truncated unit count, a nameless row and a cost that cannot be read. That last one alone stops
// the whole save, the good dishes included.
TEST_F(DataEntryTest, DishRowsAreReadByTheirOwnRules) {
  form().add_row();
  type(QStringLiteral("nombre"), QStringLiteral("  Casa Pepe "));
  type_row(0, QStringLiteral("  Croquetas "), QStringLiteral("12,50"), QStringLiteral("3,1"),
           QStringLiteral("40"));
  type_row(1, QStringLiteral("Flan"), QStringLiteral("5"), QStringLiteral("1"),
           QStringLiteral("1,5"));  // the same reading as every field: 1.5, truncated
  type_row(2, QString(), QStringLiteral("9"), QStringLiteral("zz"),
           QStringLiteral("10"));  // no name: no dish, its numbers are not checked
  type_row(3, QStringLiteral("Vino"), QStringLiteral("3"), QStringLiteral("x"),
           QStringLiteral("7.9"));  // bad cost: shown, not dropped
  form().rows()[0].categoria->setCurrentText(QStringLiteral("tapa"));
  click(QStringLiteral("save_manual"));
  EXPECT_TRUE(app->month().datos().platos.empty()) << "nothing saved while a dish cannot be read";
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
  // This reference and the label found below belong to the form, so they are used only until the
  // successful save replaces the screen.
  const PlatoRow& vino = form().rows()[3];
  EXPECT_TRUE(vino.coste_mp->property("invalido").toBool());
  EXPECT_FALSE(vino.precio->property("invalido").toBool());
  EXPECT_FALSE(form().rows()[2].coste_mp->property("invalido").toBool());
  // Searching from the row's own frame ties the message to this dish and not to another row.
  auto* reason = vino.frame->findChild<QLabel*>(QStringLiteral("row_error"));
  ASSERT_NE(reason, nullptr);
  EXPECT_FALSE(reason->isHidden());
  EXPECT_EQ(reason->text(),
            QStringLiteral("Coste MP: No es un número: escribe solo cifras (ej: 1.234,56)"));
  EXPECT_EQ(app->focusWidget(), vino.coste_mp);

  vino.coste_mp->setText(QStringLiteral("1,20"));
  // Called directly so that the cleared mark and the hidden reason can be seen while the form
  // still exists. A save would check the numbers too, but would then leave the screen.
  EXPECT_TRUE(form().check_numbers());
  EXPECT_FALSE(vino.coste_mp->property("invalido").toBool());
  EXPECT_TRUE(reason->isHidden());
  click(QStringLiteral("save_manual"));  // the form goes: the review screen follows
  const DatosRestaurante& d = app->month().datos();
  EXPECT_EQ(d.nombre_restaurante, "  Casa Pepe ");  // exactly as typed
  // Four rows give three dishes: the nameless one is skipped and the later ones close up, so row 3
  // (Vino) is stored at index 2.
  ASSERT_EQ(d.platos.size(), 3u);
  EXPECT_EQ(d.platos[0].nombre, "Croquetas");
  EXPECT_DOUBLE_EQ(d.platos[0].precio_venta, 12.5);
  EXPECT_DOUBLE_EQ(d.platos[0].coste_mp, 3.1);
  EXPECT_EQ(d.platos[0].unidades_vendidas, 40);
  EXPECT_EQ(d.platos[0].categoria, "tapa");
  EXPECT_EQ(d.platos[1].unidades_vendidas, 1);
  EXPECT_DOUBLE_EQ(d.platos[2].coste_mp, 1.2);
}

// Two typos in the month: both pointed out in red with their reason, the focus on the
// first, nothing saved or reviewed; once fixed, the month saves with grouped figures whole.
TEST_F(DataEntryTest, TyposAreMarkedNeverSavedAsZeros) {
  // A complete dish, so that the typos are the only thing that can stop the save, not the rule
  // that asks for at least one dish.
  type_row(0, QStringLiteral("Cachopo"), QStringLiteral("18"), QStringLiteral("6"),
           QStringLiteral("100"));
  type(QStringLiteral("clientes_mes"), QStringLiteral("cuarenta"));
  type(QStringLiteral("alquiler"), QStringLiteral("18OO"));
  type(QStringLiteral("seguros"), QStringLiteral("1.234,56"));
  click(QStringLiteral("save_manual"));
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
  // The dish typed above was valid, so the empty list shows that the check comes before anything
  // is written. The rent alone would not prove it, since an unreadable text also reads as 0.
  EXPECT_TRUE(app->month().datos().platos.empty());
  EXPECT_EQ(app->month().datos().alquiler, 0.0);
  struct Mark {
    const char* key;
    const char* reason;  // empty: no mark
  } marks[] = {
      {"clientes_mes", "No es un número: escribe solo cifras (ej: 1.234,56)"},
      {"alquiler", "No es un número: ¿una letra O en lugar de un cero?"},
      {"seguros", ""},
      {"asientos", ""},
  };
  // The reason label is expected for unmarked fields too, only hidden, so a missing label is a
  // failure even where no mark is due. "seguros" covers a grouped figure and "asientos" a field
  // left blank: neither counts as a typo.
  for (const Mark& m : marks) {
    StyledEntry* entry = form().entries().at(QString::fromLatin1(m.key));
    auto* reason = screen()->findChild<QLabel*>(QStringLiteral("error_") + m.key);
    ASSERT_NE(reason, nullptr) << m.key;
    const bool marked = *m.reason != '\0';
    EXPECT_EQ(entry->property("invalido").toBool(), marked) << m.key;
    EXPECT_EQ(!reason->isHidden(), marked) << m.key;
    if (marked) {
      EXPECT_EQ(reason->text(), QString::fromUtf8(m.reason)) << m.key;
    }
  }
  EXPECT_EQ(app->focusWidget(), form().entries().at(QStringLiteral("clientes_mes")));

  // Only the two bad fields are typed again. The insurance figure and the dish must still be in
  // the form, so a refused save may not rebuild or clear it.
  type(QStringLiteral("clientes_mes"), QStringLiteral("1300"));
  type(QStringLiteral("alquiler"), QStringLiteral("1800"));
  click(QStringLiteral("save_manual"));
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  EXPECT_EQ(app->month().datos().clientes_mes, 1300);
  EXPECT_EQ(app->month().datos().alquiler, 1800.0);
  EXPECT_DOUBLE_EQ(app->month().datos().seguros, 1234.56);
  ASSERT_EQ(app->month().datos().platos.size(), 1u);
}

// The negative value tells truncation from rounding down: -2.5 becomes -2, where a floor would
// give -3. It also shows that a negative count is stored as typed and not refused.
TEST_F(DataEntryTest, UnitsAreTruncatedTowardZero) {
  type_row(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7.9"));
  type_row(1, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("-2.5"));
  click(QStringLiteral("save_manual"));
  ASSERT_EQ(app->month().datos().platos.size(), 2u);
  EXPECT_EQ(app->month().datos().platos[0].unidades_vendidas, 7);
  EXPECT_EQ(app->month().datos().platos[1].unidades_vendidas, -2);
}

TEST_F(DataEntryTest, NoDishWarnsAndKeepsTheForm) {
  // Put straight into the month after the form was built, so no row shows it. The save must
  // replace the list with what the rows hold, not add to it.
  app->month().datos().platos.emplace_back("Viejo", 10, 3, 5);
  type(QStringLiteral("alquiler"), QStringLiteral("900"));
  // A price without a name does not make a dish, so the form still counts as having none.
  type_row(1, QString(), QStringLiteral("12"), QString(), QString());
  click(QStringLiteral("save_manual"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin platos"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Añade al menos un plato para continuar."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
  // The old dish is gone although the save ended in a warning: the list is replaced before the
  // missing dishes are reported.
  EXPECT_TRUE(app->month().datos().platos.empty());
  EXPECT_EQ(app->month().datos().alquiler, 900.0);  // the general fields were written all the same
}

TEST_F(DataEntryTest, DeletingTheMiddleRowKeepsTheOthersInOrder) {
  type_row(0, QStringLiteral("Primero"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  type_row(1, QStringLiteral("Medio"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  type_row(2, QStringLiteral("Tercero"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("1"));
  // The button is looked up inside the row's frame, because a search by name from the screen could
  // return another row's button.
  auto* remove = form().rows()[1].frame->findChild<QPushButton*>(QStringLiteral("delete_row"));
  ASSERT_NE(remove, nullptr);
  remove->click();
  // Lets any deferred deletion finish before the rows are counted and saved.
  settle();
  EXPECT_EQ(form().rows().size(), 2u);
  click(QStringLiteral("save_manual"));
  ASSERT_EQ(app->month().datos().platos.size(), 2u);
  EXPECT_EQ(app->month().datos().platos[0].nombre, "Primero");
  EXPECT_EQ(app->month().datos().platos[1].nombre, "Tercero");
}

// Guards the table that links form keys to record members. Both loops number the fields by their
// place in session_fields(), so the order must be the same in each pass. Counting starts at 1
// because a 0 would bring back the defaults for days and services, and elsewhere would look like a
// field never written.
TEST_F(DataEntryTest, EverySessionFieldHasItsEntryAndReachesItsOwnMember) {
  // A different value in each field, so that one written into another's member shows.
  int n = 0;
  for (const SessionField& f : session_fields()) {
    ++n;
    // The length is passed along with the pointer, so the key does not have to end in a null
    // character.
    type(QString::fromUtf8(f.form_key.data(), static_cast<int>(f.form_key.size())),
         f.is_text() ? QStringLiteral("texto %1").arg(n) : QString::number(n));
  }
  type_row(0, QStringLiteral("Paella"), QStringLiteral("12"), QStringLiteral("4"),
           QStringLiteral("30"));
  click(QStringLiteral("save_manual"));
  const DatosRestaurante& d = app->month().datos();
  n = 0;
  for (const SessionField& f : session_fields()) {
    ++n;
    SCOPED_TRACE(std::string(f.name));
    // The member is a variant of pointers to members, and the type it holds picks the comparison:
    // text, whole number, or else double. If a fourth type were added, std::get in the last branch
    // would throw and fail the test.
    if (const auto* text = std::get_if<std::string DatosRestaurante::*>(&f.member))
      EXPECT_EQ(d.*(*text), "texto " + std::to_string(n));
    else if (const auto* count = std::get_if<long long DatosRestaurante::*>(&f.member))
      EXPECT_EQ(d.*(*count), n);
    else
      EXPECT_EQ(d.*std::get<double DatosRestaurante::*>(f.member), n);
  }
}

// Saves, reopens the form and compares the texts, which fixes the format of each kind of field:
// 1200 comes back as "1200.0", a whole-number field as "40" and a dish price as "12.50". The name
// was left blank, so it comes back as the default that the save stored.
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
  // Row 1 stays blank on purpose. It is dropped on saving, so this dish comes back as row 1 and
  // the reopened form has two rows, not three.
  type_row(2, QStringLiteral("Crema catalana"), QStringLiteral("5"), QStringLiteral("1,255"),
           QStringLiteral("12"));
  form().rows()[2].categoria->setCurrentText(QStringLiteral("de la casa"));
  click(QStringLiteral("save_manual"));

  app->show_section(QStringLiteral("datos"));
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
            QStringLiteral("1.25"));  // 1,255 is stored a hair below
}

// Typed text lives only in the widgets until save_manual. Coming back to the manual mode fills the
// form from the month, still empty here, hence three blank rows again.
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
  EXPECT_EQ(app->month().datos().alquiler, 0.0);
}

// Needs no window. Blank text is a valid 0.0 while unreadable text gives nullopt, a difference the
// form's getters lose. Only the dot is a decimal sign here: "1,5" is refused although the form's
// fields take a comma. A digit is needed beside the dot and after the exponent sign, so "-5."
// passes but "." and "1e" do not.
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
    // Stops the test on a mismatch, so the comparison below never reads an empty optional.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace fondalia::gui::testing
