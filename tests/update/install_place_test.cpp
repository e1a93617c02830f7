// Where the program may update itself: a portable copy, never the package manager's folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "test_support.hpp"
#include "update/install_place.hpp"

namespace fondalia {
namespace {
namespace fs = std::filesystem;

// can_update_in_place as an ordinary user would get it: the administrator may write
// anywhere, so when the tests run as root the question is asked from a child process
// that has become "nobody".
bool as_ordinary_user(const fs::path& folder) {
  if (geteuid() != 0) return can_update_in_place(folder);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(can_update_in_place(folder) ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
  EXPECT_NE(WEXITSTATUS(status), 2) << "could not become an ordinary user";
  return WEXITSTATUS(status) == 1;
}

TEST(InstallPlace, OnlyAFolderTheUserMayChangeOutsideTheSystemFolders) {
  test::TempDir work;
  const fs::path portable = work.path() / "Fondalia";
  fs::create_directories(portable);
  test::write_file(work.path() / "fondalia.txt", "no es una carpeta");
  fs::create_directory_symlink("/usr/bin", work.path() / "enlace_a_usr_bin");
  struct Case {
    const char* what;
    fs::path folder;
    bool in_place;
  };
  const std::vector<Case> cases = {
      {"portable copy in the user's folder", portable, true},
      {"the same, named with a trailing slash", portable.string() + "/", true},
      {"the Debian package's program folder", "/usr/bin", false},
      {"anywhere else the package manager installs", "/usr/share", false},
      {"a link into the package manager's folders", work.path() / "enlace_a_usr_bin", false},
      {"/bin, itself a link on merged systems", "/bin", false},
      {"the root folder", "/", false},
      {"a folder that does not exist", work.path() / "no-existe", false},
      {"a file", work.path() / "fondalia.txt", false},
      {"no folder at all", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(can_update_in_place(c.folder), c.in_place) << c.what;
  }
}

TEST(InstallPlace, BothTheFolderAndItsParentMustBeWritable) {
  test::TempDir work;
  fs::permissions(work.path(), fs::perms::all);  // so that an ordinary user reaches inside
  struct Case {
    const char* what;
    fs::perms parent, folder;
    bool in_place;
  };
  const fs::perms open = fs::perms::all;
  const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec |
                              fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
  const std::vector<Case> cases = {
      {"both writable", open, open, true},
      {"read-only program folder", open, read_only, false},
      {"read-only parent (the backup goes there)", read_only, open, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path parent = work.path() / ("caso" + std::to_string(n++));
    const fs::path folder = parent / "Fondalia";
    fs::create_directories(folder);
    fs::permissions(folder, c.folder);
    fs::permissions(parent, c.parent);
    EXPECT_EQ(as_ordinary_user(folder), c.in_place) << c.what;
    fs::permissions(parent, open);  // so that the folder can be removed
  }
}

}  // namespace
}  // namespace fondalia
