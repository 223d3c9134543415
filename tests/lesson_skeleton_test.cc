// The lesson skeleton at the keyboard, through a small lesson written on it
// (tests/programs/skeleton_lesson.cc): title box, rows in their roles, rows
// continued without a line end, a demonstration, a placed row, pauses with
// and without "? " and clearing, the red test intro and test page, and the
// three closing boxes with their answers, the hand-over without a box, and
// a chain of lessons unwinding. What a closing box does with its answers and
// how the chain unwinds is proven here once for every lesson; each lesson's
// own test checks only its box's text and the lesson it offers. The next
// lessons are stand-ins that show "STAND-IN <name>" and end after one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

constexpr std::uint8_t E = kExplanation;
constexpr std::uint8_t L = kListing;
constexpr std::uint8_t T = kTest;

class LessonSkeletonTest : public ProgramFolderTest {
 protected:
  LessonSkeletonTest() {
    folder_.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "skeleton_lesson", "skeleton_lesson");
    for (const char* next : {"lektion3", "lektion7", "lektion8", "klausur"}) {
      AddStandIn(folder_, next);
    }
  }

  std::unique_ptr<CourseRun> Start(std::string_view variant = "A") {
    RunOptions options = Options();
    options.environment = {{"SKELETON_VARIANT", std::string(variant)}};
    return Started("skeleton_lesson", options);
  }

  // From the start to the closing box, with a right and a wrong answer.
  static void ToClosingBox(CourseRun& run) {
    for (const char* line : {"", "", "", "cls", "20,40", ""}) Answer(run, line);
  }
};

TEST_F(LessonSkeletonTest, FirstPageShowsEveryKindOfRow) {
  auto run = Start();
  Page page{"first page",
                  E,
                  {{1, kStarRow},
                   {2, " *                             LEKTION 9 - Probe                             *"},
                   {3, kStarRow},
                   {5, " 10 PRINT \"Hallo\"", L},
                   {9, " blau schwarz"},
                   {10, " Smiley ☻"},
                   {20, "         Zeile 20"},
                   // The one pause with "? " after its text.
                   {21, Blanks(30) + "weiter mit -ENTER-? "}},
                  {{6, 2}},
                  {21, 51},
                  // A row continued without a line end keeps each piece's colour.
                  {{9, 1, 5, L}}};
  ExpectPage(*run, page);
}

TEST_F(LessonSkeletonTest, PauseThatKeepsTheScreenLetsTheLessonClearInAnotherRole) {
  auto run = Start();
  Answer(*run, "");
  // A plain COLOR for a row, then a pause in the listing colour.
  ExpectPage(*run, {"second page", E, {{1, " gelb", 0x7E}, {2, Blanks(28) + "weiter mit -ENTER-", L}}, {}, {2, 47}});
  Answer(*run, "");
  // Cleared black on white; the test prompt follows in red.
  ExpectPage(*run,
             {"third page", E, {{1, " Seite drei"}, {3, Blanks(14) + kTestPrompt, T}}, {}, {3, 15 + Cells(kTestPrompt)}});
}

TEST_F(LessonSkeletonTest, AnyLineAtAPauseGoesOnLikeEnter) {
  auto with_enter = Start();
  auto with_text = Start();
  Answer(*with_enter, "");
  Answer(*with_text, "abc");
  EXPECT_EQ(with_text->ScreenWithAttributes(), with_enter->ScreenWithAttributes());
  EXPECT_EQ(with_text->Cursor(), with_enter->Cursor());
}

TEST_F(LessonSkeletonTest, TestPageIsRedWithItsBoxAndQuestions) {
  auto run = Start();
  for (const char* line : {"", "", ""}) Answer(*run, line);
  // The box, one empty row, the first question.
  EXPECT_EQ(run->Cursor(), std::make_pair(5, 11));
  Answer(*run, "cls");
  Answer(*run, "20,40");
  ExpectPage(*run, {"test",
                    T,
                    {{1, kStarRow, T},
                     {2, " *                                       Test                                *", T},
                     {3, kStarRow, T},
                     {5, " Befehl : cls", T},
                     {7, Blanks(21) + "☻    R I C H T I G    ☻", T},
                     {9, " Welche Zeilen ?", T},
                     {10, " ? 20,40", T},
                     {12, "  Leider nicht ganz korrekt !", T},
                     PauseRow(14, 31)},
                    {},
                    AfterPause(14, 31)});
}

