/*
 * Carries out what is typed in direct mode and writes the answers on the console. Enter stores or
 * deletes a numbered line, or passes a direct one to RunFrom, which parses and executes one
 * statement at a time and moves a Place (a line and an offset into its text) along. Execute leaves
 * the next place to RunFrom, sets it itself for a jump, or stops the run. Errors travel as
 * BasicFault up to RunFrom, which prints them with the line number. Output goes through Write and
 * EndRow so that column_ keeps step with the cursor.
 */
#include "runtime/practice/evaluator.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "machine/cp437.h"
#include "runtime/screen_row_editor.h"
#include "runtime/text.h"

namespace tavolin::practice {
namespace {

using machine::literals::operator""_cp;

// The largest single-precision number of the interpreter (1.701412E+38):
// what an overflow or a division by zero goes on with.
constexpr double kLargestNumber = 1.701412e38;
constexpr int kZoneWidth = 14;
// PRINT's comma: past the start of the last full zone it begins a new row.
constexpr int kLastZoneStart = 56;
constexpr std::size_t kMaxGosubDepth = 100;
constexpr std::size_t kMaxText = 255;

// An error that ends what runs.
struct BasicFault {
  BasicError error;
};
// Break while INPUT waited for the answer.
struct BreakInInput {};

// What a variable is charged against kBasicMemoryBytes. A text variable adds its length, so one
// holding HALLO counts 6 + 5 = 11 bytes.
constexpr std::size_t kNumberVariableBytes = 7;
constexpr std::size_t kIntegerVariableBytes = 5;
constexpr std::size_t kTextVariableBytes = 6;

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The answer to INPUT split at its commas; a field in quotation marks may
// hold commas.
std::vector<std::string> SplitFields(std::string_view answer) {
  // Starting with one field makes an empty answer one empty field, so Enter alone can answer an
  // INPUT of one variable. The answer 1,"a,b", gives three fields, the last one empty. The
  // quotation marks stay in the field until ExecuteInput takes them off.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : answer) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Just a to z are raised, byte by byte and without regard to the locale. A dot anywhere counts as
// an extension: test becomes TEST.BAS, test.txt becomes TEST.TXT.
std::string FileNameOf(std::string_view name) {
  std::string file;
  for (const char c : name) file += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (file.find('.') == std::string::npos) file += ".BAS";
  return file;
}

}  // namespace

std::string_view MessageOf(BasicError error) {
  switch (error) {
    case BasicError::SyntaxError:
      return "Syntax error";
    case BasicError::UndefinedLineNumber:
      return "Undefined line number";
    case BasicError::TypeMismatch:
      return "Type mismatch";
    case BasicError::Overflow:
      return "Overflow";
    case BasicError::OutOfMemory:
      return "Out of memory";
    case BasicError::IllegalFunctionCall:
      return "Illegal function call";
    case BasicError::ReturnWithoutGosub:
      return "RETURN without GOSUB";
    case BasicError::CantContinue:
      return "Can't continue";
    case BasicError::FileNotFound:
      return "File not found";
    case BasicError::StringTooLong:
      return "String too long";
    case BasicError::LineBufferOverflow:
      return "Line buffer overflow";
    case BasicError::DivisionByZero:
      break;
  }
  return "Division by zero";
}

// --- output -------------------------------------------------------------------

std::string Evaluator::ReadLine() {
  // An interrupted Read throws past EndRow, so the row is still open then; in direct mode Run
  // answers a break with LineAbandoned, which ends it.
  std::string line = ScreenRowEditor(console_).Read();
  EndRow();
  return line;
}

void Evaluator::Write(std::string_view text) {
  for (const char byte : text) {
    // One character at a time: the interpreter splits a text at the end of
    // the row, where a program of LineEditStyle::Buffer would move a text
    // that does not fit to the next row as a whole.
    console_.Print(std::string_view(&byte, 1));
    // The column the console's cursor reaches, its control codes included.
    const auto code = static_cast<std::uint8_t>(byte);
    // column_ runs from 0 to 80. The value 80 means that the row is full and the cursor has not
    // yet moved to the next one.
    switch (code) {
      // These codes leave the column alone; the default branch would count them as a printed
      // character.
      case 7:
      case 30:
      case 31:
        break;
      case 9:
        if (column_ == 80) column_ = 0;
        // On to the next multiple of 8: 3 goes to 8, and 8 goes to 16. From 72 to 79 the result is
        // 80, the full row.
        column_ = std::min((column_ / 8 + 1) * 8, 80);
        break;
      case 10:
      case 11:
      case 12:
      case 13:
        column_ = 0;
        break;
      case 28:
        // A step right from column 79 goes straight to 0, while a character printed there leaves
        // 80.
        column_ = column_ >= 79 ? 0 : column_ + 1;
        break;
      case 29:
        if (column_ > 0) --column_;
        break;
      default:
        // After a full row the character lands in the first column of the next, so the count
        // becomes 1, not 81.
        if (column_ == 80) column_ = 0;
        ++column_;
        break;
    }
  }
}

void Evaluator::EndRow() {
  console_.NewLine();
  column_ = 0;
}

void Evaluator::StartRow() {
  // A row that is still empty is not ended, so a message starts at the left edge without a blank
  // row above it.
  if (column_ != 0) EndRow();
}

void Evaluator::PrintOk() {
  StartRow();
  Write("Ok");
  EndRow();
}

void Evaluator::LineAbandoned() {
  // The cursor stood somewhere on the row being typed.
  EndRow();
}

// Reports an error that has ended the run. A place without a line belongs to a typed line, and the
// message then has no "in ...". Dropping the kept place makes a CONT after an error answer "Can't
// continue".
void Evaluator::Fault(BasicError error, const Place& place) {
  StartRow();
  std::string message(MessageOf(error));
  if (place.line) message += " in " + std::to_string(*place.line);
  Write(message);
  EndRow();
  continue_place_.reset();
}

void Evaluator::KeepForCont(const Place& resume) {
  // A place in a typed line is not kept, because its text is gone once RunFrom has returned. A
  // STOP typed directly therefore leaves nothing for CONT.
  if (resume.line) {
    continue_place_ = resume;
  } else {
    continue_place_.reset();
  }
}

// `at` is the line named in the message and `resume` is where CONT goes on. They differ for STOP,
// which resumes behind itself; a break between statements passes the same place twice, since that
// statement has not run yet.
void Evaluator::ReportBreak(const Place& at, const Place& resume) {
  StartRow();
  Write(at.line ? "Break in " + std::to_string(*at.line) : std::string("Break"));
  EndRow();
  KeepForCont(resume);
}

// Unlike Fault, this neither stops the run nor touches the kept place: the caller goes on with a
// substitute value.
void Evaluator::Warn(BasicError error) {
  StartRow();
  Write(MessageOf(error));
  EndRow();
}

// --- typed lines --------------------------------------------------------------

AfterLine Evaluator::Enter(std::string_view typed) {
  const TypedLine line = SplitTypedLine(typed);
  switch (line.kind) {
    case TypedLine::Kind::TooLong:
      Fault(BasicError::LineBufferOverflow, {});
      return AfterLine::Ok;
    case TypedLine::Kind::BadNumber:
      Fault(BasicError::SyntaxError, {});
      return AfterLine::Ok;
    case TypedLine::Kind::Numbered:
      return StoreLine(line);
    case TypedLine::Kind::Direct:
      break;
  }
  if (line.text.empty()) return AfterLine::Quiet;
  // A RETURN may not come back into a typed line that is gone.
  std::erase_if(gosub_stack_, [](const Place& place) { return !place.line; });
  // A Place without a line stands for the typed text. RunFrom keeps just a view of it, so `line`
  // has to outlive the call.
  return RunFrom(Place{}, line.text);
}

AfterLine Evaluator::StoreLine(const TypedLine& line) {
  if (line.text.empty()) {
    if (!program_.Erase(line.number)) {
      Fault(BasicError::UndefinedLineNumber, {});
      return AfterLine::Ok;
    }
    ProgramChanged();
    return AfterLine::Quiet;
  }
  // The bytes of the line being replaced are taken off before the new ones are added. Replacing 20
  // characters by 30 takes off 25 and adds 35, so it needs 10 more bytes. The test comes before
  // Store, so a refused line leaves the program and the variables as they were.
  const std::string* old = program_.Find(line.number);
  const std::size_t old_bytes = old ? old->size() + 5 : 0;
  if (program_.BytesUsed() - old_bytes + line.text.size() + 5 + VariableBytes() > kBasicMemoryBytes) {
    Fault(BasicError::OutOfMemory, {});
    return AfterLine::Ok;
  }
  program_.Store(line.number, line.text);
  ProgramChanged();
  return AfterLine::Quiet;
}

void Evaluator::ProgramChanged() {
  // As in the interpreter: a changed program starts afresh.
  ClearVariables();
  // A kept place is an offset into a line's text. After a change it could point into the middle of
  // another statement or at a line that is gone.
  continue_place_.reset();
}

// The GOSUB returns go together with the variables. The place for CONT is not touched here; the
// callers drop it themselves.
void Evaluator::ClearVariables() {
  variables_.clear();
  gosub_stack_.clear();
}

// --- running ------------------------------------------------------------------

AfterLine Evaluator::RunFrom(Place place, std::string_view direct_text) {
  // Each round finds the text of the present place, parses one statement at its offset, executes
  // it and moves on.
  for (;;) {
    std::string program_text;
    // The typed text stays at hand while program lines run, so a RETURN can come back into it:
    // after GOSUB 100:PRINT 1 the run goes on with the PRINT.
    std::string_view text = direct_text;
    if (place.line) {
      // Break is asked for before each statement of a stored line, so even an endless GOTO loop
      // can be stopped. The statement has not run yet, and CONT begins with it.
      if (console_.TakeBreak()) {
        ReportBreak(place, place);
        return AfterLine::Ok;
      }
      const std::string* stored = program_.Find(*place.line);
      if (!stored) return AfterLine::Ok;
      // A copy, because `text` is a view and a statement such as NEW changes the program while it
      // is being carried out.
      program_text = *stored;
      text = program_text;
    }
    // The text is used up: a typed line ends the run here, a stored line hands over to the next
    // higher number.
    if (place.offset >= text.size()) {
      if (!place.line) return AfterLine::Ok;
      const std::optional<int> next_line = program_.NextLine(*place.line);
      if (!next_line) {
        // The program ran to its end.
        continue_place_.reset();
        return AfterLine::Ok;
      }
      place = Place{next_line, 0};
      continue;
    }
    StatementParser parser(text, place.offset);
    const std::optional<Statement> statement = parser.Next();
    // A line is parsed as far as it is carried out, so the statements before a faulty one have
    // already had their effect.
    if (!statement) {
      Fault(BasicError::SyntaxError, place);
      return AfterLine::Ok;
    }
    // The place behind this statement. It serves as the next step, as the return place of a GOSUB
    // and as the place where CONT goes on after END or STOP.
    const Place next{place.line, parser.offset()};
    Flow flow;
    try {
      flow = Execute(*statement, place, next);
    } catch (const BasicFault& fault) {
      Fault(fault.error, place);
      return AfterLine::Ok;
    } catch (const BreakInInput&) {
      // The place is that of the INPUT itself, so CONT carries out the whole statement again,
      // prompt included.
      ReportBreak(place, place);
      return AfterLine::Ok;
    }
    // Asked before the flow, because SYSTEM also returns Stopped, which alone would lead back to
    // "Ok".
    if (leave_) return AfterLine::Leave;
    if (flow == Flow::Stopped) return AfterLine::Ok;
    // After a jump `place` already holds the target and must not be overwritten.
    if (flow == Flow::Next) place = next;
  }
}

void Evaluator::JumpTo(int line, Place& place) const {
  // Checked before `place` changes, since RunFrom reports the fault at `place`: the message names
  // the line that jumps, not the missing target.
  if (!program_.Contains(line)) throw BasicFault{BasicError::UndefinedLineNumber};
  place = Place{line, 0};
}

Evaluator::Flow Evaluator::Execute(const Statement& statement, Place& place, Place next) {
  // A branch that jumps or stops returns its own Flow; the others fall through to Flow::Next at
  // the end.
  return std::visit(
      [&](const auto& s) -> Flow {
        using S = std::decay_t<decltype(s)>;
        namespace st = statements;
        if constexpr (std::is_same_v<S, st::Print>) {
          ExecutePrint(s);
        } else if constexpr (std::is_same_v<S, st::Input>) {
          ExecuteInput(s);
        } else if constexpr (std::is_same_v<S, st::Let>) {
          // The value is worked out before the assignment, so A=A+1 reads the old A.
          Assign(s.variable, Evaluate(s.value));
        } else if constexpr (std::is_same_v<S, st::Goto>) {
          JumpTo(s.line, place);
          return Flow::Jumped;
        } else if constexpr (std::is_same_v<S, st::Gosub>) {
          // With 100 returns open the next GOSUB fails. The return place is pushed last, after the
          // depth and the target have been checked, so a failed GOSUB leaves none behind.
          if (gosub_stack_.size() >= kMaxGosubDepth) throw BasicFault{BasicError::OutOfMemory};
          JumpTo(s.line, place);
          gosub_stack_.push_back(next);
          return Flow::Jumped;
        } else if constexpr (std::is_same_v<S, st::Return>) {
          if (gosub_stack_.empty()) throw BasicFault{BasicError::ReturnWithoutGosub};
          place = gosub_stack_.back();
          gosub_stack_.pop_back();
          return Flow::Jumped;
        } else if constexpr (std::is_same_v<S, st::Cls>) {
          console_.Cls();
          // Cls does not go through Write, so the column has to be set back by hand.
          column_ = 0;
        } else if constexpr (std::is_same_v<S, st::End>) {
          // CONT after END goes on with the statement behind it, provided that END stood in a
          // stored line.
          KeepForCont(next);
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Stop>) {
          ReportBreak(place, next);
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Remark>) {
          // nothing to do
        } else if constexpr (std::is_same_v<S, st::List>) {
          // Stopped ends the run, so statements behind a LIST are not carried out. The other
          // commands below that return Stopped do the same.
          ExecuteList(s.range);
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Delete>) {
          if (s.names_first && !program_.Contains(s.range.first)) throw BasicFault{BasicError::IllegalFunctionCall};
          // The order is tested first, so a range that runs backwards does not reach EraseRange. A
          // range that erases nothing is an error too, and the variables then survive.
          if (s.range.first > s.range.last || program_.EraseRange(s.range) == 0) {
            throw BasicFault{BasicError::IllegalFunctionCall};
          }
          ProgramChanged();
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Run>) {
          // Refused before anything is cleared, so the variables are kept. A RUN with a missing
          // line number fails later, in JumpTo, when they are already gone.
          if (s.file) throw BasicFault{BasicError::FileNotFound};
          ClearVariables();
          continue_place_.reset();
          if (s.line) {
            JumpTo(*s.line, place);
            return Flow::Jumped;
          }
          const std::optional<int> first = program_.FirstLine();
          // With an empty program RUN ends without an error, and "Ok" follows.
          if (!first) return Flow::Stopped;
          place = Place{first, 0};
          return Flow::Jumped;
        } else if constexpr (std::is_same_v<S, st::New>) {
          program_.Clear();
          ProgramChanged();
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Renum>) {
          ExecuteRenum(s);
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Cont>) {
          if (!continue_place_) throw BasicFault{BasicError::CantContinue};
          // Variables and GOSUB returns are not cleared, so the program goes on with the values it
          // had, or with those assigned in direct mode since.
          place = *continue_place_;
          continue_place_.reset();
          return Flow::Jumped;
        } else if constexpr (std::is_same_v<S, st::System>) {
          leave_ = true;
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Save>) {
          ExecuteSave(s);
          return Flow::Stopped;
        } else if constexpr (std::is_same_v<S, st::Key>) {
          ExecuteKey(s);
        } else {
          // A statement type added without a branch of its own stops the build here instead of
          // being treated as LOAD.
          static_assert(std::is_same_v<S, st::Load>);
          // Nothing was ever saved: there is no file to load.
          throw BasicFault{BasicError::FileNotFound};
        }
        return Flow::Next;
      },
      statement);
}

// --- statements ---------------------------------------------------------------

void Evaluator::ExecutePrint(const statements::Print& print) {
  // The last item decides about the line end. PRINT alone ends the row, a semicolon or comma at
  // the end keeps it open, and a value behind either of them sets the flag again.
  bool end_row = true;
  for (const PrintItem& item : print.items) {
    switch (item.kind) {
      case PrintItem::Kind::Value: {
        const Value value = Evaluate(item.value);
        Write(value.is_text ? value.text : FormatBasicNumber(value.number));
        end_row = true;
        break;
      }
      case PrintItem::Kind::Semicolon:
        end_row = false;
        break;
      case PrintItem::Kind::Comma:
        if (column_ >= kLastZoneStart) {
          EndRow();
        } else {
          // Blanks up to the next zone: at column 3 they are 14 - 3 = 11. Exactly at column 14 a
          // whole zone of 14 is skipped, so two commas in a row leave a zone empty.
          Write(Blanks((column_ / kZoneWidth + 1) * kZoneWidth - column_));
        }
        end_row = false;
        break;
    }
  }
  if (end_row) EndRow();
}

std::string Evaluator::ReadAnswer() {
  for (;;) {
    try {
      return ReadLine();
    } catch (const InputInterrupted& interrupted) {
      // Turned into BreakInInput because RunFrom catches that one and can report the break with
      // its line number.
      if (interrupted.cause == InputInterrupted::Cause::Break) throw BreakInInput{};
      // Esc on an empty answer: INPUT goes on waiting.
    }
  }
}

void Evaluator::ExecuteInput(const statements::Input& input) {
  for (;;) {
    std::string prompt = input.prompt.value_or("");
    if (input.question_mark) prompt += "? ";
    Write(prompt);
    const std::vector<std::string> fields = SplitFields(ReadAnswer());
    std::vector<Value> values;
    // The whole answer is checked before anything is assigned, so an answer that is refused
    // changes none of the variables. A wrong number of fields is refused without reading them.
    bool fits = fields.size() == input.variables.size();
    for (std::size_t i = 0; fits && i < fields.size(); ++i) {
      Value value;
      // Blanks around the field go first and the quotation marks after them, so blanks inside the
      // marks are kept.
      std::string field = Trim(fields[i]);
      if (TypeOf(input.variables[i]) == VariableType::Text) {
        value.is_text = true;
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
          field = field.substr(1, field.size() - 2);
        }
        value.text = field;
      } else {
        std::size_t position = 0;
        // The position is moved past what was read as a number, and anything left over refuses the
        // answer. An empty field has nothing left over and passes.
        value.number = ReadBasicNumber(field, position);
        // The interpreter asks again when the answer is no number.
        if (position < field.size()) fits = false;
      }
      values.push_back(std::move(value));
    }
    if (!fits) {
      Write("?Redo from start");
      EndRow();
      continue;
    }
    // Assign can still throw, for instance Overflow for an integer variable. That ends the run
    // with an error instead of asking again.
    for (std::size_t i = 0; i < values.size(); ++i) Assign(input.variables[i], std::move(values[i]));
    return;
  }
}

void Evaluator::ExecuteList(const LineRange& range) {
  for (const ProgramLine& line : program_.Lines(range)) {
    StartRow();
    Write(std::to_string(line.number) + " " + line.text);
    EndRow();
  }
}

void Evaluator::ExecuteRenum(const statements::Renum& renum) {
  // Without an old start the renumbering begins at the first stored line, or at 0 if the program
  // is empty.
  const int old_start = renum.old_start.value_or(program_.FirstLine().value_or(0));
  const RenumResult result = program_.Renumber(renum.new_start, old_start, renum.step);
  // Thrown before ProgramChanged, so a refused RENUM keeps the variables and the place for CONT.
  // Undefined targets are just reported, and the new numbers stand.
  if (result.outcome == RenumOutcome::IllegalFunctionCall) throw BasicFault{BasicError::IllegalFunctionCall};
  for (const UndefinedTarget& undefined : result.undefined_targets) {
    StartRow();
    Write("Undefined line " + std::to_string(undefined.target) + " in " + std::to_string(undefined.in_line));
    EndRow();
  }
  ProgramChanged();
}

void Evaluator::ExecuteSave(const statements::Save& save) {
  // The course keeps nothing on the disk: the practice says what SAVE
  // would have done instead of doing it.
  const std::string_view quote = "\"";
  StartRow();
  Write("In diesem Kurs werden keine Programme gespeichert."_cp);
  EndRow();
  // The name appears as given inside the command, but as FileNameOf makes it for the file: SAVE
  // "test" names TEST.BAS.
  Write("Sonst würde SAVE "_cp + std::string(quote) + save.name + std::string(quote) + (save.ascii ? ",A" : "") +
        " das Programm in die Datei "_cp + FileNameOf(save.name) + (save.ascii ? " schreiben," : " schreiben."));
  EndRow();
  if (save.ascii) {
    Write("als ASCII-Text, den auch jeder Editor lesen kann."_cp);
    EndRow();
  }
}

void Evaluator::ExecuteKey(const statements::Key& key) {
  using Form = statements::Key::Form;
  // The list is real output and returns early, without the notice below about row 25.
  if (key.form == Form::List) {
    for (std::size_t i = 0; i < key_texts_.size(); ++i) {
      StartRow();
      Write("F" + std::to_string(i + 1) + " " + key_texts_[i]);
      EndRow();
    }
    return;
  }
  if (key.form == Form::Assign) {
    // The text is evaluated before the key number is checked, so with both wrong the answer is
    // "Type mismatch".
    const Value text = Evaluate(key.text);
    if (!text.is_text) throw BasicFault{BasicError::TypeMismatch};
    if (key.key < 1 || key.key > static_cast<int>(key_texts_.size())) {
      throw BasicFault{BasicError::IllegalFunctionCall};
    }
    // As the interpreter shows it: Enter (code 13) as the arrow.
    std::string shown = text.text.substr(0, 15);
    for (char& c : shown) {
      if (c == '\r') c = '\x1b';
    }
    key_texts_[static_cast<std::size_t>(key.key - 1)] = shown;
  }
  // The practice has no row 25 and no function keys: it says so.
  StartRow();
  Write("In dieser Übung gibt es keine Zeile 25 mit den Funktionstasten."_cp);
  EndRow();
  switch (key.form) {
    case Form::On:
      Write("Sonst würde KEY ON die Zeile 25 wieder zeigen."_cp);
      break;
    case Form::Off:
      Write("Sonst würde KEY OFF die Zeile 25 ausblenden."_cp);
      break;
    // List has returned above, so this is the assignment, and key.key has passed the range check.
    default:
      Write("KEY LIST zeigt den neuen Text, die Taste F"_cp + std::to_string(key.key) + " tippt ihn hier nicht."_cp);
      break;
  }
  EndRow();
}

// --- values -------------------------------------------------------------------

double Evaluator::FreeBytes() const {
  const std::size_t used = program_.BytesUsed() + VariableBytes();
  // The sizes are unsigned: without the comparison, a use beyond the limit would wrap to a huge
  // free amount.
  return used >= kBasicMemoryBytes ? 0 : static_cast<double>(kBasicMemoryBytes - used);
}

std::size_t Evaluator::VariableBytes() const {
  // Added up afresh on each call, so no running total has to be kept in step with assignments and
  // clearing.
  std::size_t bytes = 0;
  for (const auto& [name, value] : variables_) {
    switch (TypeOf(name)) {
      case VariableType::Text:
        bytes += kTextVariableBytes + value.text.size();
        break;
      case VariableType::Integer:
        bytes += kIntegerVariableBytes;
        break;
      case VariableType::Number:
        bytes += kNumberVariableBytes;
        break;
    }
  }
  return bytes;
}

Value Evaluator::VariableValue(const std::string& name) const {
  // A variable not yet assigned reads as a fresh value of its type. It is not entered in the
  // table, so reading it takes no memory.
  const auto it = variables_.find(name);
  if (it != variables_.end()) return it->second;
  Value fresh;
  fresh.is_text = TypeOf(name) == VariableType::Text;
  return fresh;
}

void Evaluator::Assign(const std::string& name, Value value) {
  const VariableType type = TypeOf(name);
  if ((type == VariableType::Text) != value.is_text) throw BasicFault{BasicError::TypeMismatch};
  if (type == VariableType::Integer) {
    // Rounded before the range is tested, halves away from zero: 2.5 becomes 3, -2.5 becomes -3.
    // So 32767.4 still fits, while 32767.5 becomes 32768 and overflows.
    value.number = std::round(value.number);
    if (value.number < -32768 || value.number > 32767) throw BasicFault{BasicError::Overflow};
  }
  const auto it = variables_.find(name);
  // The old text counts as free because the new one takes its place: going from 200 to 210
  // characters needs 10 free bytes.
  const std::size_t old_bytes = it == variables_.end() ? 0 : (type == VariableType::Text ? it->second.text.size() : 0);
  const std::size_t new_bytes = type == VariableType::Text ? value.text.size() : 0;
  const std::size_t entry_bytes = it == variables_.end() ? kNumberVariableBytes : 0;
  if (FreeBytes() + static_cast<double>(old_bytes) < static_cast<double>(new_bytes + entry_bytes)) {
    throw BasicFault{BasicError::OutOfMemory};
  }
  variables_[name] = std::move(value);
}

double Evaluator::NumberOf(const Expression& expression) {
  const Value value = Evaluate(expression);
  if (value.is_text) throw BasicFault{BasicError::TypeMismatch};
  return value.number;
}

double Evaluator::Arithmetic(Expression::Kind kind, double left, double right) {
  double result = 0;
  switch (kind) {
    case Expression::Kind::Add:
      result = left + right;
      break;
    case Expression::Kind::Subtract:
      result = left - right;
      break;
    case Expression::Kind::Multiply:
      result = left * right;
      break;
    case Expression::Kind::Divide:
      // Division by zero warns and the run goes on. The sign follows the left side, and 0/0 gives
      // the positive largest number.
      if (right == 0) {
        Warn(BasicError::DivisionByZero);
        return left < 0 ? -kLargestNumber : kLargestNumber;
      }
      result = left / right;
      break;
    case Expression::Kind::Power:
      if (left == 0 && right < 0) {
        Warn(BasicError::DivisionByZero);
        return kLargestNumber;
      }
      // A negative base with a fractional exponent has no real result, and std::pow would return
      // NaN. Whole exponents pass: (-2)^3 is -8.
      if (left < 0 && right != std::floor(right)) throw BasicFault{BasicError::IllegalFunctionCall};
      result = std::pow(left, right);
      break;
    default:
      break;
  }
  // Catches infinity as well as finite doubles beyond the interpreter's range, before the
  // conversion to float. The sign is kept: -1E38*10 goes on as -1.701412E+38.
  if (!std::isfinite(result) || std::fabs(result) > kLargestNumber) {
    Warn(BasicError::Overflow);
    return result < 0 ? -kLargestNumber : kLargestNumber;
  }
  // Single precision, as the interpreter keeps its numbers.
  return static_cast<float>(result);
}

Value Evaluator::Evaluate(const Expression& expression) {
  Value value;
  switch (expression.kind) {
    case Expression::Kind::Number:
      value.number = expression.number;
      // A literal need not pass through Arithmetic, so its size is checked here: PRINT 1E39 warns
      // and goes on with the largest number.
      if (std::fabs(value.number) > kLargestNumber) {
        Warn(BasicError::Overflow);
        value.number = kLargestNumber;
      }
      return value;
    case Expression::Kind::Text:
      value.is_text = true;
      value.text = expression.text;
      return value;
    case Expression::Kind::Variable:
      return VariableValue(expression.text);
    case Expression::Kind::Negate:
      value.number = -NumberOf(expression.operands[0]);
      return value;
    case Expression::Kind::Fre:
      // The argument's value is dropped, but it is still evaluated for its warnings and errors:
      // FRE(1/0) reports the division.
      Evaluate(expression.operands[0]);
      value.number = FreeBytes();
      return value;
    // Add stands apart from the other operators because it also joins texts. Both sides must be of
    // the same type.
    case Expression::Kind::Add: {
      Value left = Evaluate(expression.operands[0]);
      const Value right = Evaluate(expression.operands[1]);
      if (left.is_text != right.is_text) throw BasicFault{BasicError::TypeMismatch};
      if (left.is_text) {
        // Tested before joining: 200 and 55 characters still fit, 200 and 56 do not.
        if (left.text.size() + right.text.size() > kMaxText) throw BasicFault{BasicError::StringTooLong};
        left.text += right.text;
        return left;
      }
      value.number = Arithmetic(expression.kind, left.number, right.number);
      return value;
    }
    default:
      break;
  }
  // What arrives here is an operator on two numbers. NumberOf refuses a text, and a fault on the
  // left side comes before the right side is evaluated.
  const double left = NumberOf(expression.operands[0]);
  const double right = NumberOf(expression.operands[1]);
  value.number = Arithmetic(expression.kind, left, right);
  return value;
}

}  // namespace tavolin::practice
