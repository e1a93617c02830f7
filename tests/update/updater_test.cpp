// The update client against a real local HTTPS update service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "service_fixture.hpp"
#include "test_support.hpp"
#include "update/auto_updater.hpp"
#include "update/update_install.hpp"
#include "update/update_leftovers.hpp"

namespace fondalia {
namespace {
namespace fs = std::filesystem;
using test::file_entry;
using test::folder_entry;
using test::ZipEntry;

Json parse(const char* text) {
  return parse_json(text).value();
}

class UpdaterTest : public test::ServiceFixture {};

// ---------------------------------------------------------------------------------------
// Checking

TEST_F(UpdaterTest, UpToDateGivesTheReplyBackAndAnUpToDateSummary) {
  service->set_releases(parse(R"([{"version": "1.1.0"}, {"version": "1.0.3"}])"));
  AutoUpdater u = updater();
  EXPECT_EQ(u.get_changelog(), "");
  const Json reply = u.check_for_updates();
  EXPECT_EQ(dump_json(reply), dump_json(parse(R"({"update_available": false})")));
  ASSERT_TRUE(u.update_info());
  EXPECT_EQ(*u.update_info(), reply);
  EXPECT_EQ(
      dump_json(u.get_update_summary()),
      dump_json(parse(R"({"available": false, "message": "Versión actual: 1.1.0 — al día"})")));
  EXPECT_EQ(u.get_changelog(), "Sin notas de versión.");
}

TEST_F(UpdaterTest, NewerVersionIsReportedAndSummarised) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* expected_summary;
  };
  const std::vector<Case> cases = {
      {"complete", [](Json&) {},
       R"({"available": true, "current": "1.1.0", "new_version": "1.2.0", "size_mb": 0.01,
           "changelog": "Mejoras en el registro diario",
           "message": "Nueva versión 1.2.0 disponible"})"},
      {"no size", [](Json& r) { r.erase("size_mb"); },
       R"({"available": true, "current": "1.1.0", "new_version": "1.2.0", "size_mb": "?",
           "changelog": "Mejoras en el registro diario",
           "message": "Nueva versión 1.2.0 disponible"})"},
      {"size as text, no notes",
       [](Json& r) {
         r["size_mb"] = "12,5";
         r.erase("changelog");
       },
       R"({"available": true, "current": "1.1.0", "new_version": "1.2.0", "size_mb": "12,5",
           "changelog": "", "message": "Nueva versión 1.2.0 disponible"})"},
  };
  const Json base = publish({file_entry("fondalia", "programa 1.2.0")});
  for (const Case& c : cases) {
    Json release = base;
    c.edit(release);
    service->set_releases(Json::array({parse(R"({"version": "1.0.9"})"), release}));
    AutoUpdater u = updater();
    const Json reply = u.check_for_updates();
    EXPECT_EQ(reply.value("update_available", false), true) << c.what;
    EXPECT_EQ(reply.value("version", ""), "1.2.0") << c.what;
    EXPECT_EQ(reply.value("download_url", ""),
              service->base_url() + "/packages/fondalia-1.2.0.zip");
    EXPECT_EQ(dump_json(u.get_update_summary()), dump_json(parse(c.expected_summary))) << c.what;
  }
}

TEST_F(UpdaterTest, TheNewestOfSeveralNewerReleasesIsOffered) {
  service->set_releases(
      parse(R"([{"version": "1.10.0"}, {"version": "1.9.2"}, {"version": "1.1.0"}])"));
  AutoUpdater u = updater("", "1.2.0");
  EXPECT_EQ(u.check_for_updates().value("version", ""), "1.10.0");
}

TEST_F(UpdaterTest, AsksWithTheVersionUnencodedAndOurUserAgent) {
  AutoUpdater u = updater("/echo", "1.2.0-beta+1");
  const Json reply = u.check_for_updates();
  EXPECT_EQ(reply.value("path", ""), "/api/updates/check");
  EXPECT_EQ(reply.value("query", ""), "v=1.2.0-beta+1");
  EXPECT_EQ(reply.value("user_agent", ""), "Fondalia/1.2.0-beta+1");
}

