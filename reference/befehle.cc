#include "catalogue/programs.h"
#include "reference/command_overview.h"

int main() {
  return tavolin::RunCourseProgram(tavolin::programs::kCommandReference, tavolin::LineEditStyle::ScreenRow,
                                   tavolin::reference::CommandOverview);
}
