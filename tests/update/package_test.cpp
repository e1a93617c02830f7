// Package authenticity, confined unpacking and all-or-nothing installation, without the
// network.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "test_support.hpp"
#include "update/install_entries.hpp"
#include "update/package_signature.hpp"
#include "update/safe_unzip.hpp"
#include "update/update_leftovers.hpp"

namespace fondalia {
namespace {
namespace fs = std::filesystem;
using test::file_entry;
using test::folder_entry;
using test::ZipEntry;

// Holds a read-only descriptor for one scope. If open() fails, get() returns -1 and the destructor
// leaves it alone, so the tests see the failure through the function that receives the descriptor.
class Fd {
 public:
  explicit Fd(const fs::path& p) : fd_(open(p.c_str(), O_RDONLY)) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

TEST(Base64, RoundTripsAndRejectsMalformedText) {
  // The explicit length keeps the leading zero byte, since a plain C string would end there and be
  // empty. The space after \x10 ends the escape, as "abc" would otherwise be read as more hex
  // digits.
  const std::string bytes("\x00\xff\x10 abc\x80", 8);
  const std::string text = encode_base64(bytes);
  EXPECT_EQ(decode_base64(text), bytes);
  EXPECT_EQ(decode_base64("  " + text + "\n"), bytes);
  // Eight bytes make two groups of three and one of two, hence twelve characters of which the last
  // is padding.
  EXPECT_EQ(encode_base64("Fondalia"), "Rm9uZGFsaWE=");
  // In order: the padding is missing (11 characters), a character lies outside the alphabet, and
  // text follows the padding.
  for (const char* bad : {"Rm9uZGFsaWE", "Rm9u*GFsaWE=", "Rm9uZGFsaWE=x"}) {
    EXPECT_FALSE(decode_base64(bad).has_value()) << bad;
  }
}

// Gives each test a fresh key pair, a package and the fields that sign_with() returns for it, so a
// test may damage its copy of any of them without touching the others.
class SignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key = test::make_test_key(dir.path());
    package = dir.path() / "paquete.zip";
    // The package is 200,003 bytes long and uniform up to its last three, so a test knows which
    // byte it replaces at a given offset.
    test::write_file(package, std::string(200'000, 'x') + "fin");
    published = test::sign_with(key, package);
  }
  test::TempDir dir;
  test::TestKey key;
  fs::path package;
  Json published;
};

TEST_F(SignatureTest, AcceptsTheSignedPackageAndPublishesItsDigest) {
  // One descriptor serves all three checks below, so each must cover the whole package wherever
  // the previous one left the file offset.
  Fd fd(package);
  EXPECT_TRUE(verify_package(fd.get(), key.public_key, published["signature"].get<std::string>(),
                             published["sha256"].get<std::string>())
                  .ok());
  // The digest published is the package's SHA-256, compared without regard to case.
  EXPECT_EQ(published["sha256"].get<std::string>().size(), 64u);
  std::string upper = published["sha256"];
  // toupper() is undefined for negative values, hence the step through unsigned char. Only the
  // letters a to f change here; the digits stay as they are.
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(
      verify_package(fd.get(), key.public_key, published["signature"].get<std::string>(), upper)
          .ok());
  // The digest is optional; the signature is not.
  EXPECT_TRUE(
      verify_package(fd.get(), key.public_key, published["signature"].get<std::string>(), "").ok());
}

TEST_F(SignatureTest, RefusesEverythingThatIsNotOurSignatureOverTheseBytes) {
  // make_test_key() uses a fixed file name and key generation refuses an existing file, so the
  // second key needs a folder of its own.
  fs::create_directories(dir.path() / "otra");
  const test::TestKey other = test::make_test_key(dir.path() / "otra");
  const std::string sig = published["signature"];
  const std::string sha = published["sha256"];
  // One bit is flipped in the decoded bytes, which are encoded again later. The result is still
  // good base64 of the right length, so it has to be refused for its value and not for its form.
  std::string flipped_sig = *decode_base64(sig);
  flipped_sig[5] ^= 1;

  struct Case {
    const char* what;
    std::string public_key, signature, sha256;
    bool tamper;
  };
  // Each row spoils one thing and keeps the rest valid, so a refusal points at a single check. The
  // first row gives no digest, which leaves the signature alone to notice the change; "digest of
  // something else" is the reverse, with a good signature and a well-formed but wrong digest.
  const std::vector<Case> cases = {
      {"package changed after signing", key.public_key, sig, "", true},
      {"package changed, digest given", key.public_key, sig, sha, true},
      {"another key", other.public_key, sig, sha, false},
      {"signature altered", key.public_key, encode_base64(flipped_sig), sha, false},
      {"no signature", key.public_key, "", sha, false},
      {"signature not base64", key.public_key, "@@@", sha, false},
      {"signature too short", key.public_key, encode_base64("corta"), sha, false},
      {"digest of something else", key.public_key, sig, std::string(64, 'a'), false},
      {"public key unusable", "no-es-una-clave", sig, sha, false},
  };
  for (const Case& c : cases) {
    const fs::path p = dir.path() / "copia.zip";
    // A new copy per case undoes the tampering of the case before and leaves the signed original
    // intact.
    fs::copy_file(package, p, fs::copy_options::overwrite_existing);
    if (c.tamper) {
      std::string bytes = test::read_file(p);
      // Offset 100,000 falls among the 200,000 'x' characters, so exactly one byte changes and the
      // size stays the same.
      bytes[100'000] = 'y';
      test::write_file(p, bytes);
    }
    Fd fd(p);
    const Status check = verify_package(fd.get(), c.public_key, c.signature, c.sha256);
    EXPECT_FALSE(check.ok()) << c.what;
  }
}

TEST(KeyFile, IsOwnerOnlyNeverOverwrittenAndRejectsGarbage) {
  test::TempDir dir;
  const fs::path file = dir.path() / "clave";
  const Outcome<std::string> pub = generate_key_file(file.string());
  ASSERT_TRUE(pub) << pub.detail();
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string before = test::read_file(file);
  // A second call on the same path has to fail and also leave the bytes alone; a version that
  // truncated the file before refusing would pass the first check and fail the next.
  EXPECT_FALSE(generate_key_file(file.string()));
  EXPECT_EQ(test::read_file(file), before);

  SecretKey key;
  const Status loaded = load_secret_key(file.string(), key);
  ASSERT_TRUE(loaded) << loaded.detail();
  // The public key obtained from the loaded file must equal the one reported at generation, which
  // ties the stored secret to the key that clients are given.
  EXPECT_EQ(key.public_key_b64(), *pub);

  test::write_file(dir.path() / "mala", "esto no es una clave\n");
  EXPECT_FALSE(load_secret_key((dir.path() / "mala").string(), key));
  EXPECT_FALSE(load_secret_key((dir.path() / "no-existe").string(), key));
}

// ---------------------------------------------------------------------------------------
// Unpacking

class UnzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dest = dir.path() / "extraccion";
    fs::create_directories(dest);
  }
  // Writes the entries to an archive beside the destination, not in it, so that a snapshot of the
  // destination holds extracted items only. The archive is truncated on each call, and a test may
  // call this repeatedly.
  Status unzip(const std::vector<ZipEntry>& entries) {
    const fs::path zip = dir.path() / "p.zip";
    test::write_zip(zip, entries);
    Fd fd(zip);
    return extract_zip_confined(fd.get(), dest);
  }
  test::TempDir dir;
  fs::path dest;
};

TEST_F(UnzipTest, KeepsContentPermissionsAndTimes) {
  // Both times are even because the classic zip timestamp counts in steps of two seconds; an odd
  // value could come back one second off.
  const std::time_t t1 = 1'600'000'000, t2 = 1'500'000'000;
  // "datos/" has no entry of its own, so extraction must create that parent itself. The leading
  // "./" must vanish from the resulting path, and the accented name must survive as UTF-8.
  const Status r =
      unzip({folder_entry("bin/", 0750), file_entry("bin/fondalia", "ELF", 0755, t1),
             file_entry("datos/tabla.json", "{}", 0640, t2), file_entry("./léeme.txt", "hola")});
  ASSERT_TRUE(r.ok()) << r.detail();
  const test::Snapshot s = test::snapshot(dest);
  // An assertion and not an expectation, because at() below would throw if the item were missing.
  ASSERT_TRUE(s.items.count("bin/fondalia")) << test::describe(s);
  EXPECT_EQ(s.items.at("bin/fondalia").content, "ELF");
  EXPECT_EQ(s.items.at("bin/fondalia").perms, 0755u);
  EXPECT_EQ(s.items.at("bin/fondalia").mtime, t1);
  // The folder must end up with its own mode even though a file was written into it after its
  // entry.
  EXPECT_EQ(s.items.at("bin").perms, 0750u);
  EXPECT_EQ(s.items.at("datos/tabla.json").perms, 0640u);
  EXPECT_EQ(s.items.at("datos/tabla.json").mtime, t2);
  EXPECT_EQ(s.items.at("léeme.txt").content, "hola");
}

TEST_F(UnzipTest, EntriesWithoutUnixAttributesGetOrdinaryPermissions) {
  // Mode 0 makes write_zip() mark the entry as made on DOS, so there are no Unix permissions to
  // copy and extraction has to choose 0644 itself.
  ZipEntry plain{"nota.txt", "texto", 0, std::nullopt};
  ASSERT_TRUE(unzip({plain}).ok());
  EXPECT_EQ(fs::status(dest / "nota.txt").permissions() & fs::perms::all, fs::perms(0644));
}

TEST_F(UnzipTest, RefusesEntriesThatCouldLandOutsideTheFolder) {
  struct Case {
    const char* what;
    ZipEntry entry;
  };
  // Names are tried with both kinds of slash. The deeper one goes down two folders and up three,
  // ending one level above the destination. In the last five rows the name is harmless and the
  // type bits of the mode are the reason to refuse, for example 0120000 for a link and 0010000 for
  // a pipe.
  const std::vector<Case> cases = {
      {"parent step", file_entry("../fuera.txt", "x")},
      {"parent step deeper", file_entry("a/b/../../../fuera.txt", "x")},
      {"parent step, backslash", file_entry("..\\fuera.txt", "x")},
      {"absolute", file_entry("/tmp/fuera.txt", "x")},
      {"absolute, backslash", file_entry("\\fuera.txt", "x")},
      {"drive letter", file_entry("C:/fuera.txt", "x")},
      {"symbolic link", {"enlace", "/etc", 0120777, std::nullopt}},
      {"character device", {"dispositivo", "", 0020666, std::nullopt}},
      {"block device", {"disco", "", 0060660, std::nullopt}},
      {"named pipe", {"tuberia", "", 0010644, std::nullopt}},
      {"socket", {"enchufe", "", 0140755, std::nullopt}},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty folder, so leftovers of an earlier case can neither hide a
    // failure nor cause one.
    fs::remove_all(dest);
    fs::create_directories(dest);
    // A harmless entry first, the bad one after it: the whole extraction still fails.
    const Status r = unzip({file_entry("bueno.txt", "ok"), c.entry});
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.kind(), FailureKind::unreadable) << c.what << ": the package, not the disk";
    EXPECT_FALSE(fs::exists(dir.path() / "fuera.txt")) << c.what;
    // symlink_status() looks at the link itself; plain exists() on the path would follow it and
    // report on the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dest / "enlace"))) << c.what;
  }
}

TEST_F(UnzipTest, RefusesAFileWhereAFolderWasAndNonArchives) {
  // "a" is already a regular file when "a/b" needs it to be a folder.
  EXPECT_FALSE(unzip({file_entry("a", "x"), file_entry("a/b", "y")}).ok());

  const fs::path not_zip = dir.path() / "no.zip";
  // The text starts with the same two letters as a zip record, but no archive structure follows,
  // so a check of those letters alone would not be enough.
  test::write_file(not_zip, "PK esto no es un zip");
  Fd fd(not_zip);
  EXPECT_FALSE(extract_zip_confined(fd.get(), dest).ok());
}

// ---------------------------------------------------------------------------------------
// Installation over the program folder

class InstallTest : public ::testing::Test {
 protected:
  // Lays out an old and a new version that differ in every way an install must handle: "fondalia"
  // and "lib" exist in both, "lib/plugins" and the session file only in the old one, "nuevo.txt"
  // and "zz_assets" only in the new one.
  void SetUp() override {
    app = dir.path() / "app";
    backup = dir.path() / "app_backup";
    source = dir.path() / "nueva";
    fs::create_directories(app / "lib" / "plugins");
    test::write_file(app / "fondalia", "v1 programa");
    test::write_file(app / "lib" / "core.so", "v1 core");
    test::write_file(app / "lib" / "plugins" / "viejo.so", "v1 plugin");
    test::write_file(app / "sesion_usuario.json", "datos del usuario");
    fs::permissions(app / "fondalia", fs::perms(0755));
    // Two days of age give the program a time that a freshly rewritten file would not have.
    fs::last_write_time(app / "fondalia",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));

