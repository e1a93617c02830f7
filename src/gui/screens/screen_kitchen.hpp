// Kitchen screen: supplier invoices and costing sheets brought in (read off the window's
// thread, in the limited reading process, with "Cancelar"); the ingredients with their last
// price, change and a small price line; one ingredient's price history by supplier; each
// dish's recipe with its live cost per portion and food cost %; the invoice lines waiting
// for the owner; and the action that sets the month's dish costs from the recipes (old and
// new costs shown first).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/model/restaurant_data.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"
#include "gui/widgets/background_job.hpp"
#include "kitchen/kitchen_store.hpp"
#include "pdf/extraction_records.hpp"

class QComboBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class QLineEdit;
class QPushButton;

namespace fondalia::gui {

// What one reading of the chosen documents gives: one outcome per file, in order.
struct KitchenReading {
  std::vector<ExtractionOutcome> outcomes;
  bool cancelled = false;
};

class KitchenScreen : public Screen {
 public:
  // `store` is null when the kitchen database could not be opened (`store_error` says why).
  // `month_changed` is called after the month's dish costs were updated.
  KitchenScreen(kitchen::KitchenStore* store, const QString& store_error, DatosRestaurante& datos,
                DialogService& dialogs, std::function<void()> month_changed);

  // Asks for supplier invoices (PDF, photo, electronic invoice) and costing sheets and
  // starts reading them; when all are read, each one goes into the kitchen store and a
  // summary says what every document brought. Nothing is imported when cancelled.
  void import_documents();
  // Stops the reading under way; nothing of it reaches the kitchen.
  void cancel_import();
  bool importing() const { return reading_ && reading_->running(); }

  // Shows what recosting would change, asks, and writes the new costs into the month.
  void update_costs_from_recipes();
  // Answers pending line `row` of the pending table: "confirmar", "crear" or "omitir".
  void resolve_pending(int row, const QString& what);
  // Shows the recipe of `plato` in the editor.
  void show_recipe(const QString& plato);
  // Adds (or changes) the editor's dish's line for the ingredient named `nombre`.
  bool add_recipe_line(const QString& nombre, const QString& cantidad, kitchen::Unidad unidad);
  // Shows the price history of the ingredient in row `row` of the ingredient table.
  void show_history(int row);

  QTableWidget* ingredients() const { return ingredients_; }
  QTableWidget* pending() const { return pending_; }
  QTableWidget* recipe() const { return recipe_; }
  QComboBox* dishes() const { return dishes_; }
  QLabel* cost_line() const { return cost_; }
  QLabel* history_title() const { return history_title_; }
  QLabel* import_summary() const { return import_summary_; }

 private:
  void finish_import(KitchenReading reading);
  void set_importing(bool busy);
  void fill_dishes();
  void fill_pending();
  void fill_ingredients();
  void fill_recipe();

  kitchen::KitchenStore* store_;
  DatosRestaurante& datos_;
  DialogService& dialogs_;
  std::function<void()> month_changed_;
  std::vector<kitchen::LineaPendiente> pending_lines_;
  std::vector<kitchen::Ingrediente> ingredient_list_;
  QTableWidget* ingredients_ = nullptr;
  QTableWidget* pending_ = nullptr;
  QTableWidget* recipe_ = nullptr;
  QComboBox* dishes_ = nullptr;
  QComboBox* new_ingredient_ = nullptr;
  QLineEdit* new_quantity_ = nullptr;
  QComboBox* new_unit_ = nullptr;
  QLabel* cost_ = nullptr;
  QLabel* history_title_ = nullptr;
  QVBoxLayout* history_box_ = nullptr;
  QLabel* pending_title_ = nullptr;
  QPushButton* import_button_ = nullptr;
  QPushButton* import_cancel_ = nullptr;
  QLabel* import_progress_ = nullptr;
  QLabel* import_summary_ = nullptr;
  QStringList import_files_;  // the files of the reading under way
  BackgroundJob<KitchenReading>* reading_ = nullptr;
};

// The price alerts of the kitchen as a card for the analysis screen; null when there are
// none (or no kitchen database yet).
QWidget* make_kitchen_alerts_card(kitchen::KitchenStore& store, const DatosRestaurante& datos);

}  // namespace fondalia::gui
