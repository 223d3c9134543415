// The GW-BASIC interpreter on the course's text console.
//
// It keeps the program (program.h) tokenized as GW-BASIC does, the
// variables and arrays, the stack of FOR, GOSUB and WHILE, the data
// pointer, ON ERROR's state and the place CONT goes on from. Statements run
// where they lie in the token bytes: the statement loop reads the token at
// the start of each statement and calls its handler from the StatementTable
// (statement_table.h); a letter starts an assignment. Everything a program
// takes (its lines, variables, arrays and strings) is counted against
// GW-BASIC's 64 KB data segment (FRE(0) is 60300 for an empty program) and
// "Out of memory" ends what does not fit. A Break (Ctrl+Break, Ctrl+\,
// Ctrl+C) is looked for every few hundred statements, through the
// machine's shared memory only.
//
// Direct mode: Interpreter::RunDirectMode shows "Ok" and reads one line
// after another from the screen editor until SYSTEM (or Esc on an empty
// line where the caller lets the interpreter end so, as in a lesson).
//
// The rest of this header is the API of the statement families: the token
// reader (Peek, Accept, Expect), the evaluator (Evaluate*), variables by
// reference, the console and PRINT's sink of the screen, and Raise.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "basic/basic_random.h"
#include "basic/errors.h"
#include "basic/key_line.h"
#include "basic/keywords.h"
#include "basic/print_sink.h"
#include "basic/program.h"
#include "basic/screen_editor.h"
#include "basic/statement_table.h"
#include "basic/text_window.h"
#include "basic/value.h"
#include "runtime/text_console.h"

namespace tavolin::basic {

// What GW-BASIC reported free after its start: "60300 Bytes free".
inline constexpr std::size_t kDataSegmentBytes = 60300;

// An array: its type, its upper bounds (the lower bound is OPTION BASE's),
// and its elements. Numbers lie in `bytes` as GW-BASIC keeps them (2 bytes
// per integer little-endian, 4 per single, 8 per double; the same bytes a
// graphics GET writes and PUT reads); strings in `strings`.
struct Array {
  ValueType type = ValueType::Single;
  int base = 0;
  std::vector<int> upper;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> strings;
  std::size_t ElementCount() const;
  Value Get(std::size_t index) const;
  void SetNumber(std::size_t index, const Value& value);
};

class Interpreter;

// Lookups by a name's bytes in the token line, without a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <typename T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

// A name's key in the tables of arrays and FN functions: the name and its
// type's suffix (A% and A! are two arrays, FNA and FNA$ two functions).
inline std::string NameKey(std::string_view name, ValueType type) {
  std::string key(name);
  key += SuffixOf(type);
  return key;
}

// A variable or array element a statement reads or assigns.
class VariableRef {
 public:
  VariableRef() = default;
  static VariableRef OfScalar(Value* scalar) {
    VariableRef ref;
    ref.scalar_ = scalar;
    ref.type_ = scalar->type;
    return ref;
  }
  static VariableRef OfElement(Array* array, std::size_t index) {
    VariableRef ref;
    ref.array_ = array;
    ref.index_ = index;
    ref.type_ = array->type;
    return ref;
  }
  ValueType type() const { return type_; }
  Value GetSlow() const;
  bool valid() const { return scalar_ != nullptr || array_ != nullptr; }
  Value Get() const {
    if (scalar_ != nullptr && scalar_->type != ValueType::String) {
      // A number without touching the string.
      Value value;
      value.type = scalar_->type;
      value.integer = scalar_->integer;
      value.single = scalar_->single;
      value.dbl = scalar_->dbl;
      return value;
    }
    return GetSlow();
  }
  // The scalar itself (nullptr for an array element).
  Value* scalar() const { return scalar_; }
  Array* array() const { return array_; }
  std::size_t index() const { return index_; }

 private:
  friend class Interpreter;
  Value* scalar_ = nullptr;
  Array* array_ = nullptr;
  std::size_t index_ = 0;
  ValueType type_ = ValueType::Single;
};

// The screen as a PRINT sink: the text window's output and column.
class ScreenSink : public PrintSink {
 public:
  explicit ScreenSink(TextWindow& window) : window_(window) {}
  void Write(std::string_view bytes) override;
  void NewLine() override;
  int Column() const override;
  int Width() const override;
  // Begins a new row unless the cursor stands at a row's start.
  void StartRow();

