// The catalogue of the course: the names of its programs, by which they start
// one another. Only names live here; what a program shows is its own, and
// the launcher starts any name it is given.
#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

namespace tavolin::programs {

inline constexpr std::string_view kMainMenu = "tavolin";
inline constexpr std::string_view kIntro = "vorspann";
inline constexpr std::string_view kExam = "klausur";
inline constexpr std::string_view kCommandReference = "befehle";

inline constexpr int kLessonCount = 8;

// The program of the lesson with `number` (1 to 8).
constexpr std::string_view Lesson(int number) {
  constexpr std::array<std::string_view, kLessonCount> kLessons = {
      "lektion1", "lektion2", "lektion3", "lektion4", "lektion5", "lektion6", "lektion7", "lektion8"};
  if (number < 1 || number > kLessonCount) throw std::out_of_range("no lesson of that number");
  return kLessons[static_cast<std::size_t>(number - 1)];
}

}  // namespace tavolin::programs
