// The daily register's file: loading whatever is on disk (a damaged file is set aside and what
// can be read is kept), then every reading of the loaded days.
#include <chrono>
#include <fstream>

#include "core/register/daily_register.hpp"
#include "fuzz_support.hpp"

using namespace fondalia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = fuzz::scratch_dir() / "registro";
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "registro.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  DailyRegisterOptions options;
  options.data_dir = dir.string();
  options.clock = fondalia::Clock::fixed(std::chrono::sys_days{std::chrono::year{2026} / 3 / 15})
                      .with_today(std::chrono::year{2026} / 3 / 15);
  Outcome<std::unique_ptr<DailyRegister>> opened = DailyRegister::open(std::move(options));
  if (!opened) return 0;
  const DailyRegister& r = **opened;
  for (long long days : {0LL, 30LL, 60LL}) {
    (void)r.get_entries(days);
    (void)r.get_summary(days);
    (void)r.ai_trends(days);
  }
  (void)r.ai_recommendations();
  if (r.load_issue()) (void)r.load_issue()->aviso();
  return 0;
}