struct Variant {
  std::string name;
  BoxVariant kind;
  int next_lesson;
  std::string next_program;
  // Where the cursor stands once "Q" has been typed and entered.
  std::pair<int, int> cursor_after_quit;
  ClosingBoxRows box = ClosingBox(kind, next_lesson);
};

const std::vector<Variant>& Variants() {
  static const std::vector<Variant> variants = {
      {"A", BoxVariant::A, 3, "lektion3", {10, 1}},
      {"B", BoxVariant::B, 7, "lektion7", {10, 55}},  // no line end after the answer
      {"C", BoxVariant::C, 8, "lektion8", {13, 1}},
  };
  return variants;
}

TEST_F(LessonSkeletonTest, ClosingBoxesShowTheirRowsAndWaitInTheBox) {
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE("variant " + variant.name);
    auto run = Start(variant.name);
    ToClosingBox(*run);
    ExpectPage(*run, ClosingBoxPage(variant.kind, variant.next_lesson));
  }
}

TEST_F(LessonSkeletonTest, ClosingBoxesEndOnlyOnASingleQ) {
  struct Case {
    std::string typed;
    bool hands_over;
  };
  const Case cases[] = {
      {"q", false},  {"Q", false}, {"qq", true}, {" q", true}, {" Q", true},
      {"Q ", true},  {"q ", true},  {"", true},   {"x", true},  {"quit", true},
  };
  for (const Variant& variant : Variants()) {
    for (const Case& c : cases) {
      SCOPED_TRACE("variant " + variant.name + ", typed \"" + c.typed + "\"");
      auto run = Start(variant.name);
      ToClosingBox(*run);
      Answer(*run, c.typed);
      if (c.hands_over) {
        EXPECT_EQ(run->RowText(1), "STAND-IN " + variant.next_program) << run->Screen();
        EXPECT_EQ(run->Chain(), (std::vector<std::string>{"skeleton_lesson", variant.next_program}));
        Answer(*run, "q");
        EXPECT_TRUE(run->WaitForEnd()) << "the lesson ends as soon as the next one has ended";
        EXPECT_EQ(run->RowText(1), "STAND-IN " + variant.next_program) << "no lesson screen on the way back";
      } else {
        EXPECT_TRUE(run->WaitForEnd());
        EXPECT_EQ(run->exit_status(), 0);
        if (c.typed == "Q") {
          EXPECT_EQ(run->Cursor(), variant.cursor_after_quit);
        }
        // The answer was typed inside the box.
        const std::string answer_row = run->Row(variant.box.waiting_cursor.first);
        EXPECT_EQ(run->Character(variant.box.waiting_cursor.first, variant.box.waiting_cursor.second),
                  static_cast<std::uint8_t>(c.typed[0]))
            << answer_row;
      }
    }
  }
}

