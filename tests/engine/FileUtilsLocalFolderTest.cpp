// A language's own copies of content files: a copy in the local folder stands in for the shared
// file through every search path under the content root; a file without one is the shared file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/system/FileUtils.h"
#include "tests/support/Harness.h"

using jb::FileUtils;
namespace fs = std::filesystem;

namespace {

class LocalFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& files = FileUtils::shared();
    savedRoot_ = files.contentRoot();
    savedPaths_ = files.searchPaths();
    for (const char* f : {"skip.png", "bg.png", "CSV/table.csv", "en/skip.png", "en/CSV/table.csv", "abs/only.png"}) {
      fs::create_directories((root_.path() / f).parent_path());
      std::ofstream(root_.path() / f) << f;
    }
    files.setContentRoot(root_.path());
    files.setSearchPaths({"", "CSV/", (root_.path() / "abs").string()});
  }
  void TearDown() override {
    auto& files = FileUtils::shared();
    files.setLocalFolder("");
    files.setContentRoot(savedRoot_);
    files.setSearchPaths(savedPaths_);
  }
  static std::string found(const char* name) {
    const std::string path = FileUtils::shared().fullPathForFilename(name);
    return path.empty() ? "" : fs::relative(path, FileUtils::shared().contentRoot()).string();
  }

  jbtest::TempDir root_;
  fs::path savedRoot_;
  std::vector<std::string> savedPaths_;
};

TEST_F(LocalFolderTest, ACopyInTheLocalFolderStandsInForTheSharedFile) {
  const struct { const char* name; const char* shared; const char* local; } cases[] = {
      {"skip.png", "skip.png", "en/skip.png"},          // a copy: taken first
      {"bg.png", "bg.png", "bg.png"},                   // none: the shared file, as it is
      {"table.csv", "CSV/table.csv", "en/CSV/table.csv"},  // through a search path
      {"only.png", "abs/only.png", "abs/only.png"},     // an absolute search path has no copies
      {"missing.png", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(found(c.name), c.shared) << c.name << " without a local folder";
    FileUtils::shared().setLocalFolder("en");
    EXPECT_EQ(found(c.name), c.local) << c.name << " with en";
    FileUtils::shared().setLocalFolder("");
  }
  // A folder that does not exist changes nothing.
  FileUtils::shared().setLocalFolder("fr");
  EXPECT_EQ(found("skip.png"), "skip.png");
}

}  // namespace
