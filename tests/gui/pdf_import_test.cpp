// Document import screen: the file list, the complementary form (filled with the month's
// values, typos pointed out), the reading on a worker with its way out, the confirmation
// before a menu replaces the dishes, the one summary of a batch and the month brought up to
// date with the documents.
#include <QElapsedTimer>
#include <QPointer>

#include "gui/screens/pdf_import_panel.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Names may carry a subfolder: "hostile/texto_superpuesto.pdf" gives <test
// data>/pdf/hostile/texto_superpuesto.pdf. Nothing here checks that the document exists.
QString pdf(const char* name) {
  return QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/pdf/") + QString::fromUtf8(name);
}

// Drives the panel as its user does: add() answers the file dialogs, fill() types into the form,
// and run_import() presses the button and keeps the event loop turning until the batch ends. The
// tests then compare the scripted dialogs' records, the month and the section shown.
class PdfImportTest : public GuiTest {
 protected:
  // Opens the import panel for every test, since panel() needs it on screen. A test that calls
  // make_app() starts again with a new window and has to show this section itself.
  void SetUp() override {
    GuiTest::SetUp();
    app->show_section(QStringLiteral("datos"), QStringLiteral("pdf"));
    settle();
  }
  // One click on "pdf_add" opens one dialog and uses up one answer, so all the answers are queued
  // first and there are as many clicks as names. An answer left in the queue earlier would be
  // taken first and shift the list.
  void add(std::initializer_list<const char*> names) {
    for (const char* n : names)
      dialogs->answers.push_back(pdf(n));
    for (std::size_t i = 0; i < names.size(); ++i)
      click(QStringLiteral("pdf_add"));
  }
  // Looked up anew at each call and dereferenced unchecked, so the import panel must be showing.
  // Don't keep the reference across a finished import: the window moves on to the review and the
  // panel may be destroyed.
  PdfImportPanel& panel() const { return *on_screen<DataInputScreen>().pdf_import(); }
  // A key without a field fails by name before the iterator is dereferenced. The assertion leaves
  // only this helper; the calling test carries on, already marked as failed.
  void fill(const QString& key, const QString& text) {
    const auto& entries = panel().extra_entries();
    auto it = entries.find(key);
    ASSERT_NE(it, entries.end()) << key.toStdString();
    it->second->setText(text);
  }
  // Starts the reading and waits for the batch to end (the panel may be gone by then: a
  // finished import shows the review).
  void run_import() {
    // A QPointer becomes null when its panel is destroyed, which a plain pointer would not. It has
    // to be taken before the click, while the panel surely exists.
    QPointer<PdfImportPanel> p = &panel();
    click(QStringLiteral("pdf_extract"));
    wait_while_reading(p);
  }
  // The null check comes before reading(), because processing events may destroy the panel between
  // two turns. Each turn handles pending events for at most 50 ms, which keeps the window's side
  // of the reading moving. After 120 seconds the loop gives up without failing, and the caller's
  // own checks judge the state it left.
  static void wait_while_reading(const QPointer<PdfImportPanel>& p) {
    QElapsedTimer clock;
    clock.start();
    while (p && p->reading() && clock.elapsed() < 120000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle();
  }
  // Collects the labels by object name in the order findChildren meets them, which the tests
  // compare with the order in which the files were added.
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
  // The same menu is added twice on purpose: the list keeps duplicates, so three additions give
  // three lines and three files.
  add({"menu_texto.pdf", "factura.pdf", "menu_texto.pdf"});
  // The first recorded question is the one from the cancelled dialog, since cancelled questions
  // are recorded too.
  ASSERT_FALSE(dialogs->asks.empty());
  EXPECT_EQ(dialogs->asks[0].title, QStringLiteral("Seleccionar PDFs"));
  // Every kind of document is offered at once; PDFs alone, photos and scans, and everything,
  // stay choices.
  ASSERT_EQ(dialogs->asks[0].filters.size(), 6);
  for (const char* pattern : {"*.pdf", "*.csv", "*.xlsx", "*.xml", "*.jpg", "*.png"})
    EXPECT_TRUE(dialogs->asks[0].filters[0].pattern.contains(QLatin1String(pattern))) << pattern;
  EXPECT_EQ(dialogs->asks[0].filters[1].pattern, QStringLiteral("*.pdf"));
  EXPECT_EQ(dialogs->asks[0].filters[2].pattern, QStringLiteral("*.jpg *.jpeg *.png"));
  EXPECT_EQ(dialogs->asks[0].filters[5].pattern, QStringLiteral("*.*"));
  EXPECT_EQ(file_lines(),
            (QStringList{QStringLiteral("📄 menu_texto.pdf"), QStringLiteral("📄 factura.pdf"),
                         QStringLiteral("📄 menu_texto.pdf")}));
  EXPECT_EQ(panel().files().size(), 3);
  click(QStringLiteral("pdf_clear"));
  EXPECT_TRUE(file_lines().isEmpty());
  EXPECT_TRUE(panel().files().isEmpty());

  // With no files no reading starts, so the warning is there as soon as the click returns and
  // there is nothing to wait for.
  click(QStringLiteral("pdf_extract"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin archivos"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("No has subido ningún PDF."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
}

TEST_F(PdfImportTest, FormStartsWithTheMonthsValues) {
  // A month already typed: importing keeps its general data.
  app->month().datos().nombre_restaurante = "Casa Lucía";
  app->month().datos().asientos = 80;
  app->month().datos().alquiler = 1999.5;
  app->month().datos().salarios_fijos = 12000;
  // SetUp opened the form before these values were written to the month, so the section is shown
  // again for the fields to pick them up.
  app->show_section(QStringLiteral("datos"), QStringLiteral("pdf"));
  settle();
  EXPECT_EQ(panel().extra_entries().at(QStringLiteral("nombre"))->text(),
            QStringLiteral("Casa Lucía"));
  EXPECT_EQ(panel().extra_entries().at(QStringLiteral("alquiler"))->text(),
            QStringLiteral("1999.5"));
  // This document counts as neither dish nor invoice, which leaves the form as the source of the
  // general data checked below. The rent makes the whole trip: 1999.5 in the month, "1999.5" in
  // the field, 1999.5 again after the import.
  add({"escandallo.pdf"});
  run_import();
  EXPECT_EQ(app->month().datos().nombre_restaurante, "Casa Lucía");
  EXPECT_EQ(app->month().datos().asientos, 80);
  EXPECT_EQ(app->month().datos().alquiler, 1999.5);
  EXPECT_EQ(app->month().datos().salarios_fijos, 12000.0);
}

// An empty field is not a typo: the import goes through and each value falls back to its default.
// Days and services fall back to 26 and 2, the seats and the rent to 0.
TEST_F(PdfImportTest, EmptyFormGivesTheDefaults) {
  for (const char* key : {"nombre", "tipo", "asientos", "dias_mes", "servicios_dia", "alquiler"})
    fill(QString::fromUtf8(key), QString());
  add({"escandallo.pdf"});
  run_import();
  EXPECT_EQ(app->month().datos().nombre_restaurante, "Mi Restaurante");
  EXPECT_EQ(app->month().datos().tipo_restaurante, "tradicional");
  EXPECT_EQ(app->month().datos().asientos, 0);
  EXPECT_EQ(app->month().datos().dias_apertura_mes, 26);
  EXPECT_EQ(app->month().datos().servicios_por_dia, 2);
  EXPECT_EQ(app->month().datos().clientes_mes, 0);
  EXPECT_EQ(app->month().datos().alquiler, 0.0);
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
}

TEST_F(PdfImportTest, ComplementaryNumbersReadLikeEveryFieldAndTyposStopTheImport) {
  struct Case {
    const char* key;
    const char* typed;
    const char* reason;  // empty: the text reads
  };
  // A decimal comma reads with or without a thousands point, so both rents give 1500.5.
  // Whole-number fields drop the fraction (12.5 seats become 12) and accept exponents (1e3
  // customers are 1000). "18OO" ends in two letters O, not zeros, and 1e300 is a valid number that
  // a customer count cannot hold.
  const Case cases[] = {
      {"alquiler", "1500,50", ""},
      {"alquiler", "1.500,50", ""},
      {"asientos", "12.5", ""},
      {"clientes_mes", "1e3", ""},
      {"seguros", "abc", "No es un número"},
      {"alquiler", "18OO", "No es un número"},
      {"clientes_mes", "1e300", "Número demasiado grande"},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that the single message expected below belongs to this case
    // alone.
    make_app();
    // A recognisable earlier value: when a typo stops the import, finding 7 still there proves the
    // form was not written to the month.
    app->month().datos().alquiler = 7;
    app->month().datos().seguros = 7;
    app->show_section(QStringLiteral("datos"), QStringLiteral("pdf"));
    settle();
    fill(QStringLiteral("nombre"), QStringLiteral("Casa Pepa"));
    fill(QString::fromUtf8(c.key), QString::fromUtf8(c.typed));
    add({"escandallo.pdf"});
    // Taken before the import and used only in the typo branch, where the panel stays on screen.
    // After a successful import this pointer may dangle.
    StyledEntry* entry = panel().extra_entries().at(QString::fromUtf8(c.key));
    const bool typo = *c.reason != '\0';
    run_import();
    ASSERT_EQ(dialogs->messages.size(), 1u) << c.typed;
    if (typo) {
      // Nothing is read nor written; the field is marked and has the focus.
      EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning) << c.typed;
      EXPECT_TRUE(dialogs->messages[0].text.contains(QString::fromUtf8(c.reason)))
          << dialogs->messages[0].text.toStdString();
      EXPECT_TRUE(entry->property("invalido").toBool()) << c.typed;
      EXPECT_EQ(app->focusWidget(), entry) << c.typed;
      // The name typed in the form was valid, yet it is not written either: one bad field holds
      // back the whole form.
      EXPECT_EQ(app->month().datos().nombre_restaurante, "") << c.typed;
      EXPECT_EQ(app->month().datos().alquiler, 7.0) << c.typed;
      EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
      continue;
    }
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Extracción completada")) << c.typed;
    EXPECT_EQ(app->month().datos().nombre_restaurante, "Casa Pepa");
    // Made a std::string so that the comparisons below look at the text and not at the addresses
    // of two literals.
    const std::string key = c.key;
    if (key == "alquiler") {
      EXPECT_EQ(app->month().datos().alquiler, 1500.5) << c.typed;
    }
    if (key == "asientos") {
      EXPECT_EQ(app->month().datos().asientos, 12) << c.typed;
    }
    if (key == "clientes_mes") {
      EXPECT_EQ(app->month().datos().clientes_mes, 1000) << c.typed;
    }
  }
}

TEST_F(PdfImportTest, OneFileIsTakenOffTheList) {
  add({"menu_texto.pdf", "factura.pdf", "escandallo.pdf"});
  // The buttons come in the order of the files, so index 1 belongs to factura.pdf. Removing a file
  // changes the list, so these pointers are not used again after the click.
  const auto removes = screen()->findChildren<QPushButton*>(QStringLiteral("pdf_remove"));
  ASSERT_EQ(removes.size(), 3);
  removes[1]->click();
  settle();
  EXPECT_EQ(file_lines(),
            (QStringList{QStringLiteral("📄 menu_texto.pdf"), QStringLiteral("📄 escandallo.pdf")}));
  ASSERT_EQ(panel().files().size(), 2);
  // The panel keeps full paths while the lines show bare names, hence the comparison by ending.
  EXPECT_TRUE(panel().files()[1].endsWith(QStringLiteral("escandallo.pdf")));
}

TEST_F(PdfImportTest, AMenuReplacesTheDishesOnlyWhenTheOwnerSaysSo) {
  for (const bool yes : {false, true}) {
    make_app();
    app->month().datos().platos.emplace_back("Croquetas de la abuela", 9.0, 2.5, 120, "entrante");
    app->month().datos().platos.emplace_back("Flan", 4.0, 1.0, 80, "postre");
    app->show_section(QStringLiteral("datos"), QStringLiteral("pdf"));
    settle();
    // The question comes up during the import, so its answer has to be queued before run_import().
    dialogs->confirmations.push_back(yes);
    // The invoice goes along with the menu to show that a refusal stops the whole batch: purchases
    // stay at 0 when the answer is no and rise when it is yes.
    add({"menu_texto.pdf", "factura.pdf"});
    run_import();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0].title, QStringLiteral("Reemplazar la carta"));
    EXPECT_EQ(dialogs->questions[0].accept_label, QStringLiteral("Reemplazar"));
    EXPECT_TRUE(dialogs->questions[0].text.contains(QStringLiteral("sustituirá a los 2 platos")))
        << dialogs->questions[0].text.toStdString();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    if (!yes) {
      // Nothing of the batch reaches the month, invoices included.
      EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Importación cancelada"));
      ASSERT_EQ(app->month().datos().platos.size(), 2u);
      EXPECT_EQ(app->month().datos().platos[0].nombre, "Croquetas de la abuela");
      EXPECT_EQ(app->month().datos().compras_periodo, 0.0);
      EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
      continue;
    }
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Extracción completada"));
    EXPECT_GT(app->month().datos().platos.size(), 2u);
    EXPECT_GT(app->month().datos().compras_periodo, 0.0);
    EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
    // The review says how the printed prices became prices without VAT.
    auto* vat = named<QLabel>(QStringLiteral("review_vat_note"));
    ASSERT_NE(vat, nullptr);
    // By the rule in this note, a dish printed at 11.00 is stored as 11.00 ÷ 1.10 = 10.00.
    EXPECT_EQ(vat->text().toStdString(),
              QStringLiteral("ℹ️ Precios de la carta importada sin IVA: precio "
                             "impreso ÷ 1,10 (IVA de hostelería del 10 %).")
                  .toStdString());
  }
}

