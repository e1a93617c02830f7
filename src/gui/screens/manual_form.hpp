// The data screen's manual form: four cards of general fields and costs, the dish rows,
// and "Guardar y Revisar", which writes the record. The form opens filled from the record.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "core/model/restaurant_data.hpp"
#include "core/register/daily_register.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"

class QComboBox;
class QVBoxLayout;

namespace fondalia::gui {

class RegisterMonthOffer;
class StyledEntry;

// One dish row of the form.
struct PlatoRow {
  QWidget* frame = nullptr;
  StyledEntry* nombre = nullptr;
  QComboBox* categoria = nullptr;
  StyledEntry* precio = nullptr;
  StyledEntry* coste_mp = nullptr;
  StyledEntry* unidades = nullptr;
};

class ManualForm : public QWidget {
 public:
  // `on_saved` runs after the record was written (the window shows the review). With a
  // daily register that holds days, the form offers to take a month's covers from it.
  ManualForm(DatosRestaurante& datos, DialogService& dialogs, std::function<void()> on_saved,
             const DailyRegister* registro = nullptr, const TodayFn& today = {});

  void add_row();
  // Marks every number field whose text is not a number (red outline, one-line reason) and puts
  // the focus on the first; true when all of them read.
  bool check_numbers();
  // A field read as a number (decimal comma allowed); 0 when unknown or unreadable.
  double get_float(const QString& key) const;
  long long get_int(const QString& key) const;
  // Writes the typed month into the record (at least one dish is needed).
  void save();

  const std::map<QString, StyledEntry*>& entries() const { return entries_; }
  const std::vector<PlatoRow>& rows() const { return rows_; }
  // Null when there is no register or it holds no day.
  RegisterMonthOffer* register_offer() const { return register_offer_; }

 private:
  void prefill();
  void remove_row(QWidget* frame);

  DatosRestaurante& datos_;
  DialogService& dialogs_;
  std::function<void()> on_saved_;
  std::map<QString, StyledEntry*> entries_;
  std::vector<PlatoRow> rows_;
  QVBoxLayout* rows_layout_ = nullptr;
  RegisterMonthOffer* register_offer_ = nullptr;
};

}  // namespace fondalia::gui
