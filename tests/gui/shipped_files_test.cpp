// What the window ships (artwork, the demo month, the report's fonts) is built into the
// program: it works the same from any folder, with nothing of the source tree beside it.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "gui/screens/report_export.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// The window is built while the working folder and the temporary folder are both empty
// folders of the test's own.
class ShippedFiles : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid() && temp.isValid());
    previous_dir = QDir::currentPath();
    previous_tmp = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    qputenv("TMPDIR", temp.path().toUtf8());
    // Runs last because the fixture's own set-up makes the window, and whatever that reads or
    // writes by relative path or through TMPDIR must already land in the empty folders.
    GuiTest::SetUp();
  }
  // The window goes first, while its folders are still in force. The old working folder and TMPDIR
  // come back before the QTemporaryDir members delete their folders, and later tests in this
  // process do not inherit them.
  void TearDown() override {
    GuiTest::TearDown();
    QDir::setCurrent(previous_dir);
    // qgetenv gives an empty array for a variable that is not set, so empty is put back by
    // unsetting it.
    if (previous_tmp.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", previous_tmp);
  }
  // A file that a test asks for goes to out, which keeps it away from the two folders that are
  // checked for being empty.
  QTemporaryDir work, temp, out;
  QString previous_dir;
  QByteArray previous_tmp;
};

// Returns what the program printed, or an empty string if it did not start or finish in time. The
// exit code is not looked at, so a failing tool shows up as text missing from the callers' checks.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished()) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ShippedFiles, EveryPictureTheWindowNamesIsBuiltIn) {
  const struct {
    const char* path;
    int width;  // 0: any
  } pictures[] = {
      {":/assets/logo.png", 360}, {":/assets/icon.ico", 0}, {":/assets/arrow_down.png", 0}};
  for (const auto& p : pictures) {
    // A missing resource and one Qt cannot decode both give a null image, so one check covers
    // both.
    const QImage image(QString::fromUtf8(p.path));
    ASSERT_FALSE(image.isNull()) << p.path;
    if (p.width) EXPECT_EQ(image.width(), p.width) << p.path;
  }

  EXPECT_TRUE(app->has_logo());
  EXPECT_NE(app->sidebar()->findChild<QLabel*>(QStringLiteral("SidebarLogo")), nullptr);
  EXPECT_EQ(app->sidebar()->findChild<QLabel*>(QStringLiteral("SidebarTitle")), nullptr);
  EXPECT_FALSE(app->windowIcon().isNull());
  app->show_section(QStringLiteral("acerca"));
  settle();
  EXPECT_NE(named<QLabel>(QStringLiteral("AboutLogo")), nullptr);

  // Every picture a drop-down's stylesheet draws is one of the program's own.
  app->show_section(QStringLiteral("datos"));
  settle();
  const auto combos = screen()->findChildren<QComboBox*>();
  // Without this, a screen with no drop-downs would pass the loop below unchecked.
  ASSERT_FALSE(combos.isEmpty());
  for (const QComboBox* combo : combos)
    EXPECT_TRUE(combo->property("styled_combo").toBool()) << combo->objectName().toStdString();
  EXPECT_TRUE(qApp->styleSheet().contains(combo_box_style()));
  // Group 1 is the text between the brackets: url(:/assets/arrow_down.png) gives
  // :/assets/arrow_down.png. Quotes would be captured too and fail the ":/" test.
  const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
  int urls = 0;
  for (const auto& m : url.globalMatch(qApp->styleSheet())) {
    ++urls;
    const QString named_file = m.captured(1);
    EXPECT_TRUE(named_file.startsWith(QStringLiteral(":/"))) << named_file.toStdString();
    EXPECT_FALSE(QImage(named_file).isNull()) << named_file.toStdString();
  }
  // Guards against the pattern matching nothing, which would leave the loop's checks unrun.
  EXPECT_GT(urls, 0);
  // Hidden files count as leftovers; "." and ".." are left out because every folder has them.
  EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(ShippedFiles, TheDemoButtonLoadsTheBuiltInMonthAndLeavesNoFileBehind) {
  load_demo();
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  EXPECT_EQ(app->month().datos().nombre_restaurante, "Taberna El Olivo");
  EXPECT_EQ(app->month().datos().platos.size(), 18u);
  EXPECT_FALSE(app->month().modified());
  const auto filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
  EXPECT_TRUE(QDir(temp.path()).isEmpty(filter)) << "the demo's working copy is removed";
  EXPECT_TRUE(QDir(work.path()).isEmpty(filter));
}

TEST_F(ShippedFiles, TheWindowsReportCarriesTheBuiltInLogoAndFonts) {
  for (const char* font : {":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf"})
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(font))) << font;
  // Either tool missing skips the rest before a report is made; the fonts have been checked by
  // then.
  if (!QFile::exists(QStringLiteral("/usr/bin/pdfimages")) ||
      !QFile::exists(QStringLiteral("/usr/bin/pdffonts")))
    GTEST_SKIP() << "poppler-utils missing";
  load_demo();
  run_analysis();
  const QString pdf = out.filePath(QStringLiteral("informe.pdf"));
  // Cleared so that the single message expected below can only come from the export.
  dialogs->messages.clear();
  // The path has to be waiting before to_pdf runs, since that call asks where to save.
  dialogs->answers.push_back(pdf);
  ReportExport(app->month().datos(), app->month().analisis(), app->dialogs(), app->clock())
      .to_pdf();
  ASSERT_EQ(dialogs->messages.size(), 1u);
  // Written, and nothing was left out of it.
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Informe PDF guardado en:\n%1").arg(pdf));

  // The title page holds the logo at its own size (360 × 120 pixels).
  const QString images = run(QStringLiteral("/usr/bin/pdfimages"),
                             {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("1"), pdf});
  // Matches the row for page 1, image 0, of type image, 360 wide and 120 high. The leading line
  // break ties the match to the start of a row.
  EXPECT_TRUE(images.contains(
      QRegularExpression(QStringLiteral("\\n\\s*1\\s+0\\s+image\\s+360\\s+120\\s"))))
      << images.toStdString();
  // Both faces are embedded.
  const QString fonts = run(QStringLiteral("/usr/bin/pdffonts"), {pdf});
  // The space after each name matters: without it "DejaVuSans" would also be found inside
  // "DejaVuSans-Bold".
  for (const char* face : {"DejaVuSans ", "DejaVuSans-Bold "})
    EXPECT_TRUE(fonts.contains(QString::fromUtf8(face))) << face << fonts.toStdString();
}

}  // namespace
}  // namespace fondalia::gui::testing