    fs::create_directories(source / "lib");
    test::write_file(source / "fondalia", "v2 programa");
    test::write_file(source / "lib" / "core.so", "v2 core");
    test::write_file(source / "nuevo.txt", "v2 nuevo");
    test::write_file(source / "zz_assets", "v2 assets");
  }
  test::TempDir dir;
  fs::path app, backup, source;
};

TEST_F(InstallTest, ReplacesFoldersWholeAndFilesInPlaceLeavingOthersAlone) {
  // Mode and time are made different from those of the installed program (0755, two days old), so
  // the checks below can only pass if both come from the new file.
  fs::permissions(source / "fondalia", fs::perms(0750));
  const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  fs::last_write_time(source / "fondalia", when);
  const test::Snapshot before = test::snapshot(app);

  ASSERT_TRUE(install_entries(source, app, backup).ok());
  EXPECT_EQ(test::read_file(app / "fondalia"), "v2 programa");
  EXPECT_EQ(fs::status(app / "fondalia").permissions() & fs::perms::all, fs::perms(0750));
  EXPECT_EQ(fs::last_write_time(app / "fondalia"), when);
  EXPECT_EQ(test::read_file(app / "lib" / "core.so"), "v2 core");
  EXPECT_FALSE(fs::exists(app / "lib" / "plugins")) << "a folder is replaced completely";
  EXPECT_EQ(test::read_file(app / "nuevo.txt"), "v2 nuevo");
  EXPECT_EQ(test::read_file(app / "sesion_usuario.json"), "datos del usuario");
  // No working names may remain in the program folder. rfind() with position 0 tests for a prefix,
  // not for a match anywhere in the name.
  for (const auto& e : fs::directory_iterator(app)) {
    EXPECT_EQ(e.path().filename().string().rfind(".fondalia-new", 0), std::string::npos);
  }
  // The replaced entries are kept, exactly as they were, in the backup.
  test::Snapshot kept = test::snapshot(backup);
  // The session file was not replaced, so it does not belong in the backup. "nuevo.txt" and
  // "zz_assets" had no earlier version and are absent from both snapshots.
  test::Snapshot expected = before;
  expected.items.erase("sesion_usuario.json");
  EXPECT_EQ(kept, expected) << test::describe(kept);
}

