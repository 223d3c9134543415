// A course program that ends at once: the launcher's round trip.
#include "runtime/course.h"

int main() {
  return tavolin::RunCourseProgram("bench_quick", tavolin::LineEditStyle::Buffer, [](tavolin::Course&) {});
}