// A chain of lessons: this one hands over to a lesson that hands over to a
// third (copies of this lesson, under the name its box offers). When the
// innermost ends, the two waiting lessons end at once: each one's Run
// returns into its caller's, which ends too and shows nothing more.
TEST(LessonSkeletonChainTest, ChainOfLessonsUnwindsAtOnceWhenTheInnermostEnds) {
  ProgramFolder folder;
  folder.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "skeleton_lesson", "skeleton_lesson");
  folder.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "skeleton_lesson", "lektion3");
  CourseRun run("skeleton_lesson", InFolder(folder));
  ASSERT_TRUE(run.WaitForInput());
  const std::vector<std::string> chain = {"skeleton_lesson", "lektion3", "lektion3"};
  for (std::size_t depth = 1; depth <= chain.size(); ++depth) {
    ASSERT_EQ(run.Chain(), std::vector<std::string>(chain.begin(), chain.begin() + static_cast<long>(depth)));
    for (const char* line : {"", "", "", "cls", "20,40", ""}) Answer(run, line);
    ASSERT_EQ(run.RowText(8), ClosingBox(BoxVariant::A, 3).rows[1]) << run.Screen();
    if (depth < chain.size()) Answer(run, "");
  }
  run.Type("q");
  ASSERT_TRUE(run.WaitForInput());
  const std::string innermost_box = run.ScreenWithAttributes();
  run.Press(testing::Key::Enter);
  ASSERT_TRUE(run.WaitForEnd()) << run.Screen();
  EXPECT_EQ(run.exit_status(), 0);
  // The innermost lesson's box, with its "q", is the last screen.
  EXPECT_EQ(run.ScreenWithAttributes(), innermost_box);
}

// Without a closing box (lesson 8) the last test pause hands over at once,
// with no box to answer, and the lesson ends when that program has ended.
TEST_F(LessonSkeletonTest, LessonWithoutClosingBoxHandsOverAfterItsTest) {
  auto run = Start("HandOver");
  for (const char* line : {"", "", "", "cls", "20,40"}) Answer(*run, line);
  Answer(*run, "");
  EXPECT_EQ(run->Chain(), (std::vector<std::string>{"skeleton_lesson", "klausur"}));
  EXPECT_EQ(run->RowText(1), "STAND-IN klausur") << run->Screen();
  Answer(*run, "");
  EXPECT_TRUE(run->WaitForEnd()) << "the lesson ends as soon as the program it handed over to has ended";
}

// An answer longer than the room left in the box runs over its right border
// and wraps to the next row; it is still taken as one line. Here its last
// letter, a lone "q" at the start of the next row, is no quit answer.
TEST_F(LessonSkeletonTest, LongClosingBoxAnswerWrapsAndIsTakenWhole) {
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE("variant " + variant.name);
    auto run = Start(variant.name);
    ToClosingBox(*run);
    const auto [row, column] = variant.box.waiting_cursor;
    const std::string box_row_start = run->Text(row, 1, column - 1);
    const std::string filler = Times("x", 81 - column);
    run->Type(filler + "q");
    ASSERT_TRUE(run->WaitForInput());
    EXPECT_EQ(run->Text(row, 1, 80), box_row_start + filler) << run->Screen();
    EXPECT_EQ(run->Text(row + 1, 1, 1), "q") << run->Screen();
    run->Press(testing::Key::Enter);
    ASSERT_TRUE(run->WaitForInput()) << run->Screen();
    EXPECT_EQ(run->RowText(1), "STAND-IN " + variant.next_program) << run->Screen();
    EXPECT_EQ(run->Chain(), (std::vector<std::string>{"skeleton_lesson", variant.next_program}));
  }
}

// Without the next lesson's program the interpreter tells so in its own
// words, and the lesson ends all the same: control goes back to its caller.
TEST_F(LessonSkeletonTest, MissingNextLessonIsReportedAndTheLessonEnds) {
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE("variant " + variant.name);
    ProgramFolder lesson_only;
    lesson_only.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "skeleton_lesson", "skeleton_lesson");
    RunOptions options = InFolder(lesson_only);
    options.environment = {{"SKELETON_VARIANT", variant.name}};
    CourseRun run("skeleton_lesson", options);
    ASSERT_TRUE(run.WaitForInput());
    ToClosingBox(run);
    run.TypeLine("");
    ASSERT_TRUE(run.WaitForEnd()) << run.Screen();
    const std::string screen = run.Screen();
    EXPECT_NE(screen.find(variant.next_program), std::string::npos) << screen;
    EXPECT_NE(screen.find("not found"), std::string::npos) << screen;
    // The box is still there above the message.
    EXPECT_EQ(run.RowText(variant.box.first_row + 1), variant.box.rows[1]);
  }
}

}  // namespace
}  // namespace tavolin