TEST_F(PdfImportTest, TheReadingRunsOffTheWindowAndCanBeCancelled) {
  // A document that keeps the reader busy for seconds: the window stays free meanwhile.
  add({"hostile/texto_superpuesto.pdf", "menu_texto.pdf"});
  QPointer<PdfImportPanel> p = &panel();
  // Clicked directly because run_import() would wait for the end, and the checks below need the
  // reading still under way.
  click(QStringLiteral("pdf_extract"));
  // Still reading after the click has returned, which shows that the click does not wait for the
  // documents.
  ASSERT_TRUE(p->reading());
  auto* progress = named<QLabel>(QStringLiteral("pdf_progress"));
  auto* cancel = named<QPushButton>(QStringLiteral("pdf_cancel"));
  EXPECT_FALSE(progress->isHidden());
  // The count starts at 1, and the file appears without its "hostile" folder.
  EXPECT_EQ(progress->text(), QStringLiteral("⏳ Leyendo 1 de 2: texto_superpuesto.pdf…"));
  EXPECT_FALSE(cancel->isHidden());
  EXPECT_FALSE(named<QPushButton>(QStringLiteral("pdf_extract"))->isEnabled());
  // The click only asks for the stop; the reader may take a moment to end, so the test waits
  // before looking at the panel.
  cancel->click();
  wait_while_reading(p);
  // A cancelled reading keeps its panel, unlike a finished import. The progress label and cancel
  // button fetched earlier are therefore still valid below.
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->reading());
  EXPECT_TRUE(progress->isHidden());
  EXPECT_TRUE(cancel->isHidden());
  EXPECT_TRUE(named<QPushButton>(QStringLiteral("pdf_extract"))->isEnabled());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Lectura cancelada"));
  EXPECT_TRUE(app->month().datos().platos.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
}

