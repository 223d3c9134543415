// The lesson menu at the keyboard: its screen, the programs its answers
// start (stand-ins linked under the lessons' names show which one ran), the
// way back to the main menu, and a lesson that is not installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

constexpr const char* kStartedPrograms[] = {"lektion1", "lektion2", "lektion3", "lektion4", "lektion5",
                                            "lektion6", "lektion7", "lektion8", "befehle"};

class LessonMenuTest : public ProgramFolderTest {
 protected:
  // The main program and, under the names the lesson menu starts, a stand-in
  // that shows "STAND-IN <name>" and waits for a line; the intro is missing.
  LessonMenuTest() {
    folder_.Add("tavolin");
    for (const char* name : kStartedPrograms) AddStandIn(folder_, name);
  }

  // From the start to the lesson menu.
  static void OpenLessonMenu(CourseRun& run, std::string_view key = "l") {
    ASSERT_TRUE(run.WaitForInput());
    ExpectMainMenu(run);
    Answer(run, key);
    ExpectPage(run, LessonMenuPage());
  }
};

TEST_F(LessonMenuTest, LOpensTheLessonMenuInBothCases) {
  for (const char* key : {"l", "L"}) {
    SCOPED_TRACE(std::string("key \"") + key + "\"");
    CourseRun run("tavolin", Options());
    OpenLessonMenu(run, key);
  }
}

enum class Outcome { Starts, MainMenu, Redraw };

struct MenuAnswer {
  std::string_view answer;
  Outcome outcome;
  std::string_view program = {};
};

constexpr MenuAnswer kAnswers[] = {
    {"1", Outcome::Starts, "lektion1"}, {"2", Outcome::Starts, "lektion2"},
    {"3", Outcome::Starts, "lektion3"}, {"4", Outcome::Starts, "lektion4"},
    {"5", Outcome::Starts, "lektion5"}, {"6", Outcome::Starts, "lektion6"},
    {"7", Outcome::Starts, "lektion7"}, {"8", Outcome::Starts, "lektion8"},
    {"b", Outcome::Starts, "befehle"},  {"B", Outcome::Starts, "befehle"},
    {"z", Outcome::MainMenu},           {"Z", Outcome::MainMenu},
    {"bb", Outcome::Redraw},            {" b", Outcome::Redraw},
    {"9", Outcome::Redraw},             {"0", Outcome::Redraw},
    {"12", Outcome::Redraw},            {" 2", Outcome::Redraw},
    {"", Outcome::Redraw},              {"zz", Outcome::Redraw},
    {"l", Outcome::Redraw},             {"q", Outcome::Redraw},
};

TEST_F(LessonMenuTest, EachAnswerStartsItsProgramLeavesOrRedraws) {
  CourseRun run("tavolin", Options());
  OpenLessonMenu(run);
  for (const MenuAnswer& answer : kAnswers) {
    SCOPED_TRACE("answer \"" + std::string(answer.answer) + "\"");
    // The answer stands on the prompt row until the menu reacts.
    run.Type(answer.answer);
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.Row(20), Padded("     BITTE WÄHLEN SIE EINE LEKTION : " + std::string(answer.answer)));
    Answer(run, "");
    switch (answer.outcome) {
      case Outcome::Starts:
        EXPECT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", std::string(answer.program)}));
        EXPECT_EQ(run.RowText(1), "STAND-IN " + std::string(answer.program)) << run.Screen();
        // The program ends: the menu is drawn again over what it left.
        Answer(run, "q");
        ExpectPage(run, LessonMenuPage());
        break;
      case Outcome::MainMenu:
        ExpectMainMenu(run);
        Answer(run, "L");
        ExpectPage(run, LessonMenuPage());
        break;
      case Outcome::Redraw:
        ExpectPage(run, LessonMenuPage());
        break;
    }
  }
}

TEST_F(LessonMenuTest, WithoutTheLessonProgramOneJustRedrawsTheMenu) {
  ProgramFolder only_main;
  only_main.Add("tavolin");
  CourseRun run("tavolin", InFolder(only_main));
  OpenLessonMenu(run);
  Answer(run, "1");
  ExpectPage(run, LessonMenuPage());
}