 private:
  TextWindow& window_;
};

// How direct mode may be left besides SYSTEM.
enum class EscapeEnds { No, OnEmptyLine };

// A place in the program: a line (or the typed line) and an offset in it.
struct Place {
  int line = -1;  // -1: the line typed in direct mode
  std::size_t offset = 0;
};

class Interpreter {
 public:
  explicit Interpreter(TextConsole& console);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // --- the session -----------------------------------------------------------
  // "Ok", then typed lines until SYSTEM (or Esc, see EscapeEnds).
  void RunDirectMode(EscapeEnds escape = EscapeEnds::No);
  // RunDirectMode with the soft keys on row 25, and row 25 as it was
  // afterwards (a lesson's page comes back whole).
  void RunSession(EscapeEnds escape = EscapeEnds::No);
  // One line as typed in direct mode; false after SYSTEM.
  bool EnterLine(std::string_view typed);
  // RUN: from the first line, or from `line`.
  void RunProgram(std::optional<int> line = std::nullopt);
  // Writes "Ok" at the start of a row.
  void PrintOk();
  const Program& program() const { return program_; }
  Program& mutable_program() { return program_; }
  // Bounds a run (the fuzzer): after this many statements the program ends
  // as if Break had been pressed. 0: no bound.
  void SetStatementBudget(std::uint64_t statements) { statement_budget_ = statements; }

  // --- for statement handlers -----------------------------------------------
  TextConsole& console() { return console_; }
  ScreenSink& screen() { return screen_; }
  TextWindow& window() { return window_; }
  KeyLine& keys() { return keys_; }
  const StatementTable& table() const { return table_; }

  // The next byte after blanks (0 at the end of the line); the reader stays.
  std::uint8_t Peek() {
    while (pc_ < line_end_ && *pc_ == ' ') ++pc_;
    return pc_ < line_end_ ? *pc_ : 0;
  }
  // The next token after blanks (a two-byte token whole), 0 at the end.
  Token PeekToken() {
    const std::uint8_t b = Peek();
    if (b >= kPrefixFd && pc_ + 1 < line_end_) return static_cast<Token>((b << 8) | pc_[1]);
    return b;
  }
  // Consumes `token` (or the character `c`) if it comes next.
  bool Accept(Token token) {
    if (PeekToken() != token || pc_ >= line_end_) return false;
    pc_ += token > 0xFF ? 2 : 1;
    return true;
  }
  bool AcceptChar(char c) { return Accept(static_cast<Token>(static_cast<std::uint8_t>(c))); }
  // Consumes `token` or raises "Syntax error".
  void Expect(Token token);
  void ExpectChar(char c) { Expect(static_cast<Token>(static_cast<std::uint8_t>(c))); }
  // ':' , the end of the line, or ELSE: the statement has ended.
  bool AtStatementEnd() {
    const std::uint8_t b = Peek();
    return b == 0 || b == ':' || b == tok::kElse;
  }
  // Raises "Syntax error" unless the statement has ended.
  void ExpectStatementEnd();
  // Skips the rest of the statement (quoted text included).
  void SkipStatement();
  // Skips the rest of the line.
  void SkipLine();

  Value Evaluate();
  double EvaluateNumber();
  // CINT of a numeric expression: "Overflow" outside -32768..32767.
  int EvaluateInteger();
  // CINT of a numeric expression in lo..hi (a range within -32768..32767):
  // "Illegal function call" outside it, "Overflow" outside the integers.
  int EvaluateIntegerIn(int lo, int hi);
  std::string EvaluateString();
  // (x,y) or STEP(x,y), as the graphics statements take it.
  struct Coordinates {
    double x = 0;
    double y = 0;
    bool step = false;
  };
  Coordinates ReadCoordinates();
  // A line number constant (GOTO 10), if one comes next.
  std::optional<int> ReadLineNumber();
  // The same, or "." for the current line (the one last typed, listed,
  // edited or stopped in), as LIST, EDIT, DELETE and AUTO take it.
  std::optional<int> ReadLineNumberOrCurrent();
  int& current_program_line() { return current_program_line_; }

  // A variable or array element (the name and its subscripts), created
  // when new, as a target of assignment, INPUT, READ, SWAP, FIELD ...
  VariableRef ReadVariable();
  // The element of array `name` whose subscripts come next, from their
  // "(" on, the array dimensioned implicitly when new (VARPTR$ reads the
  // name itself first).
  VariableRef ReadElement(std::string_view name, ValueType type);
  // A name alone as an array (GET (0,0)-(9,9),A; ERASE): its entry in
  // arrays(); "Illegal function call" when no array of that name exists.
  NameMap<Array>::iterator ReadArrayName();
  // Assigns with GW-BASIC's conversion (a number to an integer rounds,
  // string to number "Type mismatch", "String too long"); strings are
  // counted in the data segment.
  void Assign(const VariableRef& target, Value value);
  // The scalar `name` (capitals, without suffix) of `type`, created when new.
  Value& Scalar(std::string_view name, ValueType type);
  // The type a name without suffix has (DEFINT ... ; single otherwise).
  ValueType DefaultType(char first_letter) const { return default_types_[static_cast<std::uint8_t>(first_letter - 'A') % 26]; }

