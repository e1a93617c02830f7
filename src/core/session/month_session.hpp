// MonthSession: the month being worked on and everything that is derived from it.
//
// It owns the one restaurant record, its current analysis, the baseline of what was last
// loaded from or written to a session file, and the assistant built over the record and the
// analysis; it hands the record to the predictive engine. Whenever the month is replaced
// (a session file loaded) or analysed again, everything derived from the previous state is
// rebuilt in the same step, so nothing ever refers to an analysis or an assistant that is
// gone, and every answer speaks of the month now loaded.
//
// The record itself is never replaced, only its fields: its address is stable for the
// session's whole life, and screens may keep a reference to it.
#pragma once

#include <memory>
#include <string>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/io/clock.hpp"
#include "core/io/failure.hpp"
#include "core/io/json.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"
#include "core/session/session_baseline.hpp"

namespace fondalia {

// What the month asks of the predictive engine it feeds. The core never links the
// machine-learning library: the engine's side implements this.
class MonthEngine {
 public:
  virtual ~MonthEngine() = default;
  // What the assistant reads from the engine.
  virtual const PredictionSource* predictions() const = 0;
  // Another month from now on: read `datos`, and forget every model fitted on a previous
  // month (a forecast must never come from another restaurant's figures).
  virtual void start_month(const DatosRestaurante* datos) = 0;
  // Fits the models on the month; the slow step of an analysis.
  virtual void train() = 0;
};

class MonthSession {
 public:
  // `clock` dates the analysis and the assistant's notes; `engine` (may be null: no
  // forecasts) must outlive the session.
  explicit MonthSession(Clock clock = {}, MonthEngine* engine = nullptr);
  ~MonthSession();
  MonthSession(const MonthSession&) = delete;
  MonthSession& operator=(const MonthSession&) = delete;

  // The month's record: screens and forms write its fields directly.
  DatosRestaurante& datos() { return datos_; }
  const DatosRestaurante& datos() const { return datos_; }

  // The current analysis; null until the first analysis or session load.
  const AnalisisFinanciero* analisis() const { return analisis_.get(); }
  // The assistant over the record, the analysis and the engine as they now stand; built
  // when first asked for after every change of analysis. Without an analysis it knows no
  // month and says so.
  const RestaurantChatbot& assistant();
  // The engine the month feeds; null when there is none.
  MonthEngine* engine() const { return engine_; }

  // Reads a session file into the month. All or nothing: on failure the month is left as
  // it was, and the detail says why in Spanish (a file that parses to an empty object is
  // taken as one that holds no month). On success the month counts as saved, a new
  // analysis stands over it and the engine starts over with it.
  Status load(const std::string& path);
  // Writes the month as a session file; on success it counts as saved.
  Status save(const std::string& path);

  // The analysis run: a new analysis over the record, the engine trained on it and a new
  // assistant with an empty conversation. False (and nothing changes) when the month has no
  // dishes.
  bool analyse();

  // Brings imported documents into the month: `apply` writes what they carry into the
  // record and its result is returned; `extracted` is kept as what this import read.
  template <class Apply>
  decltype(auto) import_merge(Json extracted, Apply&& apply) {
    extracted_ = std::move(extracted);
    return std::forward<Apply>(apply)(datos_);
  }
  // What the last document import read, by kind of document (empty object before any).
  const Json& extracted() const { return extracted_; }

  // True when the month differs from what was last loaded from or written to a file.
  bool modified() const { return baseline_.differs(datos_); }
  // The month as it stands is the one in a file (saved by other means).
  void mark_saved() { baseline_.mark(datos_); }

  // What the kitchen tells of this month: price moves, the month's rises and each recipe's
  // cost; empty when the owner keeps no kitchen. The assistant reads it as it now stands.
  const CocinaDelMes& kitchen() const { return kitchen_; }
  void set_kitchen(CocinaDelMes facts) { kitchen_ = std::move(facts); }

  const Clock& clock() const { return clock_; }

 private:
  // A new analysis over the record; the assistant built over the previous one goes with it.
  void replace_analysis();

  Clock clock_;
  MonthEngine* engine_;
  DatosRestaurante datos_;
  SessionBaseline baseline_{datos_};
  std::unique_ptr<AnalisisFinanciero> analisis_;
  std::unique_ptr<RestaurantChatbot> assistant_;
  Json extracted_ = Json::object();
  CocinaDelMes kitchen_;
};

}  // namespace fondalia
