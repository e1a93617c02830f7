// Update packages: signature check, confined unpacking and installation with backup.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "update/install_entries.hpp"
#include "update/package_signature.hpp"
#include "update/safe_unzip.hpp"

namespace {
namespace fs = std::filesystem;
using namespace fondalia;

// The folder name is fixed, so whatever an earlier run left there is deleted first and each
// benchmark starts empty.
fs::path scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("fondalia_bench_" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Repeatable pseudo-random bytes: the same seed gives the same text. Each step relies on unsigned
// wraparound and keeps the top byte of the state; seed 0 starts with bytes 0 and 211. Such data
// barely compresses, so packages keep roughly their nominal size.
std::string noise(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

// A package with `files` entries of `bytes` each, spread over ten folders.
fs::path make_package(const fs::path& dir, int files, size_t bytes) {
  const fs::path zip_path = dir / "p.zip";
  int error = 0;
  zip_t* za = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // libzip does not copy these buffers and reads them only in zip_close, so they must live until
  // then. Reserving up front keeps the strings from moving when the vector grows.
  std::vector<std::string> contents;
  contents.reserve(files);
  for (int i = 0; i < files; ++i) {
    contents.push_back(noise(bytes, static_cast<unsigned>(i)));
    const std::string name = "app/carpeta" + std::to_string(i % 10) + "/f" + std::to_string(i);
    zip_source_t* src = zip_source_buffer(za, contents.back().data(), contents.back().size(), 0);
    zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  }
  zip_close(za);
  return zip_path;
}

void BM_VerifySignature(benchmark::State& state) {
  const fs::path dir = scratch("verify");
  // The argument counts mebibytes: 8 << 20 is 8388608 bytes.
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  const fs::path file = dir / "p.bin";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is opened for signing.
  std::ofstream(file, std::ios::binary) << noise(bytes, 1);
  const auto pub = generate_key_file((dir / "k").string());
  SecretKey key;
  if (const Status loaded = load_secret_key((dir / "k").string(), key); !loaded) {
    state.SkipWithError(loaded.detail().c_str());
  }
  const int fd = open(file.c_str(), O_RDONLY);
  const auto sig = sign_package(fd, key);
  for (auto _ : state) {
    benchmark::DoNotOptimize(verify_package(fd, *pub, sig->signature_b64, sig->sha256_hex).ok());
  }
  close(fd);
  // Total bytes over all iterations, from which the library reports throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  fs::remove_all(dir);
}
BENCHMARK(BM_VerifySignature)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_Unzip(benchmark::State& state) {
  const fs::path dir = scratch("unzip");
  const fs::path zip = make_package(dir, static_cast<int>(state.range(0)), 4096);
  const int fd = open(zip.c_str(), O_RDONLY);
  for (auto _ : state) {
    // Emptying the output folder is kept out of the timing, and every iteration unpacks into a
    // fresh one.
    state.PauseTiming();
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    state.ResumeTiming();
    benchmark::DoNotOptimize(extract_zip_confined(fd, dir / "out").ok());
  }
  close(fd);
  state.SetComplexityN(state.range(0));
  fs::remove_all(dir);
}
// Complexity() without an argument lets the library choose the curve that fits best as the entry
// count grows fourfold each time.
BENCHMARK(BM_Unzip)->Arg(250)->Arg(1000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_InstallWithBackup(benchmark::State& state) {
  const fs::path dir = scratch("install");
  const fs::path zip = make_package(dir, static_cast<int>(state.range(0)), 4096);
  const int fd = open(zip.c_str(), O_RDONLY);
  fs::create_directories(dir / "new");
  const Status unpacked = extract_zip_confined(fd, dir / "new");
  close(fd);
  if (!unpacked) state.SkipWithError(unpacked.detail().c_str());
  // The installed application starts as a copy of the same tree, so the first install already has
  // existing entries to back up and replace. Unpacking and this copy happen once, outside the
  // timing.
  copy_preserving(dir / "new" / "app", dir / "app");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        install_entries(dir / "new" / "app", dir / "app", dir / "app_backup").ok());
  }
  state.SetComplexityN(state.range(0));
  fs::remove_all(dir);
}
BENCHMARK(BM_InstallWithBackup)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