TEST_F(UpdaterTest, FollowsRedirectsThatStayOnHttps) {
  service->set_releases(parse(R"([{"version": "2.0.0"}])"));
  AutoUpdater u = updater("/redirect/https");
  EXPECT_EQ(u.check_for_updates().value("version", ""), "2.0.0");
}

TEST_F(UpdaterTest, FailuresGiveAnErrorRecordAndKeepThePreviousReply) {
  const std::string no_connection = "Sin conexión al servidor";
  service->add_raw("lista.json", "[1, 2, 3]");
  service->add_raw("latin1.json", "{\"changelog\": \"versi\xf3n\"}");
  struct Case {
    const char* what;
    std::function<UpdateConnection(UpdateConnection)> setup;
    std::string expected;  // exact text, or a prefix ending in "…"
  };
  const int closed = test::closed_port();
  const std::vector<Case> cases = {
      {"nothing listens",
       [&](UpdateConnection c) {
         c.base_url = "https://127.0.0.1:" + std::to_string(closed);
         return c;
       },
       no_connection},
      // A server that answers is reachable: its error status is said, not "no connection".
      {"HTTP 500",
       [&](UpdateConnection c) {
         c.base_url += "/status/500";
         return c;
       },
       "El servidor de actualizaciones tiene un problema en este momento (HTTP 500); inténtalo "
       "más tarde"},
      {"HTTP 404",
       [&](UpdateConnection c) {
         c.base_url += "/status/404";
         return c;
       },
       "El servidor de actualizaciones no encuentra lo pedido (HTTP 404)"},
      {"HTTP 403",
       [&](UpdateConnection c) {
         c.base_url += "/status/403";
         return c;
       },
       "El servidor de actualizaciones rechazó la petición (HTTP 403)"},
      {"reply cut short",
       [&](UpdateConnection c) {
         c.base_url += "/cut/5";
         return c;
       },
       "La descarga se cortó antes de terminar (llegó incompleta); inténtalo de nuevo"},
      {"certificate from an authority we do not trust",
       [](UpdateConnection c) {
         c.ca_file.clear();
         return c;
       },
       no_connection},
      {"certificate for another host name",
       [&](UpdateConnection c) {
         c.base_url = "https://localhost:" + std::to_string(service->port());
         return c;
       },
       no_connection},
      {"service slower than the time-out",
       [](UpdateConnection c) {
         c.base_url += "/delay/3000";
         c.check_timeout_ms = 400;
         return c;
       },
       "El servidor tardó demasiado en responder (tiempo de espera agotado)"},
      {"body that is not JSON",
       [](UpdateConnection c) {
         c.base_url += "/garbage";
         return c;
       },
       "La respuesta del servidor no es JSON válido…"},
      {"JSON that is not an object",
       [](UpdateConnection c) {
         c.base_url += "/raw/lista.json";
         return c;
       },
       "La respuesta del servidor no es un objeto JSON"},
      {"body that is not UTF-8",
       [](UpdateConnection c) {
         c.base_url += "/raw/latin1.json";
         return c;
       },
       "La respuesta del servidor no es texto UTF-8 válido"},
      {"plain HTTP address",
       [&](UpdateConnection c) {
         c.base_url = "http://127.0.0.1:" + std::to_string(service->port());
         return c;
       },
       "Dirección rechazada: solo se admiten direcciones HTTPS"},
      {"redirect to plain HTTP",
       [](UpdateConnection c) {
         c.base_url += "/redirect/http";
         return c;
       },
       "Dirección rechazada: solo se admiten direcciones HTTPS"},
  };
  service->set_releases(parse(R"([{"version": "1.3.0", "changelog": "Anterior"}])"));
  for (const Case& c : cases) {
    // A first good reply, then the failing one through the same client.
    AutoUpdater good = updater();
    ASSERT_EQ(good.check_for_updates().value("version", ""), "1.3.0");
    AutoUpdater u(app, "1.1.0", c.setup(connection()));
    const Json first = u.check_for_updates();
    ASSERT_TRUE(first.contains("error")) << c.what << ": " << dump_json(first);
    EXPECT_EQ(first.value("update_available", true), false) << c.what;
    EXPECT_EQ(first.size(), 2u) << c.what;
    const std::string error = first.value("error", "");
    if (c.expected.ends_with("…")) {
      const std::string prefix = c.expected.substr(0, c.expected.size() - std::string("…").size());
      EXPECT_EQ(error.rfind(prefix, 0), 0u) << c.what << ": " << error;
    } else {
      EXPECT_EQ(error, c.expected) << c.what;
    }
    EXPECT_FALSE(u.update_info()) << c.what;
    EXPECT_EQ(u.get_update_summary().value("message", ""), "Versión actual: 1.1.0 — al día");
  }
}

