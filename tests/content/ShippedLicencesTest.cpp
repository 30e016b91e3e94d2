// The licences packed with the game are the ones of what it is made of, as the build found them:
// every package the index lists has its copyright text beside it, nothing else lies there, and
// the libraries and fonts the game cannot run without are among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/DataFixtures.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedLicences, TheIndexAndTheCopyrightTextsMatchAndCoverTheEngineAndTheFont) {
  const fs::path dir = fs::path(JB_CONTENT_DIR) / "licences";
  std::istringstream index(jbtest::readFile(dir / "index.txt"));
  std::set<std::string> listed;
  std::string all;
  for (std::string line; std::getline(index, line);) {
    const auto space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << "no version in \"" << line << "\"";
    const std::string package = line.substr(0, space);
    EXPECT_TRUE(listed.insert(package).second) << package << " listed twice";
    const std::string text = jbtest::readFile(dir / (package + ".txt"));
    EXPECT_FALSE(text.empty()) << package << " has no licence text";
    all += text;
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename() == "index.txt") continue;
    EXPECT_TRUE(listed.count(e.path().stem().string())) << e.path() << " is not in the index";
  }
  for (const char* needed : {"Upstream-Name: SDL\n", "SDL_ttf", "SDL_mixer", "WenQuanYi", "Quicksand"})
    EXPECT_NE(all.find(needed), std::string::npos) << "no licence mentions " << needed;
}

}  // namespace