  // The line being run; -1 in direct mode.
  int current_line() const { return line_number_; }
  // Takes `bytes` of the data segment, or raises "Out of memory".
  void TakeMemory(std::size_t bytes);
  void GiveMemory(std::size_t bytes);
  std::size_t FreeBytes() const;

  // --- the interpreter's state, for the core families -----------------------
  enum class FrameKind : std::uint8_t { For, Gosub, While };
  struct Frame {
    FrameKind kind;
    Place place;         // For: after the FOR statement; Gosub: after GOSUB; While: the WHILE
    Value* variable = nullptr;
    ValueType type = ValueType::Single;
    double limit = 0;
    double step = 0;
    std::int16_t integer_limit = 0;
    std::int16_t integer_step = 0;
    Place statement;     // For: the FOR statement itself (FOR without NEXT)
  };
  std::vector<Frame>& frames() { return frames_; }
  // Pushes a frame, counted in the data segment ("Out of memory").
  void PushFrame(Frame frame);
  // Pops frames down to `keep` of them.
  void PopFrames(std::size_t keep);
  // A DATA item READ cannot take: "Syntax error" in the DATA line.
  [[noreturn]] void FailInDataLine();
  // ERASE: the array and its memory.
  void ReleaseArray(NameMap<Array>::iterator it);
  BasicRandom& random() { return random_; }
  // Jumps to line `number` ("Undefined line number" if none).
  void JumpTo(int number);
  void JumpToPlace(const Place& place);
  Place Here() const;
  Place StatementStart() const { return statement_start_; }
  // The next place after the current statement.
  Place AfterStatement();
  // Ends the run: END (keeping CONT's place) or STOP ("Break in N").
  void End();
  void Stop();
  // The data pointer (READ, RESTORE).
  bool ReadDataItem(std::string& item, bool& quoted);
  void RestoreData(std::optional<int> line);
  // Clears variables, arrays, DEF FN, the stacks and the data pointer.
  void ClearAll();
  void SetDefaultType(char first, char last, ValueType type);
  NameMap<Array>& arrays() { return arrays_; }
  Array& DimArray(std::string key, ValueType type, std::vector<int> upper);
  int& option_base() { return option_base_; }
  bool& option_base_used() { return option_base_used_; }
  // DEF FN: the name (with its type suffix) -> the place of its parameters.
  struct FunctionDefinition {
    Place place;
    ValueType type;
  };
  NameMap<FunctionDefinition>& functions() { return functions_; }
  // ON ERROR GOTO.
  struct ErrorState {
    int handler_line = 0;    // 0: none
    bool in_handler = false;
    int err = 0;
    int erl = 0;
    Place at;                // the statement that failed
  };
  ErrorState& error_state() { return error_; }
  bool& trace() { return trace_; }
  // The continuation for CONT, if any.
  std::optional<Place>& cont_place() { return cont_place_; }
  void ProgramChanged();
  // A statement changed the program while it ran (NEW, DELETE, RENUM, a
  // LOAD): the run stops at once, the reader on no line (the line it stood
  // on may be gone), CONT has nothing to go on with.
  void StopAfterProgramChange();
  // The Break key is looked at before the next statement (after a
  // statement that took long, a sound).
  void CheckBreakSoon() { break_countdown_ = 1; }
  // A soft error (Division by zero, Overflow of a floating result): the
  // message and GW-BASIC goes on, unless ON ERROR catches it.
  void SoftError(ErrorCode code);
  // SYSTEM: direct mode ends after this line.
  void RequestSystem() { system_requested_ = true; }
  // AUTO and EDIT: no "Ok" after the command.
  void RequestQuietEnd() { quiet_end_ = true; }
  // An answer typed after a prompt (INPUT, LINE INPUT, RANDOMIZE): Esc
  // erases, Break gives InputInterrupted.
  std::string ReadAnswer(AfterEnter after_enter = AfterEnter::NextRow);
  // LIST's lines of `range` on `sink` (a Break ends it between lines).
  void ListLines(const LineRange& range, PrintSink& sink);
  // AUTO's next number and step, when AUTO is on.
  std::optional<std::pair<int, int>>& auto_numbering() { return auto_; }
  std::string& edit_request() { return edit_text_; }
  // What a function key pressed at INKEY$ has still to give.
  std::string& soft_key_pending() { return soft_key_pending_; }

  // The reader was moved by the statement (IF's THEN, a jump): the loop
  // goes on from there without checking for the statement's end.
  void ContinueHere() { jumped_ = true; }
  // LET and the plain assignment.
  void AssignmentStatement() { Assignment(); }
  // Moves the reader past the `close` token that matches (each `open`
  // deepens), across lines; false when the program ends first.
  bool ScanForBlockEnd(Token open, Token close);
  // IF's false branch: past the ELSE that belongs to this IF in the line;
  // false when there is none.
  bool SkipToElse();

