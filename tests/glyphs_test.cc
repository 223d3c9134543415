// The character generator's tables: every shape the PC distinguishes is
// distinct, and the committed tables are what the generator makes from the
// system's console fonts.
#include "machine/glyphs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "tests/temporary_directory.h"

namespace tavolin::machine {
namespace {

std::vector<std::uint8_t> Rows(int height, int code) {
  const auto glyph = Glyph(height, static_cast<std::uint8_t>(code));
  return {glyph.begin(), glyph.end()};
}

TEST(Glyphs, EveryCodeButTheBlanksHasAShapeOfItsOwnInEachCellSize) {
  for (const int height : {8, 14, 16}) {
    std::map<std::vector<std::uint8_t>, int> owner;
    for (int code = 0; code < 256; ++code) {
      const auto rows = Rows(height, code);
      const bool blank = code == 0 || code == 32 || code == 255;
      bool empty = true;
      for (const auto row : rows) empty = empty && row == 0;
      EXPECT_EQ(empty, blank) << "8x" << height << " code " << code;
      if (blank) continue;
      const auto [it, fresh] = owner.emplace(rows, code);
      // A font that lacks a character may show a look-alike (═ as ─, ► as →).
      EXPECT_TRUE(fresh) << "8x" << height << ": code " << code << " looks like code " << it->second;
    }
  }
}

TEST(Glyphs, TheBlocksFillTheirPartOfTheCell) {
  for (const int height : {8, 14, 16}) {
    for (int row = 0; row < height; ++row) {
      EXPECT_EQ(Rows(height, 219)[static_cast<std::size_t>(row)], 0xFF) << height;  // █
      EXPECT_EQ(Rows(height, 220)[static_cast<std::size_t>(row)], row >= height / 2 ? 0xFF : 0) << height;  // ▄
      EXPECT_EQ(Rows(height, 221)[static_cast<std::size_t>(row)], 0xF0) << height;  // ▌
    }
  }
}

#if defined(TAVOLIN_GLYPH_GENERATOR) && defined(TAVOLIN_GLYPH_TABLES)
TEST(Glyphs, TheCommittedTablesAreWhatTheGeneratorMakesFromTheConsoleFonts) {
  if (!std::filesystem::exists("/usr/share/consolefonts/FullGreek-VGA14.psf.gz")) {
    GTEST_SKIP() << "the console fonts are not installed";
  }
  // A folder of its own: other builds run this test at the same time.
  const testing::TemporaryFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string made = (folder.path() / "glyph_tables.cc").string();
  const std::string command = std::string(TAVOLIN_GLYPH_GENERATOR) + " " + made;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_EQ(read(made), read(TAVOLIN_GLYPH_TABLES));
}
#endif

}  // namespace
}  // namespace tavolin::machine
