// The evaluator of the BASIC practice: carries out the statements of a typed
// line or of the stored program on the text console, as GW-BASIC did.
//
// A typed line either changes the program (a numbered line) or runs at once.
// RUN, GOTO and CONT carry out the program line by line; between two
// statements the evaluator asks the console for a Break (Ctrl+\), stops with
// "Break in 10" and keeps the place, so that CONT goes on from there. Errors
// are the interpreter's own messages, with " in 20" when the program was
// running line 20; after an error or a change of the program CONT answers
// "Can't continue". Division by zero and overflow are only reported, and
// the program goes on with the largest number, as in the interpreter.
//
// Everything stays in memory and on the screen: SAVE and LOAD write and read
// nothing, and no statement starts another program or touches a file.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/practice/line_parser.h"
#include "runtime/practice/program_store.h"
#include "runtime/text_console.h"

namespace tavolin::practice {

// The memory a BASIC program and its variables may take: what GW-BASIC
// reported free after its start ("60300 Bytes free").
inline constexpr std::size_t kBasicMemoryBytes = 60300;

enum class BasicError {
  SyntaxError,
  UndefinedLineNumber,
  TypeMismatch,
  Overflow,
  OutOfMemory,
  IllegalFunctionCall,
  ReturnWithoutGosub,
  CantContinue,
  FileNotFound,
  StringTooLong,
  LineBufferOverflow,
  DivisionByZero,
};

// The interpreter's message for `error`: "Syntax error", "Undefined line
// number", ...
std::string_view MessageOf(BasicError error);

// What the practice does after a typed line.
enum class AfterLine {
  Ok,     // a command or statement ran: "Ok"
  Quiet,  // a program line was stored or deleted, or the line was empty
  Leave,  // SYSTEM: the practice ends
};

struct Value {
  bool is_text = false;
  double number = 0;
  std::string text;
};

class Evaluator {
 public:
  explicit Evaluator(TextConsole& console) : console_(console) {}

  // One line as typed in direct mode.
  AfterLine Enter(std::string_view typed);

  // The line being typed was given up (Break at the prompt): the cursor
  // goes to a new row.
  void LineAbandoned();
  // Writes "Ok" at the start of a row.
  void PrintOk();
  // A line typed on the screen row, as the interpreter's editor reads it;
  // then the cursor goes to the next row.
  std::string ReadLine();

  const ProgramStore& program() const { return program_; }
  // FRE(0): the bytes left for program and variables.
  double FreeBytes() const;

 private:
  // Where the evaluator stands: a line of the program (or the typed line)
  // and the statement in it.
  struct Place {
    std::optional<int> line;  // none: the line typed in direct mode
    std::size_t offset = 0;
  };
  enum class Flow { Next, Jumped, Stopped };

  AfterLine StoreLine(const TypedLine& line);
  // Carries out statements from `place` on until the end of the typed line
  // or of the program, END, STOP, a Break or an error.
  AfterLine RunFrom(Place place, std::string_view direct_text);
  Flow Execute(const Statement& statement, Place& place, Place next);
  void Fault(BasicError error, const Place& place);
  void Warn(BasicError error);
  // CONT goes on from `resume` if it lies in the program (a typed line is
  // gone once it has run); otherwise CONT has nothing to go on with.
  void KeepForCont(const Place& resume);
  // "Break in <line>" (or "Break" in a typed line) for a stop at `at`;
  // CONT then goes on from `resume`.
  void ReportBreak(const Place& at, const Place& resume);
  void JumpTo(int line, Place& place) const;
  void ProgramChanged();
  void ClearVariables();

  Value Evaluate(const Expression& expression);
  double Arithmetic(Expression::Kind kind, double left, double right);
  double NumberOf(const Expression& expression);
  void Assign(const std::string& name, Value value);
  Value VariableValue(const std::string& name) const;
  std::size_t VariableBytes() const;
  std::string ReadAnswer();

  void ExecutePrint(const statements::Print& print);
  void ExecuteInput(const statements::Input& input);
  void ExecuteList(const LineRange& range);
  void ExecuteRenum(const statements::Renum& renum);
  void ExecuteSave(const statements::Save& save);
  void ExecuteKey(const statements::Key& key);

  // Output, with the column the console's cursor has reached (0 to 80),
  // for the print zones and for messages that begin a row.
  void Write(std::string_view text);
  void EndRow();
  void StartRow();

  TextConsole& console_;
  ProgramStore program_;
  std::map<std::string, Value> variables_;
  std::vector<Place> gosub_stack_;
  std::optional<Place> continue_place_;
  // The texts of F1 to F10 as KEY LIST shows them, GW-BASIC's at the start
  // (code 27, shown as "←", stands for Enter).
  std::array<std::string, 10> key_texts_{"LIST", "RUN\x1b", "LOAD\"", "SAVE\"", "CONT\x1b", ",\"LPT1:\"\x1b",
                                         "TRON\x1b", "TROFF\x1b", "KEY", "SCREEN 0,0,0\x1b"};
  bool leave_ = false;
  int column_ = 0;
};

}  // namespace tavolin::practice
