// The about page's list: the licences of what the build packed, read from the content folder's
// licences/, and the licence a Debian copyright file gives the package as a whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/ShippedLicences.h"
#include "tests/support/Harness.h"

namespace {

using jarbloom::licenceOfCopyright;
using jarbloom::readShippedLicences;

// Takes the packed index.txt as the reference: the reader must give one entry for each line with
// text, in file order, and package, one space and version must join back into that line.
TEST(AboutLicences, EveryPackedPackageIsListedInTheIndexsOrderWithItsLicence) {
  const std::filesystem::path folder = std::filesystem::path(JB_CONTENT_DIR) / "licences";
  std::ifstream index(folder / "index.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(index, line);)
    if (!line.empty()) lines.push_back(line);
  // Two empty lists would agree in size and leave the loop nothing to check, so an empty index has
  // to fail here.
  ASSERT_FALSE(lines.empty()) << "the build packed no licences";

  const auto listed = readShippedLicences(folder);
  // Fatal on a mismatch, because the loop runs over listed but also indexes lines with the same i.
  ASSERT_EQ(listed.size(), lines.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].package + " " + listed[i].version, lines[i]);
    EXPECT_FALSE(listed[i].licence.empty()) << listed[i].package << " shows no licence";
  }
}

TEST(AboutLicences, TheWholePackagesLicenceIsTheOneOfFilesStar) {
  struct Case {
    const char* what;
    std::string copyright;
    std::string licence;
  };
  // The first case has GPL-2+ in an earlier paragraph, so taking the first License line would give
  // the wrong answer. Without a "Files: *" paragraph that first licence is the right one: MIT, not
  // GPL-3+.
  const Case cases[] = {
      {"Files: * after a paragraph for some files",
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
       "Files: src/extra/*\nLicense: GPL-2+\n\nFiles: *\nCopyright: someone\nLicense: zlib/libpng\n\n"
       "License: zlib/libpng\n This software is provided 'as-is'\n",
       "zlib/libpng"},
      {"Files: * first among several globs", "Files: * debian/*\nLicense: Expat\n", "Expat"},
      {"Windows line ends", "Files: *\r\nLicense: BSD-3-clause\r\n\r\n", "BSD-3-clause"},
      {"no Files: * paragraph: the first licence named", "Files: a.c\nLicense: MIT\n\nFiles: b.c\nLicense: GPL-3+\n",
       "MIT"},
      {"a file in no known format", "This package was debianized by someone.\nIt is free software.\n", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(licenceOfCopyright(c.copyright), c.licence) << c.what;
}

TEST(AboutLicences, AMissingFileOrAStrangeLineLosesNothingElse) {
  jbtest::TempDir dir;
  const auto folder = dir.path() / "licences";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(readShippedLicences(folder).empty()) << "no index: no list";
  // Four lines name a package and one is blank, so four entries are expected. The unnamed stream
  // closes at the end of the statement, which puts the text on disk before it is read.
  std::ofstream(folder / "index.txt") << "libfoo 1.2\n\nlibbare\n../secret 1\nlibgone 3\n";
  std::ofstream(folder / "libfoo.txt") << "Files: *\nLicense: Expat\n";
  std::ofstream(folder / "libbare.txt") << "Files: *\nLicense: MIT\n";
  // Lies where "../secret" plus ".txt" leads from the licences folder, so following that name
  // would show "Secret" at listed[2] instead of an empty licence.
  std::ofstream(dir.path() / "secret.txt") << "Files: *\nLicense: Secret\n";
  const auto listed = readShippedLicences(folder);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].licence, "Expat");
  EXPECT_EQ(listed[1].package, "libbare");
  EXPECT_EQ(listed[1].version, "");
  EXPECT_EQ(listed[1].licence, "MIT");
  EXPECT_EQ(listed[2].licence, "") << "a name with a path in it was read";
  EXPECT_EQ(listed[3].package, "libgone");
  EXPECT_EQ(listed[3].licence, "") << "its copyright file is missing";
}

}  // namespace
