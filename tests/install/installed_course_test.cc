// The installed course at the keyboard: the tavolin that stage.sh installed
// under PREFIX/bin (or, with TAVOLIN_INSTALLED_PREFIX=/usr, the one the
// Debian package installed), started from another folder with only the
// system's folders on PATH, reaches the main menu and starts a lesson, which
// it can only have found in PREFIX/libexec/tavoline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/driver/course_run.h"
#include "tests/screen_check.h"

namespace tavolin {
namespace {

using testing::CourseRun;
using testing::RunOptions;
using namespace testing::screen;

std::string InstalledPrefix() {
  const char* chosen = std::getenv("TAVOLIN_INSTALLED_PREFIX");
  return chosen != nullptr ? chosen : TAVOLIN_STAGED_PREFIX;
}

class InstalledCourse : public ::testing::Test {
 protected:
  InstalledCourse() {
    char pattern[] = "/tmp/tavolin-elsewhere-XXXXXX";
    elsewhere_ = mkdtemp(pattern);
  }
  ~InstalledCourse() override { std::filesystem::remove_all(elsewhere_); }

  RunOptions Options() const {
    RunOptions options;
    options.program_folder = InstalledPrefix() + "/bin";
    options.working_directory = elsewhere_;
    options.environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", elsewhere_}};
    return options;
  }

  // The intro plays until a key is pressed; where it is missing, the Enter
  // is an empty answer and the main menu draws itself again.
  static void PastTheIntro(CourseRun& run) {
    ASSERT_TRUE(run.WaitForInput()) << run.Screen();
    run.Press(testing::Key::Enter);
    ASSERT_TRUE(run.WaitForInput()) << run.Screen();
  }

  std::string elsewhere_;
};

TEST_F(InstalledCourse, ReachesTheMainMenuAndStartsALessonFromItsProgramFolder) {
  ASSERT_TRUE(std::filesystem::exists(InstalledPrefix() + "/libexec/tavoline/lektion2"));
  ASSERT_FALSE(std::filesystem::exists(InstalledPrefix() + "/bin/lektion2"));
  CourseRun run("tavolin", Options());
  PastTheIntro(run);
  ExpectMainMenu(run);
  Answer(run, "L");
  ExpectPage(run, LessonMenuPage());
  Answer(run, "2");
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", "lektion2"})) << run.Screen();
  EXPECT_EQ(run.Screen().find("not found"), std::string::npos) << run.Screen();
}

}  // namespace
}  // namespace tavolin
