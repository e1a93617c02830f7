// The daily register with one to ten years of days (each with 10 dishes): storing a day
// rewrites the whole file; summaries and trends are linear passes over the stored days.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/io/file_io.hpp"
#include "core/io/json.hpp"
#include "core/register/daily_register.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr year_month_day kFirstDay = 2016y / January / 1d;

// Goes through sys_days so that the calendar handles month lengths and leap days: n = 364 gives
// 2016-12-30, because 2016 has 366 days. The zero-padded text is ten characters plus the
// terminator, which fits the buffer.
std::string date_text(int n) {
  const year_month_day d{sys_days{kFirstDay} + days{n}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// Gives the same figures for the same n, so the stored file and the entry in BM_AddEntry agree.
// The moduli differ, so the columns repeat at different intervals: day 364 has 40 + 19 lunches, 30
// + 7 dinners, ingresos of 1800 + 23 * 12.5 = 2087.5 and costes_mp of 600 + 1 * 7.25 = 607.25.
fondalia::DatosDia day(int n) {
  static const char* weekdays[] = {"lunes",   "martes", "miércoles", "jueves",
                                   "viernes", "sábado", "domingo"};
  fondalia::DatosDia d;
  d.clientes_comida = 40 + n % 23;
  d.clientes_cena = 30 + n % 17;
  d.ingresos = 1800.0 + (n % 31) * 12.5;
  d.costes_mp = 600.0 + (n % 11) * 7.25;
  d.costes_personal = 450.0;
  d.dia_semana = weekdays[n % 7];
  d.clima = "soleado";
  d.notas = "";
  std::vector<fondalia::PlatoVendido> platos;
  // Units stay between 3 and 11 and shift with the day; price and cost rise with k, from 8.5 and
  // 2.75 for the first dish to 17.5 and 7.25 for the tenth.
  for (int k = 0; k < 10; ++k)
    platos.push_back({"Plato " + std::to_string(k), 3 + (n + k) % 9, 8.5 + k, 2.75 + k * 0.5});
  d.platos_vendidos = platos;
  return d;
}

// A register of `count` consecutive days ending "today", in its own temporary folder.
struct Fixture {
  explicit Fixture(int count) {
    dir = fs::temp_directory_path() /
          ("fondalia-bench-register-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    fs::remove_all(dir);
    fondalia::DailyRegisterOptions o;
    o.data_dir = dir.string();
    // Days are numbered from 0, so a register of 365 days ends on day 364.
    const year_month_day today{sys_days{kFirstDay} + days{count - 1}};
    // Pins today to the last generated day, so the windows measured below don't depend on the date
    // of the run.
    o.clock = o.clock.with_today(today);
    // The file is written once, as the register writes it, rather than day by day.
    fondalia::Json all = fondalia::Json::array();
    for (int n = 0; n < count; ++n) {
      const fondalia::DatosDia d = day(n);
      fondalia::Json e = fondalia::Json::object();
      e["fecha"] = date_text(n);
      e["ts"] = date_text(n) + "T23:10:05.250000";
      e["clientes_comida"] = *d.clientes_comida;
      e["clientes_cena"] = *d.clientes_cena;
      e["ingresos"] = *d.ingresos;
      e["costes_mp"] = *d.costes_mp;
      e["costes_personal"] = *d.costes_personal;
      e["dia_semana"] = *d.dia_semana;
      e["clima"] = *d.clima;
      e["notas"] = *d.notas;
      fondalia::Json platos = fondalia::Json::array();
      for (const auto& p : *d.platos_vendidos) {
        platos.push_back({{"nombre", p.nombre},
                          {"cantidad", p.cantidad.to_json()},
                          {"precio", p.precio.to_json()},
                          {"coste", p.coste.to_json()}});
      }
      e["platos_vendidos"] = std::move(platos);
      // The derived figures are stored with the entry too: day 364 has 59 + 37 = 96 customers and
      // a beneficio of 2087.5 - 607.25 - 450 = 1030.25.
      e["clientes_total"] = *d.clientes_comida + *d.clientes_cena;
      e["beneficio"] = *d.ingresos - *d.costes_mp - *d.costes_personal;
      all.push_back(std::move(e));
    }
    fs::create_directories(dir);
    const fondalia::Status written =
        fondalia::write_file_atomic((dir / "registro.json").string(), fondalia::dump_json(all));
    if (!written) throw std::runtime_error(written.detail());
    // Opened only after the file is in place, since the register takes its days from this folder.
    reg = std::move(fondalia::DailyRegister::open(o).value());
  }
  ~Fixture() { fs::remove_all(dir); }

  fs::path dir;
  std::unique_ptr<fondalia::DailyRegister> reg;
};

// Holds one register and reuses it while the count stays the same, so the repeated calls the
// library makes to settle on an iteration count don't rebuild it. Asking for another count
// replaces the fixture behind the same reference.
std::unique_ptr<Fixture>& fixture_for(int count) {
  static std::unique_ptr<Fixture> current;
  static int current_count = -1;
  if (current_count != count) {
    // Removes the old folder and frees its register before the next one is built, so two sizes
    // don't exist side by side.
    current.reset();
    current = std::make_unique<Fixture>(count);
    current_count = count;
  }
  return current;
}

void BM_AddEntry(benchmark::State& state) {
  auto& f = fixture_for(static_cast<int>(state.range(0)));
  // Storing a day that already exists keeps the number of days constant across iterations, which
  // the fit over N relies on.
  const int last = static_cast<int>(state.range(0)) - 1;
  const fondalia::DatosDia d = day(last);
  for (auto _ : state) {
    // The same day again: replaced in place, the whole file rewritten.
    auto r = f->reg->add_entry(date_text(last), d);
    if (!r.ok()) state.SkipWithError(r.detail().c_str());
  }
  state.SetComplexityN(state.range(0));
}

void BM_Summary30(benchmark::State& state) {
  auto& f = fixture_for(static_cast<int>(state.range(0)));
  // DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
  for (auto _ : state)
    benchmark::DoNotOptimize(f->reg->get_summary(30));
  state.SetComplexityN(state.range(0));
}

void BM_Trends30(benchmark::State& state) {
  auto& f = fixture_for(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(f->reg->ai_trends(30));
  state.SetComplexityN(state.range(0));
}

void BM_SummaryAll(benchmark::State& state) {
  auto& f = fixture_for(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(f->reg->get_summary(0));
  state.SetComplexityN(state.range(0));
}

void BM_TrendsAll(benchmark::State& state) {
  auto& f = fixture_for(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(f->reg->ai_trends(0));
  state.SetComplexityN(state.range(0));
}

void BM_Recommendations(benchmark::State& state) {
  auto& f = fixture_for(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(f->reg->ai_recommendations());
  state.SetComplexityN(state.range(0));
}

// The two sizes are ten times apart, so with a linear cost the second takes about ten times as
// long.
BENCHMARK(BM_AddEntry)
    ->Arg(365)
    ->Arg(3650)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Summary30)
    ->Arg(365)
    ->Arg(3650)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Trends30)
    ->Arg(365)
    ->Arg(3650)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SummaryAll)
    ->Arg(365)
    ->Arg(3650)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_TrendsAll)
    ->Arg(365)
    ->Arg(3650)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Recommendations)
    ->Arg(365)
    ->Arg(3650)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