TEST_F(PdfImportTest, LeavingTheScreenWhileReadingStopsTheReader) {
  add({"hostile/texto_superpuesto.pdf"});
  click(QStringLiteral("pdf_extract"));
  // Makes sure the screen is left in the middle of a reading; otherwise the checks below would
  // prove nothing.
  ASSERT_TRUE(panel().reading());
  app->show_section(QStringLiteral("inicio"));  // the panel goes, and its reader with it
  settle();
  // Neither a summary nor a cancellation notice appears: a reading whose panel has gone ends
  // silently and leaves the month as it was.
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_TRUE(app->month().datos().platos.empty());
}

TEST_F(PdfImportTest, BrokenSecondFileIsReportedAndTheOthersImported) {
  // The unreadable file stands in the middle, so the invoice after it shows that the batch goes on
  // past a failure.
  add({"menu_texto.pdf", "no_es_pdf.pdf", "factura.pdf"});
  run_import();
  // One summary for the batch; the file that could not be read is named in it.
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(dialogs->messages[0].text.contains(
      QStringLiteral("\n\nNo se han podido leer:\n• no_es_pdf.pdf: ")))
      << dialogs->messages[0].text.toStdString();

  const Json& x = app->month().extracted();
  // The keys are "platos", "facturas" and "tpv"; a kind with no documents keeps an empty list, as
  // "tpv" does here.
  ASSERT_EQ(x.size(), 3u);
  const std::size_t dishes = x.at("platos").size();
  EXPECT_GT(dishes, 0u);
  EXPECT_EQ(x.at("facturas").size(), 1u);
  EXPECT_EQ(x.at("tpv").size(), 0u);
  EXPECT_EQ(x.at("facturas")[0].at("tipo_documento"), "factura");

  const ShownMessage& summary = dialogs->messages[0];
  EXPECT_EQ(summary.kind, MessageKind::information);
  EXPECT_EQ(summary.title, QStringLiteral("Extracción completada"));
  // The summary opens with the counts and closes with the request to review, so the unreadable
  // files are listed between the two. One invoice takes the singular, zero summaries the plural.
  EXPECT_TRUE(summary.text.startsWith(
      QStringLiteral("Se han extraído:\n• %1 platos\n• 1 factura\n• 0 resúmenes TPV\n\n")
          .arg(dishes)))
      << summary.text.toStdString();
  EXPECT_TRUE(summary.text.endsWith(QStringLiteral("\n\nRevisa los datos antes de continuar.")));
  EXPECT_TRUE(summary.text.contains(QStringLiteral("• 1 factura sumada a las compras (")));
  EXPECT_TRUE(summary.text.contains(QStringLiteral("se guardan sin IVA")));

  // The month now holds the imported menu, shown by the review.
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  ASSERT_EQ(app->month().datos().platos.size(), dishes);
  EXPECT_EQ(app->month().datos().platos[0].nombre,
            x.at("platos")[0].at("nombre").get<std::string>());
  EXPECT_GT(app->month().datos().compras_periodo, 0.0);
  EXPECT_NE(label_with_text(QStringLiteral("🍽️ Carta (%1 platos)").arg(dishes)), nullptr);
}

TEST_F(PdfImportTest, SameMenuTwiceGivesEveryDishTwiceAndOtherKindsCountNowhere) {
  add({"menu_texto.pdf", "menu_texto.pdf", "escandallo.pdf"});
  run_import();
  const Json& platos = app->month().extracted().at("platos");
  ASSERT_FALSE(platos.empty());
  ASSERT_EQ(platos.size() % 2, 0u);
  // The extraction keeps both readings one after the other, so the second copy starts halfway:
  // with 10 entries, entry 0 equals entry 5. The month then keeps only one half, 5 dishes in that
  // example.
  const std::size_t half = platos.size() / 2;
  EXPECT_EQ(platos[0], platos[half]);
  EXPECT_EQ(app->month().extracted().at("facturas").size(), 0u);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  // The month keeps one of each dish.
  EXPECT_EQ(app->month().datos().platos.size(), half);
}

}  // namespace
}  // namespace fondalia::gui::testing
