// What every screen of the main area shares: the frame it is shown in and the ways it can
// ask the window to move on. A screen is built afresh on every visit and owns its inputs;
// it is handed only the objects it reads or changes.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class QVBoxLayout;

namespace fondalia::gui {

// Today's date as the window knows it (from the window's one clock).
using TodayFn = std::function<QDate()>;

inline QDate qt_date(const std::chrono::year_month_day& d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

// The moves a screen may ask of the window (each one builds the named screen afresh).
struct Navigation {
  std::function<void(const QString& mode)> data_input;  // "manual" or "pdf"
  std::function<void()> review;
  // The review after a document import; `menu_dishes` is how many dishes a menu brought.
  std::function<void(long long menu_dishes)> review_import;
  std::function<void()> analysis;
  std::function<void()> run_analysis;  // analyse the record, then show the analysis
  std::function<void()> load_demo;     // the bundled example restaurant, then the review
};

class Screen : public QWidget {
 public:
  // scrolling: content inside the main area's scroll area (no margins, 10 px between rows);
  // plain: a fixed frame filling the main area (40 px sides, 30 px top and bottom).
  enum class Frame { scrolling, plain };

  explicit Screen(Frame frame);
  Frame frame() const { return frame_; }
  // The column the screen's content goes into.
  QVBoxLayout* column() const { return column_; }
  // Called once the screen sits in the window (focus and the like).
  virtual void on_shown() {}

 private:
  Frame frame_;
  QVBoxLayout* column_ = nullptr;
};

}  // namespace fondalia::gui