  // --- the device families' own state -----------------------------------------
  // What a family keeps with the interpreter from one statement to the next
  // (open files, the printer's job, PLAY's settings and the music queue's
  // channel, VARPTR$'s addresses): one State per type, made at its first
  // use (from the interpreter, where it takes one) and destroyed with the
  // interpreter, before the console. The interpreter tells each state what
  // GW-BASIC's devices hear of: the program's end (END, or its last line
  // run) and the reset of RUN, NEW, CLEAR and LOAD (ClearAll), which close
  // the files; and the end of each run of the statement loop (the
  // printer's job goes out). A state may refuse typed program lines (a
  // protected program).
  class FamilyState {
   public:
    virtual ~FamilyState() = default;
    virtual void ProgramEnded(Interpreter&) {}
    virtual void Cleared(Interpreter&) {}
    virtual void RunEnded(Interpreter&) {}
    // True while a line typed with a number must not change the program.
    virtual bool RefusesTypedLines(const Interpreter&) const { return false; }
  };
  template <typename State>
  State& family_state() {
    for (const auto& state : family_states_) {
      if (auto* found = dynamic_cast<State*>(state.get())) return *found;
    }
    if constexpr (std::is_constructible_v<State, Interpreter&>) {
      family_states_.push_back(std::make_unique<State>(*this));
    } else {
      family_states_.push_back(std::make_unique<State>());
    }
    return static_cast<State&>(*family_states_.back());
  }

  // --- internals of the evaluator (expression.cc) ----------------------------
  Value EvaluateLevel(int level);
  Value EvaluateUnary();
  Value EvaluatePrimary();
  Value CallUserFunction();
  std::string_view ReadName(ValueType& type, bool& has_suffix);
  // A name read as ReadName reads it, as the key of the arrays' and FN
  // functions' tables (NameKey).
  std::string ReadNameKey(ValueType& type);

 private:
  friend class StatementLoop;
  void Execute();
  void RunStatements();
  void ExecuteStatement();
  void Assignment();
  void HandleError(const BasicError& error);
  void ReportError(int code, int line);
  void ReportBreak(int line);
  // Stores (or, as a number alone, deletes) a typed line; an error is
  // reported, with "Ok".
  void StoreTypedLine(int number, std::string_view rest);
  void SetLine(Program::const_iterator it);
  void SetDirectLine();
  bool NextLine();
  std::size_t VariableBytes() const;

  TextConsole& console_;
  TextWindow window_;
  KeyLine keys_;
  ScreenEditor editor_;
  ScreenSink screen_;
  StatementTable table_;
  Program program_;
  std::string direct_tokens_;

  // The reader.
  const std::uint8_t* pc_ = nullptr;
  const std::uint8_t* line_start_ = nullptr;
  const std::uint8_t* line_end_ = nullptr;
  int line_number_ = -1;
  Program::const_iterator line_it_;
  Place statement_start_;
  bool stop_requested_ = false;
  bool system_requested_ = false;
  bool jumped_ = false;
  bool quiet_end_ = false;

  NameMap<Value> scalars_;
  NameMap<Array> arrays_;
  NameMap<FunctionDefinition> functions_;
  std::array<ValueType, 26> default_types_{};
  int option_base_ = 0;
  bool option_base_used_ = false;
  std::vector<Frame> frames_;
  std::size_t string_bytes_ = 0;
  std::size_t variable_bytes_ = 0;
  std::size_t stack_bytes_ = 0;

  // DATA.
  Program::const_iterator data_line_;
  std::size_t data_offset_ = 0;
  bool data_started_ = false;
  bool in_data_ = false;
  int data_item_line_ = 0;

  ErrorState error_;
  bool trace_ = false;
  std::optional<Place> cont_place_;
  std::uint32_t break_countdown_ = 1;
  std::uint64_t statement_budget_ = 0;
  std::uint64_t statements_run_ = 0;

  // The cache of variable places, keyed by the token position of a name.
  struct CacheEntry {
    const std::uint8_t* at = nullptr;
    std::uint32_t generation = 0;
    std::uint8_t length = 0;
    Value* scalar = nullptr;
  };
  std::vector<CacheEntry> cache_;
  std::uint32_t cache_generation_ = 1;

  BasicRandom random_;
  std::optional<std::pair<int, int>> auto_;
  std::string edit_text_;
  std::string soft_key_pending_;
  int current_program_line_ = 0;
  int user_function_depth_ = 0;
  int expression_depth_ = 0;
  // Last: destroyed first, while the console and the program still exist.
  std::vector<std::unique_ptr<FamilyState>> family_states_;
};

}  // namespace tavolin::basic
