// The small step the import shows when a sales export's header says nothing the reader
// knows: the owner picks which column is the item, the units and the amount, once; the
// choice is remembered for files with the same header.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace fondalia::gui {

// Column numbers from 0; -1 for "none".
struct ColumnChoice {
  int item = -1;
  int units = -1;
  int amount = -1;
  bool operator==(const ColumnChoice&) const = default;
};

class ColumnChoiceDialog : public QDialog {
 public:
  // `columns` are the header's texts, in order; the combos start on a guess (the first
  // column with text for the item, the last ones for units and amount).
  ColumnChoiceDialog(const QString& file_name, const QStringList& columns,
                     QWidget* parent = nullptr);

  ColumnChoice choice() const;
  // The item and either the units or the amount are needed to read sales.
  bool complete() const;

  QComboBox* item_box() const { return item_; }
  QComboBox* units_box() const { return units_; }
  QComboBox* amount_box() const { return amount_; }
  QPushButton* accept_button() const { return accept_; }

 private:
  void update_state();

  QComboBox* item_;
  QComboBox* units_;
  QComboBox* amount_;
  QPushButton* accept_;
};

}  // namespace fondalia::gui
