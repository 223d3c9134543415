// The page kit on a console of its own, driven in-process: the keys are in
// the keyboard queue before the pause or the key wait that takes them. The
// screen starts cleared white on black (attribute 0x07), so every cell the
// kit writes shows by its attribute, blanks included.
#include "runtime/page_kit.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "tests/machine_access.h"
#include "tests/driver/course_run.h"

namespace tavolin {
namespace {

using testing::Key;
using testing::KeyWord;

constexpr std::uint8_t kCleared = 0x07;

class PageKitTest : public ::testing::Test {
 protected:
  PageKitTest() {
    console_.Color(7, 0);
    console_.Cls();
  }

  void TypeLine(std::string_view text) {
    for (const char c : text) ASSERT_TRUE(testing::PushKey(*machine_, static_cast<std::uint8_t>(c)));
    Press(Key::Enter);
  }
  void Press(Key key) { ASSERT_TRUE(testing::PushKey(*machine_, KeyWord(key))); }
  bool KeysLeft() {
    return !testing::KeyboardEmpty(*machine_);
  }

  machine::Cell CellAt(int row, int column) {
    return testing::PageOf(*machine_).at(row, column);
  }
  // The characters of a row, trailing blanks dropped.
  std::string RowText(int row) {
    std::string out;
    for (int column = 1; column <= 80; ++column) out += static_cast<char>(CellAt(row, column).character);
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
  }
  // How many cells of a row, from column 1, the kit wrote (in `attribute`).
  int WrittenCells(int row, std::uint8_t attribute) {
    int cells = 0;
    while (cells < 80 && CellAt(row, cells + 1).attribute == attribute) ++cells;
    return cells;
  }
  std::pair<int, int> Cursor() {
    const machine::TextPage page = testing::PageOf(*machine_);
    return {page.cursor_row, page.cursor_column};
  }

  std::unique_ptr<machine::Machine> machine_ = machine::Machine::Create();
  TextConsole console_{*machine_, LineEditStyle::Buffer};
};

// The roles as COLOR fg,15 sets them; background 15 is stored as 7.
TEST_F(PageKitTest, RolesWriteTheirInkOnWhite) {
  const std::pair<TextRole, std::uint8_t> cases[] = {
      {TextRole::Explanation, 0x70}, {TextRole::Listing, 0x71}, {TextRole::Test, 0x74}};
  for (const auto& [role, attribute] : cases) {
    SetRole(console_, role);
    EXPECT_EQ(console_.attribute(), attribute);
  }
}

// The star rows are a blank and the asterisks, filled with blanks to the
// title row's length when that is longer, and never cut when it is shorter.
TEST_F(PageKitTest, TitleBoxStarRowsTakeTheTitleRowsLength) {
  struct Case {
    int stars;
    int title_cells;
    int star_row_cells;
  };
  const Case cases[] = {
      {77, 78, 78},  // the lessons, the exam, the reference
      {77, 79, 79},  // one longer (lesson 2, the menus: a trailing blank)
      {76, 78, 78},  // the introduction page: one blank after 76 stars
      {77, 40, 78},  // a short title row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars, title of " + std::to_string(c.title_cells));
    console_.Color(7, 0);
    console_.Cls();
    SetRole(console_, TextRole::Test);
    const std::string title = " *" + std::string(static_cast<std::size_t>(c.title_cells - 3), ' ') + "*";
    TitleBox(console_, title, c.stars);
    const std::string star_text = " " + std::string(static_cast<std::size_t>(c.stars), '*');
    for (const int row : {1, 3}) {
      EXPECT_EQ(RowText(row), star_text) << "row " << row;
      EXPECT_EQ(WrittenCells(row, 0x74), c.star_row_cells) << "row " << row;
    }
    EXPECT_EQ(WrittenCells(2, 0x74), c.title_cells);
    EXPECT_EQ(Cursor(), std::make_pair(4, 1));
  }
}

TEST_F(PageKitTest, PauseTakesAnyLineThenClearsInTheColoursOfThatMoment) {
  for (const char* typed : {"", "abc", "12"}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    console_.Color(7, 0);
    console_.Cls();
    console_.Print("page");
    console_.NewLine();
    SetRole(console_, TextRole::Listing);
    TypeLine(typed);
    PagePause(console_, 31);
    EXPECT_FALSE(KeysLeft());
    for (int row = 1; row <= 24; ++row) ASSERT_EQ(WrittenCells(row, 0x71), 80) << "row " << row;
    EXPECT_EQ(RowText(1), "");
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  }
}

TEST_F(PageKitTest, KeptPauseShowsItsPromptAndTheTypedLine) {
  SetRole(console_, TextRole::Explanation);
  TypeLine("x");
  PagePause(console_, 3, kContinuePrompt, QuestionMark::Add, AfterPause::Keep);
  EXPECT_EQ(RowText(1), "   weiter mit -ENTER-? x");
  EXPECT_EQ(CellAt(1, 1).attribute, 0x70);
  EXPECT_EQ(CellAt(2, 1).attribute, kCleared) << "nothing cleared";
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
}

// x$=INKEY$ : IF x$="" THEN GOTO ...: the key comes back as INKEY$ gives it
// and is neither shown nor left for the next input.
TEST_F(PageKitTest, KeyWaitReturnsTheKeyAndShowsNothing) {
  const std::pair<Key, std::string> keys[] = {{Key::Up, std::string("\0\x48", 2)}, {Key::Enter, "\r"}};
  for (const auto& [key, text] : keys) {
    Press(key);
    EXPECT_EQ(InkeyWait(console_), text);
    EXPECT_FALSE(KeysLeft());
  }
  ASSERT_TRUE(testing::PushKey(*machine_, 'a'));
  EXPECT_EQ(InkeyWait(console_), "a");
  EXPECT_EQ(RowText(1), "");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

}  // namespace
}  // namespace tavolin
