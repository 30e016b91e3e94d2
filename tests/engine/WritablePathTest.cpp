// The folder the game writes to, given relative to where the game was started: what is written
// there is found again by its full name, however the content folders are searched.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/system/FileUtils.h"
#include "tests/support/Harness.h"

namespace fs = std::filesystem;

namespace {

TEST(WritablePathTest, ARelativeFolderIsKeptAsAbsoluteSoItsFilesAreFoundAgain) {
  jbtest::TempDir dir;
  const fs::path startedIn = fs::current_path();
  auto& files = jb::FileUtils::shared();
  const fs::path previous = files.writablePath();
  fs::current_path(dir.path());
  files.setWritablePath("save");
  const fs::path folder = files.writablePath();
  fs::current_path(startedIn);

  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(fs::equivalent(folder, dir.path() / "save"));
  const std::string photo = (folder / "screenshot.jpg").string();
  std::ofstream(photo) << "written";
  EXPECT_TRUE(files.isFileExist(photo)) << "found again from any working folder";
  EXPECT_EQ(files.readText(photo).value_or(""), "written");
  files.setWritablePath(previous);
}

}  // namespace
