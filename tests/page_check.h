// Checks a whole screen of the main program as the user sees it: rows given
// exactly with their ink, prose rows by the rules the course's prose keeps,
// every other row of the text window empty, and the attribute of every cell
// of rows 1 to 24.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/driver/course_run.h"

namespace tavolin::page_check {

// COLOR fg,15 as attribute bytes: the page inks on white.
inline constexpr std::uint8_t kBlack = 112;
inline constexpr std::uint8_t kBlue = 113;
inline constexpr std::uint8_t kRed = 116;

// The widest a prose row may be: a blank and 77 characters.
inline constexpr int kProseWidth = 78;

struct ExactRow {
  int row;
  std::string text;  // all of it, trailing blanks included; the rest of the row is blank
  std::uint8_t attribute = kBlack;  // of the text's cells; the rest is black on white
};

// Cells whose attribute differs from their row's (a key letter, a mark).
struct Paint {
  int row;
  int column;
  int length;
  std::uint8_t attribute;
};

// Rows of prose: written to a summary, so checked by their rules only.
struct ProseBlock {
  int first_row;
  int rows;
  std::string last_row_ends_with = {};
};

struct Page {
  std::string name;
  std::vector<ExactRow> exact;
  std::vector<ProseBlock> prose;
  std::vector<Paint> paint;
  std::vector<int> checked_elsewhere;  // rows a separate check covers
  std::pair<int, int> cursor;
};

// The number of screen cells a UTF-8 text takes.
inline int Cells(std::string_view utf8) {
  int cells = 0;
  for (const char c : utf8) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

inline std::string Padded(const std::string& text) {
  return text + std::string(static_cast<std::size_t>(80 - Cells(text)), ' ');
}

// The rules of a prose row: it begins with exactly one blank and is at most
// 78 characters wide.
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
  if (!block.last_row_ends_with.empty()) {
    EXPECT_TRUE(last.ends_with(block.last_row_ends_with))
        << "\"" << last << "\" should end with \"" << block.last_row_ends_with << "\"";
  }
}

// `chain`: the programs running while the page waits.
inline void ExpectPage(testing::CourseRun& run, const Page& page,
                       const std::vector<std::string>& chain = {"tavolin"}) {
  SCOPED_TRACE("page " + page.name);
  std::array<std::array<std::uint8_t, 80>, 24> expected_attributes;
  for (auto& row : expected_attributes) row.fill(kBlack);
  std::array<bool, 25> covered{};
  std::array<bool, 25> skipped{};
  for (const int row : page.checked_elsewhere) skipped[row] = true;

  for (const ExactRow& exact : page.exact) {
    covered[exact.row] = true;
    EXPECT_EQ(run.Row(exact.row), Padded(exact.text)) << "row " << exact.row;
    for (int column = 1; column <= Cells(exact.text); ++column) {
      expected_attributes[exact.row - 1][column - 1] = exact.attribute;
    }
  }
  for (const ProseBlock& block : page.prose) {
    for (int row = block.first_row; row < block.first_row + block.rows; ++row) covered[row] = true;
    ExpectProseBlock(run, block);
  }
  for (int row = 1; row <= 24; ++row) {
    if (!covered[row] && !skipped[row]) {
      EXPECT_EQ(run.RowText(row), "") << "row " << row << " should be empty";
    }
  }
  for (const Paint& paint : page.paint) {
    for (int column = paint.column; column < paint.column + paint.length; ++column) {
      expected_attributes[paint.row - 1][column - 1] = paint.attribute;
    }
  }
  // The first differing cell is reported with the whole screen.
  for (int row = 1; row <= 24; ++row) {
    if (skipped[row]) continue;
    for (int column = 1; column <= 80; ++column) {
      const int expected = expected_attributes[row - 1][column - 1];
      const int shown = run.Attribute(row, column);
      if (shown != expected) {
        ADD_FAILURE() << "row " << row << ", column " << column << ": attribute " << shown
                      << ", expected " << expected << "\n"
                      << run.ScreenWithAttributes();
        row = 25;
        break;
      }
    }
  }
  EXPECT_EQ(run.Cursor(), page.cursor);
  EXPECT_EQ(run.Chain(), chain);
}

inline std::string Times(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The main menu waits for its answer (its own tests check it in full).
inline void ExpectMainMenu(testing::CourseRun& run) {
  EXPECT_EQ(run.RowText(8), "                     ║        H A U P T M E N Ü        ║") << run.Screen();
  EXPECT_EQ(run.RowText(22), "  BITTE WÄHLEN SIE EINEN MENÜPUNKT :");
  EXPECT_EQ(run.Cursor(), std::make_pair(22, 38));
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"tavolin"});
}

}  // namespace tavolin::page_check
