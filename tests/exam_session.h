// What the exam tests share: where each question stands on its screen, one
// right answer per question, and typing a whole exam like a user would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "tests/driver/course_run.h"

namespace tavolin::exam_testing {

using testing::CourseRun;
using testing::Key;

struct QuestionLayout {
  std::string lead_line;  // empty: none
  std::string prompt;
  int screen;  // 0, 1, 2
  int lead_row;
  int prompt_row;
  int verdict_row;
  int praise_blanks;
};

inline const std::array<QuestionLayout, 14> kQuestions = {{
    {" Sie wollen das im Arbeitsspeicher befindliche Programm mit dem Namen",
     " <programm> als ASCII-Datei speichern : ", 0, 5, 6, 8, 28},
    {"", " Sie wollen die Zeilen 100-150 löschen : ", 0, 0, 10, 12, 28},
    {"", " Sie wollen in den 40 Zeichen-pro-Zeile-Modus wechseln : ", 0, 0, 14, 16, 28},
    {"", " Sie wollen ein Unterprogramm ab Zeile 500 starten : ", 0, 0, 18, 20, 28},
    {"", " Sie wollen den Inhalt der Variablen a% und b% vertauschen : ", 1, 0, 2, 4, 28},
    {" Sie wollen die letzten 2 Zeichen aus dem String <strasse$> der Variable <x$>", " zuweisen : ", 1, 6, 7,
     9, 29},
    {" Der Variable <laenge> soll die Länge des Strings <adresse$> zugewiesen", " werden : ", 1, 11, 12, 14, 29},
    {"", " Der Bildschirminhalt soll ausgedruckt werden : ", 1, 0, 16, 18, 29},
    {" Die Tastatur soll abgefragt und das Ergebnis der Variablen  x$  zugewiesen", " werden : ", 1, 20, 21, 22,
     29},
    {"", " Sie wollen alle Dateien aus dem aktuellen Verzeichnis auflisten : ", 2, 0, 3, 5, 29},
    {"", " Sie wollen die Datei <info.txt> löschen : ", 2, 0, 7, 9, 29},
    {"", " Befehl, um einen einfachen Piepton zu erzeugen : ", 2, 0, 11, 13, 29},
    {"", " Sie wollen den String  musik$  abspielen : ", 2, 0, 15, 17, 29},
    {"", " Sie wollen das Verzeichnis <TAVOLIN> erstellen : ", 2, 0, 19, 21, 28},
}};

inline const std::array<std::string, 14> kRightAnswers = {
    R"(SAVE "PROGRAMM",A)", "delete 100-150", "WIDTH 40", "GOSUB 500", "SWAP a%,b%", "X$=RIGHT$(strasse$,2)",
    "laenge=LEN(adresse$)", "LCOPY", "x$=inkey$", "FILES", R"(KILL "info.txt")", "beep", "play musik$",
    R"(mkdir "tavolin")",
};

struct PauseLayout {
  int row;
  int blanks;
};
inline constexpr std::array<PauseLayout, 3> kPauses = {{{23, 30}, {24, 31}, {24, 34}}};

inline std::string Praise(int blanks) { return std::string(static_cast<std::size_t>(blanks), ' ') + "☻    R I C H T I G    ☻"; }
inline const std::string kWrongVerdict = " Leider Falsch !!!";

inline std::string PauseRow(int screen) {
  return std::string(static_cast<std::size_t>(kPauses[static_cast<std::size_t>(screen)].blanks), ' ') +
         "weiter mit -ENTER-";
}

// The right answers, with the first `errors` questions left empty.
inline std::array<std::string, 14> AnswersWithErrors(int errors) {
  auto answers = kRightAnswers;
  for (int i = 0; i < errors; ++i) answers[static_cast<std::size_t>(i)].clear();
  return answers;
}

// Types the 14 answers, each followed by Enter, and Enter at each pause.
// `at_pause(screen)` looks at a screen while its pause waits.
inline void AnswerExam(CourseRun& run, const std::array<std::string, 14>& answers,
                       const std::function<void(int)>& at_pause = {}) {
  ASSERT_TRUE(run.WaitForInput());
  for (std::size_t q = 0; q < answers.size(); ++q) {
    run.TypeLine(answers[q]);
    ASSERT_TRUE(run.WaitForInput());
    const bool last_on_screen = q + 1 == answers.size() || kQuestions[q + 1].screen != kQuestions[q].screen;
    if (!last_on_screen) continue;
    if (at_pause) at_pause(kQuestions[q].screen);
    run.Press(Key::Enter);
    ASSERT_TRUE(run.WaitForInput());
  }
}

// The result frame's rows as the exam draws them, before points, errors and
// tip are filled in.
inline std::string Edge(std::string_view left, std::string_view right) {
  std::string row = " " + std::string(left);
  for (int i = 0; i < 75; ++i) row += "═";
  return row + std::string(right);
}
inline std::string FrameRow() { return " ║" + std::string(75, ' ') + "║"; }

}  // namespace tavolin::exam_testing