TEST_F(UpdaterTest, AFailedCheckLeavesTheStoredReplyAsItWas) {
  service->set_releases(parse(R"([{"version": "1.3.0", "changelog": "Anterior"}])"));
  AutoUpdater u = updater();
  ASSERT_EQ(u.check_for_updates().value("version", ""), "1.3.0");
  // The service starts failing: the same client keeps what it knew.
  service->set_releases(Json::array());
  fs::remove(service->root() / "manifest.json");  // the service now answers 500
  EXPECT_EQ(u.check_for_updates().value("error", ""),
            "El servidor de actualizaciones tiene un problema en este momento (HTTP 500); "
            "inténtalo más tarde");
  ASSERT_TRUE(u.update_info());
  EXPECT_EQ(u.update_info()->value("version", ""), "1.3.0");
  EXPECT_EQ(u.get_changelog(), "Anterior");
  EXPECT_EQ(u.get_update_summary().value("message", ""), "Nueva versión 1.3.0 disponible");
}

// ---------------------------------------------------------------------------------------
// Downloading

TEST_F(UpdaterTest, DownloadsThePackageIntoANewTemporaryFolder) {
  offer(publish({file_entry("fondalia", "programa 1.2.0")}));
  AutoUpdater u = updater();
  EXPECT_FALSE(u.download_update()) << "no reply and no address";
  u.check_for_updates();
  const auto path = u.download_update();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename(), "update.zip");
  EXPECT_EQ(path->parent_path().parent_path(), tmp);
  EXPECT_EQ(path->parent_path().filename().string().rfind("fondalia_update_", 0), 0u);
  EXPECT_EQ(test::read_file(*path),
            test::read_file(service->root() / "packages" / "fondalia-1.2.0.zip"));
  // An explicit address wins over the reply's.
  const auto again =
      u.download_update(service->base_url() + "/redirect/https/packages/fondalia-1.2.0.zip");
  ASSERT_TRUE(again);
  EXPECT_NE(*again, *path);
  const auto nowhere = u.download_update(std::string());
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.kind(), FailureKind::not_found);
}