// The interpreter's message for the missing program is cleared by the menu
// at once; an interpreter that waits for a line after the command shows it.
TEST_F(LessonMenuTest, WithoutTheLessonProgramOneShowsTheInterpretersMessageThenTheMenu) {
  ProgramFolder only_main;
  only_main.Add("tavolin");
  CourseRun run("tavolin", WithPausingInterpreter(InFolder(only_main)));
  // The intro is missing too, and told about the same way.
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_NE(run.Screen().find("vorspann"), std::string::npos) << run.Screen();
  EXPECT_NE(run.Screen().find("not found"), std::string::npos) << run.Screen();
  Answer(run, "");
  OpenLessonMenu(run);

  Answer(run, "1");
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", "pausing_interpreter"}));
  // Below the prompt row, where the cursor stood; the words are the
  // interpreter's (dash: "lektion1: not found", bash: "command not found").
  EXPECT_NE(run.RowText(21).find("lektion1"), std::string::npos) << run.Screen();
  EXPECT_NE(run.RowText(21).find("not found"), std::string::npos) << run.Screen();
  EXPECT_EQ(run.RowText(6), "                Lektion 1  -  Befehle für die Programmeingabe");
  EXPECT_EQ(run.RowText(20), "     BITTE WÄHLEN SIE EINE LEKTION : 1");
  Answer(run, "");
  ExpectPage(run, LessonMenuPage());
}

// The main program finds its lessons beside its own executable, also when
// started through a symbolic link from another folder: a lesson missing
// there or not executable gets the interpreter's message and the menu, and
// a program of the same name in the current directory is never run, even
// with "." and an empty entry on the search path.
TEST_F(LessonMenuTest, ALessonPlantedInTheCurrentDirectoryIsNeverRun) {
  namespace fs = std::filesystem;
  enum class Lesson { Missing, NotExecutable };
  for (const Lesson lesson : {Lesson::Missing, Lesson::NotExecutable}) {
    SCOPED_TRACE(lesson == Lesson::Missing ? "missing" : "not executable");
    ProgramFolder course;
    course.Add("tavolin");
    if (lesson == Lesson::NotExecutable) {
      course.AddScript("lektion2", "echo NOT EXECUTABLE RAN");
      fs::permissions(course.path() + "/lektion2", fs::perms::owner_read | fs::perms::owner_write);
    }
    ProgramFolder elsewhere;  // the link and the planted lesson
    fs::create_directory(elsewhere.path() + "/links");
    fs::create_symlink(course.path() + "/tavolin", elsewhere.path() + "/links/tavolin");
    const std::string marker = elsewhere.path() + "/planted-ran";
    elsewhere.AddScript("lektion2", "touch '" + marker + "'; echo PLANTED RAN");
    RunOptions options;
    options.program_folder = elsewhere.path() + "/links";
    options.working_directory = elsewhere.path();
    options.environment = {{"PATH", ".::" + elsewhere.path() + "/links:/usr/bin:/bin"}};
    for (const bool pausing : {false, true}) {
      SCOPED_TRACE(pausing ? "through an interpreter that waits" : "directly");
      CourseRun run("tavolin", pausing ? WithPausingInterpreter(options) : options);
      ASSERT_TRUE(run.WaitForInput());
      if (pausing) Answer(run, "");  // the missing intro's message
      OpenLessonMenu(run);
      Answer(run, "2");
      if (pausing) {
        EXPECT_NE(run.RowText(21).find("lektion2"), std::string::npos) << run.Screen();
        EXPECT_EQ(run.Screen().find("RAN"), std::string::npos) << run.Screen();
        Answer(run, "");
      }
      ExpectPage(run, LessonMenuPage());
      EXPECT_EQ(run.Chain(), std::vector<std::string>{"tavolin"});
      EXPECT_FALSE(fs::exists(marker)) << "the planted lektion2 ran";
    }
  }
}

}  // namespace
}  // namespace tavolin
