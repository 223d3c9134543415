// Checks a lesson screen as the user sees it: rows given exactly with their
// ink, prose rows by the rules the course's prose keeps, every other row of
// the text window empty, and the attribute of every cell of rows 1 to 24.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/driver/course_run.h"

namespace tavolin::lesson_screen {

// COLOR fg,15 as attribute bytes: the lessons' three roles on white.
inline constexpr std::uint8_t kExplanation = 112;
inline constexpr std::uint8_t kListing = 113;
inline constexpr std::uint8_t kTest = 116;

// A prose row: a blank, then text, at most 79 characters.
inline constexpr int kProseWidth = 79;

struct ExactRow {
  int row;
  std::string text;  // UTF-8, all of it; the rest of the row is blank
  std::uint8_t ink = kExplanation;
};

struct ProseBlock {
  int first_row;
  int rows;
};

struct Screen {
  std::string name;
  std::vector<ExactRow> exact;
  std::vector<ProseBlock> prose = {};
  // The attribute of every cell not written by an exact row: the colours
  // the screen was cleared in.
  std::uint8_t paper = kExplanation;
  std::vector<int> checked_elsewhere = {};
};

inline int Cells(std::string_view utf8) {
  int cells = 0;
  for (const char c : utf8) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

inline std::string Padded(const std::string& text) {
  const int cells = Cells(text);
  return cells >= 80 ? text : text + std::string(static_cast<std::size_t>(80 - cells), ' ');
}

inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

inline std::string Pause(int blanks) { return Blanks(blanks) + "weiter mit -ENTER-"; }

inline const std::string kStarRow = " " + std::string(77, '*');

// The rules of a prose row of a lesson.
inline void ExpectProseRow(testing::CourseRun& run, int row) {
  const std::string text = run.RowText(row);
  ASSERT_GE(text.size(), 2u) << "row " << row << " is not prose: \"" << text << "\"";
  EXPECT_EQ(text[0], ' ') << "row " << row << ": \"" << text << "\"";
  EXPECT_NE(text[1], ' ') << "row " << row << ": \"" << text << "\"";
  EXPECT_LE(Cells(text), kProseWidth) << "row " << row << ": \"" << text << "\"";
}

inline void ExpectProseBlock(testing::CourseRun& run, const ProseBlock& block) {
  for (int row = block.first_row; row < block.first_row + block.rows; ++row) ExpectProseRow(run, row);
  const std::string last = run.RowText(block.first_row + block.rows - 1);
  // A word split at a row end goes on in the next row of the same block.
  EXPECT_FALSE(last.ends_with("-")) << "last row of the block from row " << block.first_row;
}

inline void ExpectScreen(testing::CourseRun& run, const Screen& screen) {
  SCOPED_TRACE("screen " + screen.name);
  std::array<std::array<std::uint8_t, 80>, 24> expected;
  for (auto& row : expected) row.fill(screen.paper);
  std::array<bool, 25> covered{};
  std::array<bool, 25> skipped{};
  for (const int row : screen.checked_elsewhere) skipped[row] = true;
  bool text_differs = false;

  for (const ExactRow& exact : screen.exact) {
    covered[exact.row] = true;
    const std::string shown = run.Row(exact.row);
    if (shown != Padded(exact.text)) text_differs = true;
    EXPECT_EQ(shown, Padded(exact.text)) << "row " << exact.row;
    for (int column = 1; column <= Cells(exact.text) && column <= 80; ++column) {
      expected[exact.row - 1][column - 1] = exact.ink;
    }
  }
  for (const ProseBlock& block : screen.prose) {
    for (int row = block.first_row; row < block.first_row + block.rows; ++row) {
      covered[row] = true;
      const int cells = Cells(run.RowText(row));
      for (int column = 1; column <= cells; ++column) expected[row - 1][column - 1] = kExplanation;
    }
    ExpectProseBlock(run, block);
  }
  for (int row = 1; row <= 24; ++row) {
    if (!covered[row] && !skipped[row]) {
      if (!run.RowText(row).empty()) text_differs = true;
      EXPECT_EQ(run.RowText(row), "") << "row " << row << " should be empty";
    }
  }
  for (int row = 1; row <= 24; ++row) {
    if (skipped[row]) continue;
    for (int column = 1; column <= 80; ++column) {
      const int want = expected[row - 1][column - 1];
      const int shown = run.Attribute(row, column);
      if (shown != want) {
        ADD_FAILURE() << "row " << row << ", column " << column << ": attribute " << shown
                      << ", expected " << want;
        text_differs = true;
        row = 25;
        break;
      }
    }
  }
  if (text_differs) ADD_FAILURE() << "the screen shown:\n" << run.ScreenWithAttributes();
}

}  // namespace tavolin::lesson_screen
