#include <cstdio>
#include <span>
#include <string>

#include "basic/devices.h"
#include "basic/interpreter.h"
#include "catalogue/programs.h"
#include "menu/command_line.h"
#include "menu/main_menu.h"
#include "platform/posix.h"

namespace {

// `tavolin basic [FILE]`: the interpreter in GW-BASIC's start state (80
// columns, light grey on black, the key line on). Without a file the banner
// and "Ok"; with one its program runs on a cleared screen and direct mode
// follows, "Ok" under its output.
int StartBasic(const std::string& file) {
  std::string program_text;
  if (!file.empty()) {
    std::string error;
    const std::optional<std::string> bytes =
        tavolin::platform::ReadWholeFile(file, tavolin::basic::kLongestProgramFileBytes, error);
    if (!bytes) {
      std::fprintf(stderr, "tavolin basic: %s kann nicht gelesen werden: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    program_text = *bytes;
  }
  return tavolin::RunCourseProgram(
      tavolin::programs::kMainMenu, tavolin::LineEditStyle::ScreenRow, [&](tavolin::Course& course) {
        course.console.Color(7, 0);
        course.console.Cls();
        course.console.Locate(1, 1);
        tavolin::basic::Interpreter basic(course.console);
        tavolin::basic::ConnectLauncher(basic, course.launcher);
        basic.keys().On();
        if (file.empty()) {
          basic.screen().Write(tavolin::menu::BasicBannerText());
          basic.screen().NewLine();
          basic.screen().Write(std::to_string(basic.FreeBytes()) + " Bytes free");
          basic.screen().NewLine();
        } else {
          // Tokenized, protected or text, as LOAD reads it; a file that is
          // no program shows GW-BASIC's error and direct mode follows.
          if (tavolin::basic::LoadProgramFile(basic, program_text)) basic.RunProgram();
        }
        basic.RunDirectMode();
      });
}

}  // namespace

int main(int argc, char** argv) {
  const auto command_line =
      tavolin::menu::ReadCommandLine(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
  if (command_line.action == tavolin::menu::CommandLineAction::StartBasic) {
    return StartBasic(command_line.basic_file);
  }
  if (command_line.action != tavolin::menu::CommandLineAction::StartCourse) {
    return tavolin::menu::AnswerCommandLine(command_line);
  }
  return tavolin::RunCourseProgram(tavolin::programs::kMainMenu, tavolin::LineEditStyle::ScreenRow,
                                   tavolin::menu::MainProgram);
}
