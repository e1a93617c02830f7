// The history of analysed months with ten years stored (120 month files, 30 dishes each):
// reading the folder and computing the evolution in process, and the whole
// `fondalia-cli historial evolucion` run as the owner or a script would start it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/history/month_archive.hpp"
#include "core/history/month_evolution.hpp"
#include "synthetic_month.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kMonths = 120;

// Ten years of months in a temporary folder, stored through the archive itself.
struct Fixture {
  Fixture() {
    dir = fs::temp_directory_path() / ("fondalia-bench-meses-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fondalia::MonthArchive archive({dir.string(), {}});
    for (int i = 0; i < kMonths; ++i) {
      fondalia::DatosRestaurante d = fondalia::bench::month_with(30);
      d.clientes_mes += 13 * (i % 12);
      d.coste_mp_total += 55.5 * i;
      char mes[16];
      std::snprintf(mes, sizeof mes, "%04d-%02d", 2016 + i / 12, i % 12 + 1);
      archive.save(mes, d);
    }
  }
  ~Fixture() { fs::remove_all(dir); }
  fs::path dir;
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void BM_EvolucionEnProceso(benchmark::State& state) {
  const fondalia::MonthArchive archive({fixture().dir.string(), {}});
  for (auto _ : state) {
    const fondalia::ArchiveContents c = archive.load();
    benchmark::DoNotOptimize(fondalia::evolucion_mensual(c.meses));
  }
}
BENCHMARK(BM_EvolucionEnProceso)->Unit(benchmark::kMillisecond);

// Wall time of the whole process, output thrown away.
void BM_EvolucionProcesoCompleto(benchmark::State& state) {
  const std::string dir = fixture().dir.string();
  std::string exe = FONDALIA_CLI;
  std::string a1 = "historial", a2 = "--dir", a3 = dir, a4 = "evolucion";
  char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("no se pudo lanzar fondalia-cli");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("fondalia-cli terminó con error");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_EvolucionProcesoCompleto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
