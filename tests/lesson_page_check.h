// Checks a lesson page as the user sees it: exact rows with their role's
// colour, prose rows by the rules the course's prose keeps (one leading
// blank, at most 79 characters, a split word only inside a block, the role's
// colour), every other row of the text window empty, and every cell not
// written in the colour the page was cleared in.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/driver/course_run.h"

namespace tavolin::lesson_check {

// COLOR fg,15 as attribute bytes.
inline constexpr std::uint8_t kExplanation = 112;  // black on white
inline constexpr std::uint8_t kListing = 113;      // blue on white
inline constexpr std::uint8_t kTest = 116;         // red on white

inline constexpr int kProseWidth = 79;

struct ExactRow {
  int row;
  std::string text;  // UTF-8, trailing blanks included
  std::uint8_t attribute = kExplanation;
};

struct ProseBlock {
  int first_row;
  int rows;
  std::uint8_t attribute = kExplanation;
  std::string last_row_ends_with = {};
};

// Cells of an exact row in another colour than the row's.
struct Paint {
  int row;
  int column;
  int length;
  std::uint8_t attribute;
};

struct LessonPage {
  std::string name;
  std::uint8_t cleared = kExplanation;  // the colour the page was cleared in
  std::vector<ExactRow> exact;
  std::vector<ProseBlock> prose;
  std::pair<int, int> cursor;
  std::vector<Paint> paint = {};
};

// Screen cells of a UTF-8 text.
inline int Cells(std::string_view utf8) {
  int cells = 0;
  for (const char c : utf8) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

inline std::string Padded(const std::string& text) {
  const int cells = Cells(text);
  return cells >= 80 ? text : text + std::string(static_cast<std::size_t>(80 - cells), ' ');
}

inline std::string Times(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}
inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// A row continues a split word when it begins with a small letter.
inline bool BeginsWithSmallLetter(std::string_view text) {
  if (text.size() < 2) return false;
  const std::string_view rest = text.substr(1);
  if (rest[0] >= 'a' && rest[0] <= 'z') return true;
  for (std::string_view small : {"ä", "ö", "ü", "ß"}) {
    if (rest.starts_with(small)) return true;
  }
  return false;
}

inline void ExpectProseBlock(testing::CourseRun& run, const ProseBlock& block) {
  for (int row = block.first_row; row < block.first_row + block.rows; ++row) {
    const std::string text = run.RowText(row);
    SCOPED_TRACE("prose row " + std::to_string(row) + ": \"" + text + "\"");
    ASSERT_GE(text.size(), 2u) << "not prose";
    EXPECT_EQ(text[0], ' ');
    EXPECT_NE(text[1], ' ');
    EXPECT_LE(Cells(text), kProseWidth);
    if (text.ends_with("-")) {
      ASSERT_LT(row, block.first_row + block.rows - 1) << "a split word ends the block";
      EXPECT_TRUE(BeginsWithSmallLetter(run.RowText(row + 1))) << "the split word goes on below";
    }
  }
  if (!block.last_row_ends_with.empty()) {
    const std::string last = run.RowText(block.first_row + block.rows - 1);
    EXPECT_TRUE(last.ends_with(block.last_row_ends_with))
        << "\"" << last << "\" should end with \"" << block.last_row_ends_with << "\"";
  }
}

inline void ExpectPage(testing::CourseRun& run, const LessonPage& page) {
  SCOPED_TRACE("page " + page.name);
  std::array<std::array<std::uint8_t, 80>, 24> expected;
  for (auto& row : expected) row.fill(page.cleared);
  std::array<bool, 25> covered{};

  for (const ExactRow& exact : page.exact) {
    covered[exact.row] = true;
    EXPECT_EQ(run.Row(exact.row), Padded(exact.text)) << "row " << exact.row;
    for (int column = 1; column <= Cells(exact.text) && column <= 80; ++column) {
      expected[exact.row - 1][column - 1] = exact.attribute;
    }
  }
  for (const ProseBlock& block : page.prose) {
    ExpectProseBlock(run, block);
    for (int row = block.first_row; row < block.first_row + block.rows; ++row) {
      covered[row] = true;
      const int cells = Cells(run.RowText(row));
      for (int column = 1; column <= cells; ++column) expected[row - 1][column - 1] = block.attribute;
    }
  }
  for (const Paint& paint : page.paint) {
    for (int column = paint.column; column < paint.column + paint.length; ++column) {
      expected[paint.row - 1][column - 1] = paint.attribute;
    }
  }
  for (int row = 1; row <= 24; ++row) {
    if (!covered[row]) {
      EXPECT_EQ(run.RowText(row), "") << "row " << row << " should be empty";
    }
  }
  // The first differing cell is reported with the whole screen.
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int want = expected[row - 1][column - 1];
      const int shown = run.Attribute(row, column);
      if (shown != want) {
        ADD_FAILURE() << "row " << row << ", column " << column << ": attribute " << shown
                      << ", expected " << want << "\n"
                      << run.ScreenWithAttributes();
        row = 25;
        break;
      }
    }
  }
  EXPECT_EQ(run.Cursor(), page.cursor);
}

// A pause prompt row and where the cursor waits after it.
inline ExactRow PauseRow(int row, int blanks, std::string_view text = "weiter mit -ENTER-",
                         std::uint8_t attribute = kExplanation) {
  return {row, Blanks(blanks) + std::string(text), attribute};
}
inline std::pair<int, int> AfterPause(int row, int blanks, std::string_view text = "weiter mit -ENTER-") {
  return {row, blanks + Cells(text) + 1};
}

}  // namespace tavolin::lesson_check