TEST_F(InstallTest, AFailureAtAnyStepLeavesTheProgramAsItWas) {
  // The top-level entries of the new version in name order. A failure at "fondalia" has little to
  // undo, while one at "zz_assets" comes after the others and must take back two replacements and
  // one added file.
  const std::vector<std::string> order = {"fondalia", "lib", "nuevo.txt", "zz_assets"};
  for (const std::string& failing : order) {
    const test::Snapshot before = test::snapshot(app);
    // The callback receives the name of the entry being handled. An exception from it must not
    // escape: it has to become a failed Status that carries its text.
    const Status r = install_entries(source, app, backup, [&](const std::string& name) {
      if (name == failing) throw std::runtime_error("disco lleno");
    });
    EXPECT_FALSE(r.ok()) << failing;
    EXPECT_NE(r.detail().find("disco lleno"), std::string::npos) << r.detail();
    const test::Snapshot after = test::snapshot(app);
    EXPECT_EQ(after, before) << "failing at " << failing << "\n" << test::describe(after);
  }
}

// The program killed outright (no chance to roll back) at any point of an install: the next
// start finds the journal, puts the folder back from the backup and says so once.
TEST_F(InstallTest, AnInstallKilledAtAnyEntryIsRolledBackAtTheNextStart) {
  // Taken once, outside the loop, so every round must bring the folder back to the very same
  // state, including the round that completes.
  const test::Snapshot before = test::snapshot(app);
  for (const std::string killed_at : {"fondalia", "lib", "nuevo.txt", "zz_assets", ""}) {
    // The install runs in a child because SIGKILL cannot be caught: no destructor or handler gets
    // to tidy up. The child leaves through _exit() when it survives, which skips the TempDir
    // destructor that would delete the folder the parent still uses.
    const pid_t pid = ::fork();
    if (pid == 0) {
      (void)install_entries(source, app, backup, [&](const std::string& name) {
        if (name == killed_at) ::kill(::getpid(), SIGKILL);
      });
      ::_exit(0);  // "" lets the install finish
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Runs only after waitpid() has returned, so the child can no longer change the folder. It is
    // called after a completed install too, where it must report nothing and leave the new version
    // in place.
    const std::optional<std::string> notice = recover_from_interrupted_update(app, dir.path());
    if (killed_at.empty()) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_FALSE(notice) << *notice;
      EXPECT_EQ(test::read_file(app / "fondalia"), "v2 programa");
      // Back to the old version for the next round, as a fresh copy would be.
      ASSERT_TRUE(install_entries(backup, app, dir.path() / "otra_copia").ok());
      // Installing the backup restores "fondalia" and "lib" but leaves other entries alone, so the
      // two files that only the new version has are removed by hand.
      fs::remove(app / "nuevo.txt");
      fs::remove(app / "zz_assets");
      EXPECT_EQ(test::snapshot(app), before) << test::describe(test::snapshot(app));
      continue;
    }
    // Shows that the child really died at the chosen entry; had the callback never seen that name,
    // the child would have exited normally.
    ASSERT_TRUE(WIFSIGNALED(status)) << killed_at;
    ASSERT_TRUE(notice) << killed_at;
    EXPECT_EQ(*notice,
              "La última actualización no llegó a terminar; se ha vuelto a la versión anterior "
              "desde la copia de seguridad.");
    EXPECT_EQ(test::snapshot(app), before) << "killed at " << killed_at << "\n"
                                           << test::describe(test::snapshot(app));
    EXPECT_FALSE(recover_from_interrupted_update(app, dir.path())) << "said once only";
  }
}

