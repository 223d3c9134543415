// The line parser of the BASIC practice: what a typed line is, and the
// statements and commands the practice knows, read one at a time.
//
// As in GW-BASIC's direct mode a typed line that begins with a number is a
// program line to store (a number alone deletes its line); any other line is
// carried out at once. A line holds statements separated by colons; each is
// read when it is reached, so the statements before a faulty one have run
// when the "Syntax error" comes, as in the interpreter. Keywords are
// recognised at the start of a statement even without a blank after them
// (PRINT"HALLO", GOTO10), as the interpreter's tokenizer did.
//
// The practice knows PRINT (and ?), CLS, GOTO, GOSUB, RETURN, END, STOP,
// REM and ', INPUT, LET and plain assignment, and the commands LIST, RUN,
// NEW, DELETE, RENUM, CONT, SAVE, LOAD, KEY and SYSTEM. Expressions are numbers,
// strings in quotation marks, variables (A, B$, C%), + - * / ^, parentheses
// and FRE(x). Everything else is a syntax error.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/practice/program_store.h"

namespace tavolin::practice {

// The longest line the interpreter takes.
inline constexpr std::size_t kMaxLineLength = 255;

struct TypedLine {
  enum class Kind {
    Direct,      // no line number: carried out at once
    Numbered,    // a program line; an empty text deletes the line
    BadNumber,   // a number beyond 65529: a syntax error
    TooLong,     // more than 255 characters
  };
  Kind kind = Kind::Direct;
  int number = 0;
  std::string text;  // normalized (see NormalizeLine), leading blanks removed
};

TypedLine SplitTypedLine(std::string_view typed);

struct Expression {
  enum class Kind { Number, Text, Variable, Negate, Add, Subtract, Multiply, Divide, Power, Fre };
  Kind kind = Kind::Number;
  double number = 0;
  std::string text;  // the string of Text, the name of Variable
  std::vector<Expression> operands;
};

struct PrintItem {
  enum class Kind { Value, Semicolon, Comma };
  Kind kind = Kind::Value;
  Expression value;
};

namespace statements {
struct Print {
  std::vector<PrintItem> items;
};
struct Input {
  std::optional<std::string> prompt;
  bool question_mark = true;  // "? " after the prompt (not after INPUT "text",)
  std::vector<std::string> variables;
};
struct Let {
  std::string variable;
  Expression value;
};
struct Goto {
  int line;
};
struct Gosub {
  int line;
};
struct Return {};
struct Cls {};
struct End {};
struct Stop {};
struct Remark {};  // REM, ', and the empty statement between two colons
struct List {
  LineRange range;
};
struct Delete {
  LineRange range;
  bool names_first;  // DELETE 40 or 40-100: line 40 must exist
};
struct Run {
  std::optional<int> line;
  std::optional<std::string> file;
};
struct New {};
struct Renum {
  int new_start = 10;
  std::optional<int> old_start;
  int step = 10;
};
struct Cont {};
struct System {};
struct Save {
  std::string name;
  bool ascii = false;  // SAVE "NAME",A
};
struct Load {
  std::string name;
};
// KEY ON, KEY OFF, KEY LIST and KEY n,text: the function keys.
struct Key {
  enum class Form { On, Off, List, Assign };
  Form form = Form::List;
  int key = 0;  // KEY n,text: 1 to 10
  Expression text;
};
}  // namespace statements

using Statement =
    std::variant<statements::Print, statements::Input, statements::Let, statements::Goto,
                 statements::Gosub, statements::Return, statements::Cls, statements::End,
                 statements::Stop, statements::Remark, statements::List, statements::Delete,
                 statements::Run, statements::New, statements::Renum, statements::Cont,
                 statements::System, statements::Save, statements::Load, statements::Key>;

// Reads the statements of one line (normalized text) one after another,
// from `offset` on.
class StatementParser {
 public:
  StatementParser(std::string_view text, std::size_t offset) : text_(text), at_(offset) {}
  // No statement is left on the line.
  bool AtEnd() const { return at_ >= text_.size(); }
  // The next statement and the colon after it; nothing when it is faulty
  // (a syntax error).
  std::optional<Statement> Next();
  // Where the next statement begins.
  std::size_t offset() const { return at_; }

 private:
  std::string_view text_;
  std::size_t at_;
};

// Whether a variable name holds a string (ends with $) or a whole number
// (ends with %); any other a single-precision number.
enum class VariableType { Number, Integer, Text };
VariableType TypeOf(std::string_view name);

}  // namespace tavolin::practice
