#include <span>

#include "catalogue/programs.h"
#include "menu/command_line.h"
#include "menu/main_menu.h"

int main(int argc, char** argv) {
  const auto command_line =
      tavolin::menu::ReadCommandLine(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
  if (command_line.action != tavolin::menu::CommandLineAction::StartCourse) {
    return tavolin::menu::AnswerCommandLine(command_line);
  }
  return tavolin::RunCourseProgram(tavolin::programs::kMainMenu, tavolin::LineEditStyle::ScreenRow,
                                   tavolin::menu::MainProgram);
}