// Here the failure comes from the file system and not from the callback, so the rollback is tried
// on a real error.
TEST_F(InstallTest, AFileThatCannotReplaceAFolderRollsBackEarlierEntries) {
  // "zz_assets" comes last, after the other entries were replaced, and cannot be put
  // over the folder of the same name that holds files.
  fs::create_directories(app / "zz_assets");
  test::write_file(app / "zz_assets" / "logo.png", "png");
  const test::Snapshot before = test::snapshot(app);
  EXPECT_FALSE(install_entries(source, app, backup).ok());
  EXPECT_EQ(test::snapshot(app), before) << test::describe(test::snapshot(app));
}

// The backup must describe one install only. A file left from an earlier one would otherwise be
// put back by a later recovery as if it had belonged to the program.
TEST_F(InstallTest, AStaleBackupIsReplaced) {
  fs::create_directories(backup);
  test::write_file(backup / "resto.txt", "de otra vez");
  ASSERT_TRUE(install_entries(source, app, backup).ok());
  EXPECT_FALSE(fs::exists(backup / "resto.txt"));
  EXPECT_EQ(test::read_file(backup / "fondalia"), "v1 programa");
}

// ---------------------------------------------------------------------------------------
// The signing tool

TEST(SigningTool, MakesAKeyAndSignsWhatTheClientAccepts) {
  test::TempDir dir;
  const std::string tool = FONDALIA_SIGN_TOOL;
  const fs::path key_file = dir.path() / "release.key";
  std::string out;
  ASSERT_EQ(test::run_program({tool, "generar-clave", key_file.string()}, &out), 0);
  // The tool prints the public key on its first line; anything after it is ignored here.
  const std::string public_key = out.substr(0, out.find('\n'));
  const std::string secret = test::read_file(key_file);
  // Twenty characters from the start of the key file serve as a probe, since output that quoted
  // the file from its beginning would contain them.
  EXPECT_EQ(out.find(secret.substr(0, 20)), std::string::npos) << "the secret is never printed";

  ASSERT_EQ(test::run_program({tool, "clave-publica", key_file.string()}, &out), 0);
  EXPECT_EQ(out, public_key + "\n");

  const fs::path package = dir.path() / "fondalia-1.2.0.zip";
  // Pseudo-random bytes hardly compress, so the archive stays near 1,500,000 / 1,048,576 = 1.43
  // MB. The fixed seed gives the same bytes on each run, and the top byte is taken because the low
  // bits of such a generator repeat quickly.
  std::string noise(1'500'000, '\0');
  unsigned state = 12345;
  for (char& c : noise) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  test::write_zip(package, {file_entry("fondalia", noise)});
  ASSERT_EQ(test::run_program({tool, "firmar", key_file.string(), package.string()}, &out), 0);
  EXPECT_EQ(out.find(secret.substr(0, 20)), std::string::npos);
  const Outcome<Json> fields = parse_json(out);
  ASSERT_TRUE(fields.ok()) << out;
  const double mb = static_cast<double>(fs::file_size(package)) / (1024 * 1024);
  // The tolerance is the largest error that rounding to two decimals can cause. The next check
  // makes sure the package is big enough for this one to mean something: with a tiny file, a
  // reported size of 0 would pass.
  EXPECT_NEAR(fields.value()["size_mb"].get<double>(), mb, 0.005);
  EXPECT_GT(mb, 1.4);
  Fd fd(package);
  EXPECT_TRUE(verify_package(fd.get(), public_key, fields.value()["signature"].get<std::string>(),
                             fields.value()["sha256"].get<std::string>())
                  .ok());

  struct Misuse {
    std::vector<std::string> args;
    int code;
  };
  // Code 2 stands for a command line the tool cannot accept, such as a missing argument or an
  // unknown command; code 1 for a valid command that failed.
  const std::vector<Misuse> misuse = {
      {{}, 2},
      {{"firmar", key_file.string()}, 2},
      {{"borrar", key_file.string()}, 2},
      {{"generar-clave", key_file.string()}, 1},  // never overwrites a key
      {{"firmar", (dir.path() / "no-existe.key").string(), package.string()}, 1},
      {{"firmar", key_file.string(), (dir.path() / "no-existe.zip").string()}, 1},
  };
  for (const Misuse& m : misuse) {
    std::vector<std::string> argv = {tool};
    argv.insert(argv.end(), m.args.begin(), m.args.end());
    EXPECT_EQ(test::run_program(argv), m.code) << (m.args.empty() ? "" : m.args[0]);
  }
  // Compared after all the misuse, so the refused "generar-clave" is also shown to have left the
  // key as it was.
  EXPECT_EQ(test::read_file(key_file), secret);
}

}  // namespace
}  // namespace fondalia
