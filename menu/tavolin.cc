#include "catalogue/programs.h"
#include "menu/main_menu.h"

int main() {
  return tavolin::RunCourseProgram(tavolin::programs::kMainMenu, tavolin::LineEditStyle::ScreenRow,
                                   tavolin::menu::MainProgram);
}
