// The BASIC practice: a small stand-in for the BASIC interpreter's direct
// mode on the course screen, where a beginner types program lines and
// commands and sees what the interpreter would answer.
//
// It starts with "Ok" and reads one line after another with the runtime's
// screen-row editor, as GW-BASIC did: a numbered line is stored (or, as a
// number alone, deleted), any other line is carried out, and each command
// ends with "Ok". Ctrl+\ breaks a running program ("Break in 10", CONT
// goes on). SYSTEM, or Esc on an empty line, ends the practice; the program
// typed is forgotten with it. It writes in the colours the caller set.
//
//   practice::BasicPractice practice(course.console);
//   practice.Run();  // returns after SYSTEM or Esc
//
// The pieces: ProgramStore (program_store.h) keeps the lines, the line
// parser (line_parser.h) reads statements, the Evaluator (evaluator.h)
// carries them out.
#pragma once

#include "runtime/practice/evaluator.h"
#include "runtime/text_console.h"

namespace tavolin::practice {

class BasicPractice {
 public:
  // Whatever the program's LineEditStyle, the practice reads its lines
  // with the screen-row editor, the interpreter's own.
  explicit BasicPractice(TextConsole& console) : console_(console), evaluator_(console) {}

  // Direct mode until SYSTEM, or Esc on an empty line.
  void Run();

  const ProgramStore& program() const { return evaluator_.program(); }

 private:
  TextConsole& console_;
  Evaluator evaluator_;
};

}  // namespace tavolin::practice
