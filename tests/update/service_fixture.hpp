// A local HTTPS update service with a throwaway signing key, a program folder to update
// and a private temporary folder for the client, fresh for every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "update/auto_updater.hpp"

namespace fondalia::test {

class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = LocalUpdateService::missing_tools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    service = std::make_unique<LocalUpdateService>();
    ASSERT_TRUE(service->started()) << service->start_error();
    key = make_test_key(work.path());
    // Temporary folders of the client land where the test can see them.
    tmp = work.path() / "tmp";
    std::filesystem::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    app = work.path() / "Fondalia";
    std::filesystem::create_directories(app / "assets");
    write_file(app / "fondalia", "programa 1.1.0");
    write_file(app / "assets" / "logo.png", "logo viejo");
    write_file(app / "notas_usuario.txt", "no tocar");
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  // "127.0.0.1:<port>": the service's host, for the address checks.
  std::string service_host() const { return "127.0.0.1:" + std::to_string(service->port()); }

  UpdateConnection connection(const std::string& suffix = "") const {
    UpdateConnection c;
    c.base_url = service->base_url() + suffix;
    c.ca_file = service->ca_file().string();
    c.public_key = key.public_key;
    return c;
  }
  AutoUpdater updater(const std::string& suffix = "", std::string version = "1.1.0") const {
    return AutoUpdater(app, std::move(version), connection(suffix));
  }

  // Builds, signs and publishes a package as release `version`; returns the release.
  Json publish(const std::vector<ZipEntry>& entries, const std::string& version = "1.2.0") {
    const std::string name = "fondalia-" + version + ".zip";
    const std::filesystem::path zip = work.path() / name;
    write_zip(zip, entries);
    Json release = sign_with(key, zip);
    release["version"] = version;
    release["changelog"] = "Mejoras en el registro diario";
    release["size_mb"] = 0.01;
    release["package"] = name;
    service->add_package(zip, name);
    return release;
  }
  void offer(const Json& release) { service->set_releases(Json::array({release})); }

  std::vector<std::string> temp_folders() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir work;
  std::unique_ptr<LocalUpdateService> service;
  TestKey key;
  std::filesystem::path tmp, app;
};

}  // namespace fondalia::test
