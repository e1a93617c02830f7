/*
 * Builds the data entry screen with one of two panels under a pair of mode buttons. The mode is
 * settled during construction and decides which button is highlighted and which panel exists; the
 * other pointer stays null. The buttons do not swap panels in place: they ask the navigation for
 * the screen in the wanted mode. The month's data and the dialogs are passed on to the panel,
 * along with the navigation callback that takes over when it is done.
 */
#include "gui/screens/screen_data_input.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/screens/manual_form.hpp"
#include "gui/screens/pdf_import_panel.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

// The widget must not have a layout yet, since Qt refuses to install a second one. The caller
// fills the returned column.
QVBoxLayout* make_data_content(QWidget* content) {
  content->setObjectName(QStringLiteral("DataContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(5);
  return column;
}

DataInputScreen::DataInputScreen(const QString& mode, MonthSession& month, DialogService& dialogs,
                                 const Navigation& nav, const DailyRegister* registro,
                                 const TodayFn& today)
    : Screen(Frame::scrolling),
      mode_(mode == QLatin1String("pdf") ? QStringLiteral("pdf") : QStringLiteral("manual")) {
  QVBoxLayout* v = column();
  v->addWidget(
      make_label(QStringLiteral("📥 Entrada de Datos"), AppStyles::FONT_TITLE, "text_white"));
  auto* modes = new QHBoxLayout();
  modes->setSpacing(10);
  const bool pdf = mode_ == QLatin1String("pdf");
  // The navigation is captured by copy, because the reference received by the constructor may be
  // gone by the time of the click.
  auto* pdf_button = new StyledButton(
      nullptr, QStringLiteral("📄 Subir PDFs"), [nav] { nav.data_input(QStringLiteral("pdf")); },
      pdf ? button_style::primary : button_style::secondary, 180);
  pdf_button->setObjectName(QStringLiteral("mode_pdf"));
  auto* manual_button = new StyledButton(
      nullptr, QStringLiteral("✏️ Plantilla Manual"),
      [nav] { nav.data_input(QStringLiteral("manual")); },
      pdf ? button_style::secondary : button_style::primary, 180);
  manual_button->setObjectName(QStringLiteral("mode_manual"));
  modes->addWidget(pdf_button);
  modes->addWidget(manual_button);
  modes->addStretch(1);
  v->addLayout(modes);

  if (pdf) {
    pdf_ = new PdfImportPanel(month, dialogs, nav.review_import);
    v->addWidget(pdf_);
  } else {
    // Only the manual form uses the daily register and the date function; the import works on the
    // month session itself.
    manual_ = new ManualForm(month.datos(), dialogs, nav.review, registro, today);
    v->addWidget(manual_);
  }
  v->addStretch(1);
}

}  // namespace fondalia::gui
