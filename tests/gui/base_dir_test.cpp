// Where the window finds its assets and the demo session: beside the program, in the installed
// share folder, or in the source tree.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "gui/kitchora_app.hpp"

namespace fondalia::gui {
namespace {

TEST(BaseDir, ProgramFolderThenInstalledShareThenSourceTree) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString r = root.path();
  // beside/: a program folder with assets next to it (a portable copy)
  // usr/bin + usr/share/fondalia/assets: the installed package
  // bare/bin: nothing next to it
  for (const char* d : {"beside/assets", "usr/bin", "usr/share/fondalia/assets", "bare/bin"})
    ASSERT_TRUE(QDir(r).mkpath(QString::fromUtf8(d)));
  // Both places hold assets: the program's own folder wins.
  ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("both/bin/assets")));
  ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("both/share/fondalia/assets")));

  const QString source_root = QString::fromUtf8(FONDALIA_SOURCE_ROOT);
  const struct {
    QString exe_dir;
    QString expected;
  } cases[] = {
      {r + "/beside", r + "/beside"},     {r + "/usr/bin", r + "/usr/share/fondalia"},
      {r + "/both/bin", r + "/both/bin"}, {r + "/bare/bin", source_root},
      {QString(), source_root},
  };
  for (const auto& c : cases)
    EXPECT_EQ(base_dir_for(c.exe_dir), c.expected) << c.exe_dir.toStdString();
}

}  // namespace
}  // namespace fondalia::gui
