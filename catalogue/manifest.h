// The course manifest: one row per lesson program, in the order of the
// course. A row names the program, its number, its entry in the lesson menu,
// the title row of its title box, how it ends after its test (a closing box
// of variant A, B or C, or none) and its successor, the program it then runs.
// The lesson menu's rows and answers, each lesson's title box and successor,
// and the lesson count in the texts are read from here; adding a lesson is
// its folder, its test and one row below. The rows are checked at compile
// time: numbered 1, 2, … in order, named "lektionN", a successor that is a
// course program, and a closing box only where the successor is a lesson,
// whose number the box names.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "catalogue/programs.h"
#include "machine/cp437.h"

namespace tavolin::programs {

using machine::literals::operator""_cp;

// The closing boxes of the lessons (their rows are the lesson skeleton's):
// A after lessons 1 to 5, B after lesson 6, C after lesson 7.
enum class ClosingBoxVariant { A, B, C };

struct CourseLesson {
  int number;
  std::string_view program;
  // The lesson menu's entry: "Lektion N  -  " and this.
  std::string_view menu_title;
  // The middle row of the lesson's title box, as the lesson prints it.
  std::string_view title_row;
  // None: the lesson runs its successor right after the test.
  std::optional<ClosingBoxVariant> closing_box;
  std::string_view successor;
};

inline constexpr std::array kLessons = {
    CourseLesson{1, "lektion1", "Befehle für die Programmeingabe"_cp,
                 " *                    LEKTION 1 - Befehle für die Programmeingabe            *"_cp,
                 ClosingBoxVariant::A, "lektion2"},
    CourseLesson{2, "lektion2", "Grundlegende Befehle",
                 " *                       LEKTION 2 - grundlegende Befehle                    * ",
                 ClosingBoxVariant::A, "lektion3"},
    CourseLesson{3, "lektion3", "Variablen",
                 " *                             LEKTION 3 - Variablen                         *",
                 ClosingBoxVariant::A, "lektion4"},
    CourseLesson{4, "lektion4", "Funktionen",
                 " *                                     Funktionen                            *",
                 ClosingBoxVariant::A, "lektion5"},
    CourseLesson{5, "lektion5", "weitere Befehle & Funktionen",
                 " *                     LEKTION 5 - weitere Befehle & Funktionen              *",
                 ClosingBoxVariant::A, "lektion6"},
    CourseLesson{6, "lektion6", "Grafik",
                 " *                              LEKTION 6 - Grafik                           *",
                 ClosingBoxVariant::B, "lektion7"},
    CourseLesson{7, "lektion7", "Befehle für die Dateiverwaltung"_cp,
                 " *                    LEKTION 7 - Befehle für die Dateiverwaltung            *"_cp,
                 ClosingBoxVariant::C, "lektion8"},
    CourseLesson{8, "lektion8", "Sound/Musik",
                 " *                             Lektion 8 - Sound/Musik                       *",
                 std::nullopt, kExam},
};

inline constexpr int kLessonCount = static_cast<int>(kLessons.size());

// The row of the lesson with `number` (1 to kLessonCount).
constexpr const CourseLesson& LessonRow(int number) {
  if (number < 1 || number > kLessonCount) throw std::out_of_range("no lesson of that number");
  return kLessons[static_cast<std::size_t>(number - 1)];
}

// The number of the lesson `program`, or 0 when it is none of the course.
constexpr int LessonNumber(std::string_view program) {
  for (const CourseLesson& lesson : kLessons) {
    if (lesson.program == program) return lesson.number;
  }
  return 0;
}

// The lesson count as the course's texts write it ("in acht Lektionen"), in
// UTF-8 as the help text prints it (the screens hold code page 437).
inline constexpr std::array<std::string_view, 13> kCountWords = {
    "", "", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn", "elf", "zwölf"};
static_assert(kLessonCount >= 2 && kLessonCount < static_cast<int>(kCountWords.size()),
              "a count word for the lessons, in the plural");
inline constexpr std::string_view kLessonCountWord = kCountWords[static_cast<std::size_t>(kLessonCount)];

// --- the rows' checks ------------------------------------------------------------
namespace manifest_checks {

// "lektion" and the number's digits.
constexpr bool NamedByNumber(const CourseLesson& lesson) {
  constexpr std::string_view kPrefix = "lektion";
  if (!lesson.program.starts_with(kPrefix)) return false;
  int number = 0;
  const std::string_view digits = lesson.program.substr(kPrefix.size());
  if (digits.empty() || digits.front() == '0') return false;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return false;
    number = number * 10 + (digit - '0');
  }
  return number == lesson.number;
}

constexpr bool NumberedInOrder() {
  for (std::size_t i = 0; i < kLessons.size(); ++i) {
    if (kLessons[i].number != static_cast<int>(i) + 1 || !NamedByNumber(kLessons[i])) return false;
  }
  return true;
}

// A closing box names the lesson it starts; without one the successor may
// be any program of the course but the main program.
constexpr bool SuccessorsAreCoursePrograms() {
  for (const CourseLesson& lesson : kLessons) {
    const bool is_lesson = LessonNumber(lesson.successor) != 0;
    if (lesson.closing_box && !is_lesson) return false;
    if (!is_lesson && lesson.successor != kExam && lesson.successor != kIntro &&
        lesson.successor != kCommandReference) {
      return false;
    }
  }
  return true;
}

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The row between the box's two rows of 77 stars: " *", the title, "*" in
// column 78 (lesson 2's row has a blank after it), and in it the menu's
// title, whose first letter may differ in case ("grundlegende Befehle").
constexpr bool TitleRowFitsTheBox(const CourseLesson& lesson) {
  const std::string_view row = lesson.title_row;
  if (row.size() != 78 && !(row.size() == 79 && row.back() == ' ')) return false;
  if (!row.starts_with(" *") || row[77] != '*') return false;
  const std::string_view title = lesson.menu_title;
  for (std::size_t at = 2; at + title.size() <= 77; ++at) {
    if (Lower(row[at]) == Lower(title.front()) && row.substr(at + 1, title.size() - 1) == title.substr(1)) {
      return true;
    }
  }
  return false;
}

// A title row that names a lesson ("LEKTION 6", "Lektion 8") names its own.
constexpr bool TitleRowNamesItsOwnNumber(const CourseLesson& lesson) {
  const std::string_view row = lesson.title_row;
  for (std::size_t at = 0; at + 8 <= row.size(); ++at) {
    bool word = true;
    for (std::size_t i = 0; i < 7; ++i) word = word && Lower(row[at + i]) == "lektion"[i];
    if (!word || row[at + 7] != ' ') continue;
    int number = 0;
    for (std::size_t i = at + 8; i < row.size() && row[i] >= '0' && row[i] <= '9'; ++i) {
      number = number * 10 + (row[i] - '0');
    }
    if (number != lesson.number) return false;
  }
  return true;
}

constexpr bool TitleRowsAgree() {
  for (const CourseLesson& lesson : kLessons) {
    if (lesson.menu_title.empty() || !TitleRowFitsTheBox(lesson) || !TitleRowNamesItsOwnNumber(lesson)) {
      return false;
    }
  }
  return true;
}

static_assert(NumberedInOrder(), "lessons numbered 1, 2, … in order, each named lektionN");
static_assert(SuccessorsAreCoursePrograms(), "every successor a course program, a lesson after a closing box");
static_assert(TitleRowsAgree(), "every title row fits the title box and names the menu's title and its own number");

}  // namespace manifest_checks

}  // namespace tavolin::programs
