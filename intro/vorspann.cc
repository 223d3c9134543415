#include "catalogue/programs.h"
#include "intro/animated_title.h"

int main() {
  return tavolin::RunCourseProgram(tavolin::programs::kIntro, tavolin::LineEditStyle::Buffer,
                                   tavolin::intro::AnimatedTitle);
}
