// Whether the program may replace its own files, or a package manager looks after them.
#pragma once

#include <filesystem>

namespace fondalia {

// True when the program in `app_dir` may be updated in place (a portable copy): the folder
// exists, this user can write into it and into its parent (the backup goes beside it), and
// it is not one of the system's folders that the package manager owns (/usr, /bin, /lib…),
// which stay out of bounds even for an administrator.
bool can_update_in_place(const std::filesystem::path& app_dir);

}  // namespace fondalia