TEST_F(UpdaterTest, DownloadFailuresGiveNothingAndLeaveNoPackage) {
  std::string noise(300'000, '\0');
  unsigned state = 7;
  for (char& ch : noise) {
    state = state * 1103515245u + 12345u;
    ch = static_cast<char>(state >> 24);
  }
  offer(publish({file_entry("fondalia", noise)}));
  const std::string url = service->base_url() + "/packages/fondalia-1.2.0.zip";
  struct Case {
    const char* what;
    std::string address;
    FailureKind kind;
    std::int64_t cap;
    long low_speed_bytes = 0;      // 0: the default limits
    long download_timeout_ms = 0;  // 0: the default deadline
  };
  const std::vector<Case> cases = {
      {"missing package", service->base_url() + "/packages/no-existe.zip", FailureKind::server, 0},
      {"server error", service->base_url() + "/status/503/packages/fondalia-1.2.0.zip",
       FailureKind::server, 0},
      {"plain HTTP", "http://127.0.0.1:" + std::to_string(service->port()) + "/packages/x.zip",
       FailureKind::insecure, 0},
      {"redirect to plain HTTP", service->base_url() + "/redirect/http/packages/fondalia-1.2.0.zip",
       FailureKind::insecure, 0},
      {"larger than the cap", url, FailureKind::too_large, 100'000},
      {"cut short by the server", service->base_url() + "/cut/1000/packages/fondalia-1.2.0.zip",
       FailureKind::failed, 0},
      // 2 kB/s where at least 64 kB/s is expected for a whole second.
      {"stalled transfer", service->base_url() + "/drip/2000/packages/fondalia-1.2.0.zip",
       FailureKind::timeout, 0, 64'000},
      // Steady enough for the stall limit, far too slow for a one-second deadline.
      {"past the overall deadline", service->base_url() + "/drip/20000/packages/fondalia-1.2.0.zip",
       FailureKind::timeout, 0, 0, 1'000},
  };
  for (const Case& c : cases) {
    UpdateConnection conn = connection();
    if (c.cap > 0) conn.max_package_bytes = c.cap;
    if (c.low_speed_bytes > 0) {
      conn.low_speed_bytes = c.low_speed_bytes;
      conn.low_speed_seconds = 1;
    }
    if (c.download_timeout_ms > 0) conn.download_timeout_ms = c.download_timeout_ms;
    AutoUpdater u(app, "1.1.0", conn);
    testing::internal::CaptureStderr();
    const auto package = u.download_update(c.address);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
        << c.what << ": the client prints nothing";
    ASSERT_FALSE(package) << c.what;
    EXPECT_EQ(package.kind(), c.kind) << c.what << ": " << package.detail();
    EXPECT_FALSE(package.detail().empty()) << c.what;
    // Every failure has words of its own, never a bare library code.
    EXPECT_EQ(package.detail().find("código"), std::string::npos)
        << c.what << ": " << package.detail();
    EXPECT_TRUE(temp_folders().empty()) << c.what << ": nothing is left behind";
  }
}

// ---------------------------------------------------------------------------------------
// Applying

TEST_F(UpdaterTest, AppliesASignedPackageFlatOrInOneFolder) {
  const std::time_t when = 1'700'000'000;
  const std::vector<ZipEntry> program = {
      file_entry("fondalia", "programa 1.2.0", 0755, when),
      folder_entry("assets/"),
      file_entry("assets/logo.png", "logo nuevo", 0644, when),
      file_entry("assets/icon.ico", "icono", 0600, when),
  };
  struct Case {
    const char* what;
    std::string prefix;
  };
  for (const Case& c : {Case{"flat", ""}, Case{"one top folder", "Fondalia-1.2.0/"}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(app);
    fs::create_directories(app / "assets");
    test::write_file(app / "fondalia", "programa 1.1.0");
    test::write_file(app / "assets" / "viejo.png", "se va");
    test::write_file(app / "notas_usuario.txt", "no tocar");
    std::vector<ZipEntry> entries;
    if (!c.prefix.empty()) entries.push_back(folder_entry(c.prefix));
    for (ZipEntry e : program) {
      e.name = c.prefix + e.name;
      entries.push_back(e);
    }
    offer(publish(entries));
    AutoUpdater u = updater();
    ASSERT_TRUE(u.check_for_updates().value("update_available", false));
    const auto package = u.download_update();
    ASSERT_TRUE(package);
    ASSERT_TRUE(u.apply_update(*package));

    const test::Snapshot s = test::snapshot(app);
    const std::vector<std::string> expected_names = {"assets", "assets/icon.ico", "assets/logo.png",
                                                     "fondalia", "notas_usuario.txt"};
    std::vector<std::string> names;
    for (const auto& [name, item] : s.items)
      names.push_back(name);
    EXPECT_EQ(names, expected_names) << test::describe(s);
    EXPECT_EQ(s.items.at("fondalia").content, "programa 1.2.0");
    EXPECT_EQ(s.items.at("fondalia").perms, 0755u);
    EXPECT_EQ(s.items.at("fondalia").mtime, when);
    EXPECT_EQ(s.items.at("assets/icon.ico").perms, 0600u);
    EXPECT_EQ(s.items.at("assets/logo.png").mtime, when);
    EXPECT_EQ(s.items.at("notas_usuario.txt").content, "no tocar");
    EXPECT_EQ(test::read_file(work.path() / "Fondalia_backup" / "fondalia"), "programa 1.1.0");
    EXPECT_FALSE(fs::exists(*package)) << "the package file is deleted";
    EXPECT_TRUE(temp_folders().empty()) << "and so are its download and extraction folders";
  }
}

TEST_F(UpdaterTest, ASignedPackageThatUnpacksBeyondTheCapIsRefused) {
  // 3 MB of zeros pack into a few kilobytes: the signature is fine, the size is not.
  offer(publish({file_entry("fondalia", "programa 1.2.0"),
                 file_entry("datos.bin", std::string(size_t{3} * 1024 * 1024, '\0'))}));
  const test::Snapshot before = test::snapshot(app);
  UpdateConnection conn = connection();
  conn.max_unpacked_bytes = std::int64_t{1024} * 1024;
  AutoUpdater u(app, "1.1.0", conn);
  u.check_for_updates();
  const auto package = u.download_update();
  ASSERT_TRUE(package);
  testing::internal::CaptureStderr();
  const Status applied = u.apply_update(*package);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the client prints nothing";
  ASSERT_FALSE(applied);
  EXPECT_EQ(applied.kind(), FailureKind::too_large);
  EXPECT_EQ(apply_failure_line(applied.failure()),
            "Error aplicando actualización: el paquete ocupa demasiado una vez descomprimido");
  EXPECT_EQ(test::snapshot(app), before);
  for (const std::string& folder : temp_folders()) {
    EXPECT_EQ(folder.rfind("fondalia_extract_", 0), std::string::npos) << folder;
  }
  // Under the cap the same package installs.
  conn.max_unpacked_bytes = std::int64_t{4} * 1024 * 1024;
  AutoUpdater roomy(app, "1.1.0", conn);
  roomy.check_for_updates();
  EXPECT_TRUE(roomy.apply_update(*package));
}

TEST_F(UpdaterTest, ProgressIsReportedAndCanStopTheDownload) {
  offer(publish({file_entry("fondalia", std::string(200'000, 'x'))}));
  AutoUpdater u = updater();
  u.check_for_updates();
  std::int64_t last = 0, total = 0;
  const auto package = u.download_update(std::nullopt, [&](std::int64_t done, std::int64_t all) {
    last = done;
    total = all;
    return true;
  });
  ASSERT_TRUE(package);
  EXPECT_EQ(last, static_cast<std::int64_t>(fs::file_size(*package)));
  EXPECT_EQ(total, last);
  fs::remove_all(package->parent_path());

  testing::internal::CaptureStderr();
  const auto stopped =
      u.download_update(std::nullopt, [](std::int64_t, std::int64_t) { return false; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the client prints nothing";
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.kind(), FailureKind::cancelled);
  EXPECT_EQ(download_failure_line(stopped.failure()),
            "Error descargando actualización: Descarga cancelada");
  EXPECT_TRUE(temp_folders().empty());
}

TEST_F(UpdaterTest, RefusesAPackageThatDoesNotMatchItsSignature) {
  const Json release = publish({file_entry("fondalia", "programa 1.2.0")});
  struct Case {
    const char* what;
    std::function<void(Json& release, fs::path& package)> spoil;
  };
  const std::vector<Case> cases = {
      {"bytes changed after signing",
       [](Json&, fs::path& p) {
         std::string bytes = test::read_file(p);
         bytes[bytes.size() / 2] ^= 0x20;
         test::write_file(p, bytes);
       }},
      {"another package with this one's signature",
       [&](Json&, fs::path& p) {
         test::write_zip(p, {file_entry("fondalia", "programa malicioso")});
       }},
      {"signed with another key",
       [&](Json& r, fs::path& p) {
         fs::create_directories(work.path() / "otra");
         const test::TestKey other = test::make_test_key(work.path() / "otra");
         const Json sig = test::sign_with(other, p);
         r["signature"] = sig["signature"];
         r["sha256"] = sig["sha256"];
         fs::remove_all(work.path() / "otra");
       }},
      {"no signature published", [](Json& r, fs::path&) { r.erase("signature"); }},
      {"digest does not match", [](Json& r, fs::path&) { r["sha256"] = std::string(64, '0'); }},
  };
  const test::Snapshot before = test::snapshot(app);
  for (const Case& c : cases) {
    Json r = release;
    fs::path package = work.path() / "descargado.zip";
    fs::copy_file(service->root() / "packages" / "fondalia-1.2.0.zip", package,
                  fs::copy_options::overwrite_existing);
    c.spoil(r, package);
    offer(r);
    AutoUpdater u = updater();
    u.check_for_updates();
    testing::internal::CaptureStderr();
    const Status applied = u.apply_update(package);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    EXPECT_FALSE(applied) << c.what;
    EXPECT_FALSE(applied.detail().empty()) << c.what;
    EXPECT_EQ(test::snapshot(app), before) << c.what;
    EXPECT_TRUE(temp_folders().empty()) << c.what << ": nothing was unpacked";
    EXPECT_FALSE(fs::exists(work.path() / "Fondalia_backup")) << c.what;
  }
  // Without any reply there is nothing to verify against.
  AutoUpdater fresh = updater();
  EXPECT_FALSE(fresh.apply_update(service->root() / "packages" / "fondalia-1.2.0.zip"));
}

TEST_F(UpdaterTest, RefusesSignedPackagesWithEntriesEscapingTheFolder) {
  const std::vector<std::pair<const char*, ZipEntry>> cases = {
      {"parent steps", file_entry("../../fuera.txt", "x")},
      {"parent steps inside a folder", file_entry("assets/../../fuera.txt", "x")},
      {"absolute name", file_entry((work.path() / "fuera.txt").string(), "x")},
      {"symbolic link", {"assets/enlace", work.path().string(), 0120777, std::nullopt}},
      {"device", {"consola", "", 0020620, std::nullopt}},
  };
  const test::Snapshot before = test::snapshot(app);
  for (const auto& [what, bad] : cases) {
    offer(publish(
        {file_entry("fondalia", "programa 1.2.0"), bad, file_entry("zz_ultimo.txt", "después")}));
    AutoUpdater u = updater();
    u.check_for_updates();
    const auto package = u.download_update();
    ASSERT_TRUE(package) << what;
    EXPECT_FALSE(u.apply_update(*package)) << what;
    EXPECT_EQ(test::snapshot(app), before) << what;
    EXPECT_FALSE(fs::exists(work.path() / "fuera.txt")) << what;
    EXPECT_FALSE(fs::exists(tmp / "fuera.txt")) << what;
    for (const std::string& folder : temp_folders()) {
      EXPECT_EQ(folder.rfind("fondalia_extract_", 0), std::string::npos) << what;
    }
  }
}

TEST_F(UpdaterTest, AFailureMidwayRestoresTheProgram) {
  // The package's last entry is a file where the program has a folder with content: it
  // cannot be put in place after the earlier entries have already been replaced.
  fs::create_directories(app / "zz_datos");
  test::write_file(app / "zz_datos" / "tabla.csv", "1;2");
  const test::Snapshot before = test::snapshot(app);
  offer(publish({file_entry("fondalia", "programa 1.2.0"), file_entry("assets/logo.png", "nuevo"),
                 file_entry("nuevo.txt", "nuevo"), file_entry("zz_datos", "un archivo")}));
  AutoUpdater u = updater();
  u.check_for_updates();
  const auto package = u.download_update();
  ASSERT_TRUE(package);
  const Status applied = u.apply_update(*package);
  ASSERT_FALSE(applied);
  EXPECT_NE(applied.detail().find("zz_datos"), std::string::npos) << applied.detail();
  const test::Snapshot after = test::snapshot(app);
  EXPECT_EQ(after, before) << test::describe(after);
  EXPECT_TRUE(fs::exists(*package)) << "a failed update keeps its package";
}

TEST_F(UpdaterTest, AProgramFolderGivenWithATrailingSlashBacksUpBesideIt) {
  offer(publish({file_entry("fondalia", "programa 1.2.0")}));
  AutoUpdater u(app.string() + "/", "1.1.0", connection());
  u.check_for_updates();
  const auto package = u.download_update();
  ASSERT_TRUE(package);
  ASSERT_TRUE(u.apply_update(*package));
  EXPECT_TRUE(fs::exists(work.path() / "Fondalia_backup" / "fondalia"));
  EXPECT_FALSE(fs::exists(app / "_backup"));
}

TEST_F(UpdaterTest, AnInterruptedInstallsLeftoversGoAtTheNextStart) {
  // What an install cut short leaves: half-built entries beside the program's files, the
  // downloaded package and a half-unpacked copy in the temporary folder.
  test::write_file(app / ".fondalia-new-fondalia", "programa 1.2.0 a medias");
  fs::create_directories(app / ".fondalia-new-assets");
  test::write_file(app / ".fondalia-new-assets" / "logo.png", "a medias");
  fs::create_directories(tmp / "fondalia_update_Ab12Cd");
  test::write_file(tmp / "fondalia_update_Ab12Cd" / "update.zip", "paquete");
  fs::create_directories(tmp / "fondalia_extract_Ef34Gh" / "assets");
  // What must stay: the program, the backup of the last update, other programs' files.
  fs::create_directories(work.path() / "Fondalia_backup");
  test::write_file(work.path() / "Fondalia_backup" / "fondalia", "programa 1.0.0");
  test::write_file(tmp / "otro_programa.txt", "ajeno");
  test::write_file(app / "notas.fondalia-new-", "del usuario");
  const test::Snapshot program = test::snapshot(app);

  EXPECT_EQ(remove_update_leftovers(app), 4);

  test::Snapshot expected = program;
  std::erase_if(expected.items,
                [](const auto& item) { return item.first.starts_with(".fondalia-new-"); });
  EXPECT_EQ(test::snapshot(app), expected) << test::describe(test::snapshot(app));
  EXPECT_EQ(temp_folders(), std::vector<std::string>{"otro_programa.txt"});
  EXPECT_TRUE(fs::exists(work.path() / "Fondalia_backup" / "fondalia"));
  EXPECT_EQ(remove_update_leftovers(app), 0) << "nothing left the second time";
}

// A second window starting while the first one downloads leaves the first one's folders
// alone; folders of programs that are gone are leftovers.
TEST_F(UpdaterTest, LeftoversOfProgramsStillRunningAreKept) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string running = std::to_string(::getpid());
  const std::string dead = std::to_string(gone);
  struct Case {
    std::string name;
    bool kept;
  };
  const Case cases[] = {
      {"fondalia_update_" + running + "-Ab12Cd", true},
      {"fondalia_extract_" + running + "-Ef34Gh", true},
      {"fondalia_update_" + dead + "-Ab12Cd", false},
      {"fondalia_extract_" + dead + "-Ef34Gh", false},
      {"fondalia_update_Xy98Zw", false},  // no owner in the name
  };
  for (const Case& c : cases) {
    fs::create_directories(tmp / c.name);
    test::write_file(tmp / c.name / "update.zip", "paquete");
  }
  remove_update_leftovers(app);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(tmp / c.name / "update.zip"), c.kept) << c.name;

  // The folders this program makes carry its process id.
  offer(publish({file_entry("fondalia", "programa 1.2.0")}));
  AutoUpdater u = updater();
  u.check_for_updates();
  const auto package = u.download_update();
  ASSERT_TRUE(package);
  EXPECT_TRUE(
      package->parent_path().filename().string().starts_with("fondalia_update_" + running + "-"));
  remove_update_leftovers(app);
  EXPECT_TRUE(fs::exists(*package));
}

// ---------------------------------------------------------------------------------------
// The in-app install: download, signature, install, in one go

// Bytes that do not compress, so that a package takes a while to arrive.
std::string noise(size_t n) {
  std::string bytes(n, '\0');
  std::uint32_t state = 7;
  for (char& ch : bytes) {
    state = state * 1103515245u + 12345u;
    ch = static_cast<char>(state >> 24);
  }
  return bytes;
}

TEST_F(UpdaterTest, InstallUpdateReportsTheDownloadThenTheInstall) {
  const std::string program = noise(300'000);
  offer(publish({file_entry("fondalia", program)}));
  AutoUpdater checker = updater();
  const Json reply = checker.check_for_updates();
  std::vector<std::pair<UpdateStage, int>> steps;
  AutoUpdater u = updater();  // a fresh client, given the start-up check's reply
  std::vector<std::string> lines;
  const Status result = install_update(
      u, reply, service_host(),
      [&](UpdateStage stage, int percent) {
        steps.emplace_back(stage, percent);
        return true;
      },
      [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(result.ok()) << result.detail();
  EXPECT_TRUE(lines.empty()) << "a success has nothing to tell the terminal";
  EXPECT_EQ(test::read_file(app / "fondalia"), program);
  EXPECT_EQ(test::read_file(app / "notas_usuario.txt"), "no tocar");
  EXPECT_TRUE(temp_folders().empty()) << "the download and its folder are gone";

  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps.back(), std::make_pair(UpdateStage::installing, 100));
  int last = -1;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    EXPECT_EQ(steps[i].first, UpdateStage::downloading);
    EXPECT_GE(steps[i].second, last) << "the percentage never goes back";
    last = steps[i].second;
  }
  EXPECT_EQ(last, 100) << "the download ends complete";
}

TEST_F(UpdaterTest, InstallUpdateFailuresLeaveTheProgramAsItWasAndNoDownload) {
  // The program has a folder where the package below has a file: its install fails
  // after the earlier entries have been replaced, and is rolled back.
  fs::create_directories(app / "zz_datos");
  test::write_file(app / "zz_datos" / "tabla.csv", "1;2");
  const test::Snapshot before = test::snapshot(app);
  const Json good = publish({file_entry("fondalia", "programa 1.2.0")});
  const Json midway = publish(
      {file_entry("fondalia", "programa 1.3.0"), file_entry("zz_datos", "un archivo")}, "1.3.0");
  const Json other = publish({file_entry("fondalia", "programa malicioso")}, "6.6.6");
  struct Case {
    const char* what;
    Json release;
    std::function<void(Json& reply)> edit;   // on the reply the check received
    std::function<bool(UpdateStage)> go_on;  // what the one watching answers
    std::string error;                       // exact, or a prefix ending in "…"
    const char* console;                     // what the terminal line starts with; empty: no line
  };
  const char* const download = "Error descargando actualización: ";
  const char* const apply = "Error aplicando actualización: ";
  const std::string port = std::to_string(service->port());
  const auto always = [](UpdateStage) { return true; };
  const std::vector<Case> cases = {
      {"signature of another package", good,
       [&](Json& r) {
         r["signature"] = other["signature"];
         r.erase("sha256");
       },
       always, "La firma del paquete no es válida: el paquete no procede de Fondalia o está dañado",
       apply},
      {"no signature", good, [](Json& r) { r.erase("signature"); }, always,
       "El servidor no ha publicado la firma del paquete", apply},
      {"signed, but its install fails midway", midway, [](Json&) {}, always,
       "no se pudo reemplazar \"zz_datos\"…", apply},
      {"package missing on the service", good,
       [&](Json& r) { r["download_url"] = service->base_url() + "/packages/no-existe.zip"; },
       always, "El servidor de actualizaciones no encuentra lo pedido (HTTP 404)", download},
      {"address on another host", good,
       [&](Json& r) { r["download_url"] = "https://localhost:" + port + "/packages/x.zip"; },
       always, "la dirección de descarga no es la del servicio de actualizaciones", ""},
      {"plain http", good,
       [&](Json& r) { r["download_url"] = "http://127.0.0.1:" + port + "/packages/x.zip"; }, always,
       "la dirección de descarga no es la del servicio de actualizaciones", ""},
      {"no address", good, [](Json& r) { r.erase("download_url"); }, always,
       "la dirección de descarga no es la del servicio de actualizaciones", ""},
      {"stopped during the download", good, [](Json&) {}, [](UpdateStage) { return false; },
       "Descarga cancelada", download},
      {"stopped before the install", good, [](Json&) {},
       [](UpdateStage stage) { return stage == UpdateStage::downloading; },
       "actualización cancelada antes de instalarla", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offer(c.release);
    Json reply = updater().check_for_updates();
    c.edit(reply);
    AutoUpdater u = updater();
    std::vector<std::string> lines;
    testing::internal::CaptureStderr();
    const Status result = install_update(
        u, reply, service_host(), [&](UpdateStage stage, int) { return c.go_on(stage); },
        [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "only the sink hears of it";
    ASSERT_FALSE(result.ok());
    if (c.error.ends_with("…")) {
      const std::string prefix = c.error.substr(0, c.error.size() - std::string("…").size());
      EXPECT_EQ(result.detail().rfind(prefix, 0), 0u) << result.detail();
    } else {
      EXPECT_EQ(result.detail(), c.error);
    }
    std::vector<std::string> expected_lines;
    if (*c.console != '\0') expected_lines.push_back(c.console + result.detail());
    EXPECT_EQ(lines, expected_lines);
    EXPECT_EQ(test::snapshot(app), before) << test::describe(test::snapshot(app));
    EXPECT_TRUE(temp_folders().empty()) << "the download does not stay behind";
  }
}

}  // namespace
}  // namespace fondalia
