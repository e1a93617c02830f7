/*
 * Lets the user map a file's columns to item, units and amount through three combo boxes. Each box
 * stores the column number as its entry's data, choice() reads those numbers back, and complete()
 * judges them. Each change of a box runs update_state(), which keeps the accept button enabled
 * only while the mapping is usable.
 */
#include "gui/screens/column_choice_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/config.hpp"

namespace fondalia::gui {

namespace {

QComboBox* column_box(const QStringList& columns, int start, const QString& name) {
  auto* box = new QComboBox();
  box->setObjectName(name);
  // The "none" entry sits at index 0 with data -1, which pushes column i to index i + 1.
  box->addItem(QStringLiteral("(ninguna)"), -1);
  for (int i = 0; i < columns.size(); ++i) {
    // Column numbers are shown from 1 but stored from 0; a blank header is shown by its number
    // alone.
    const QString text =
        columns[i].trimmed().isEmpty()
            ? QStringLiteral("Columna %1").arg(i + 1)
            : QStringLiteral("%1 (columna %2)").arg(columns[i].trimmed()).arg(i + 1);
    box->addItem(text, i);
  }
  // Turns a column number into a box index: -1 selects "none", column 2 selects index 3.
  box->setCurrentIndex(start + 1);
  return box;
}

}  // namespace

ColumnChoiceDialog::ColumnChoiceDialog(const QString& file_name, const QStringList& columns,
                                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Columnas de ventas"));
  setObjectName(QStringLiteral("column_choice"));
  auto* v = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("%1 no reconoce las columnas de «%2».\nIndica qué columna es cada dato; se "
                     "recordará para los archivos con la misma cabecera.")
          .arg(QString::fromUtf8(APP_NAME.data(), static_cast<qsizetype>(APP_NAME.size())),
               file_name));
  intro->setWordWrap(true);
  v->addWidget(intro);

  // A first guess: the first column with letters is usually the name, the last two the
  // units and the amount.
  int first_text = -1;
  for (int i = 0; i < columns.size() && first_text < 0; ++i)
    if (!columns[i].trimmed().isEmpty()) first_text = i;
  const int n = static_cast<int>(columns.size());
  item_ = column_box(columns, first_text, QStringLiteral("column_item"));
  // With 4 columns the guess is units 2 and amount 3; with 2 columns only the amount is guessed,
  // as 1; with 1 column neither is.
  units_ = column_box(columns, n >= 3 ? n - 2 : -1, QStringLiteral("column_units"));
  amount_ = column_box(columns, n >= 2 ? n - 1 : -1, QStringLiteral("column_amount"));
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Artículo o plato:"), item_);
  form->addRow(QStringLiteral("Unidades vendidas:"), units_);
  form->addRow(QStringLiteral("Importe (con IVA):"), amount_);
  v->addLayout(form);

  auto* buttons = new QDialogButtonBox();
  accept_ = buttons->addButton(QStringLiteral("Usar estas columnas"), QDialogButtonBox::AcceptRole);
  accept_->setObjectName(QStringLiteral("column_accept"));
  QPushButton* cancel =
      buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("column_cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(buttons);
  for (QComboBox* box : {item_, units_, amount_})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { update_state(); });
  // The starting guesses were set before the signals were connected, so the button's first state
  // has to be computed here.
  update_state();
}

ColumnChoice ColumnChoiceDialog::choice() const {
  return {item_->currentData().toInt(), units_->currentData().toInt(),
          amount_->currentData().toInt()};
}

// No column may serve twice. {0, -1, 3} is complete; {0, 2, 2} is not, as units and amount clash;
// {0, -1, -1} is not, as there is nothing to count.
bool ColumnChoiceDialog::complete() const {
  const ColumnChoice c = choice();
  return c.item >= 0 && (c.units >= 0 || c.amount >= 0) && c.item != c.units &&
         c.item != c.amount && (c.units < 0 || c.units != c.amount);
}

void ColumnChoiceDialog::update_state() {
  accept_->setEnabled(complete());
}

}  // namespace fondalia::gui
