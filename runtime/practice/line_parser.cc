/*
 * Turns the text of a BASIC line into statement values that can then be carried out.
 * SplitTypedLine first takes a typed line apart into its number and its normalized text.
 * StatementParser::Next then reads one statement per call: it looks for a keyword at the current
 * position, lets that keyword's function read the rest through a Reader, and falls back to an
 * assignment. Expressions are read by recursive descent, with one method for each level of
 * binding. A syntax error anywhere below is thrown as Faulty and leaves Next as an empty result.
 */
#include "runtime/practice/line_parser.h"

#include <array>
#include <cstdlib>
#include <functional>

namespace tavolin::practice {
namespace {

// Plain comparisons give an answer for every char value, whereas std::isdigit is undefined for
// negative ones. IsLetter knows capitals only, so names and keywords must be in capitals when they
// get here.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Deeper nesting of parentheses than this is refused as faulty; no line of
// 255 characters needs more, and the parser's recursion stays bounded.
constexpr int kMaxNesting = 40;

// Thrown from any depth of the reader and caught only in StatementParser::Next, so code that uses
// a Reader must run inside that call.
struct Faulty {};  // a syntax error found while reading

// Reads one statement from a position of the line.
class Reader {
 public:
  // The reader keeps a view, so the text must outlive it. The position may equal the length of the
  // text but not exceed it, or substr would throw std::out_of_range.
  Reader(std::string_view text, std::size_t at) : text_(text), at_(at) {}
  std::size_t at() const { return at_; }

  // Skips blanks but takes no other character; '\0' stands for the end of the text.
  char Peek() {
    SkipBlanks();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  bool Accept(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  void Expect(char c) {
    if (!Accept(c)) throw Faulty{};
  }
  // Compares only the letters of the word and does not look at what follows, so PRINTX reads as
  // PRINT and then X. Without a match only blanks have been passed.
  bool AcceptWord(std::string_view word) {
    SkipBlanks();
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  // End of the statement: the end of the line, a colon, or the apostrophe
  // that starts a remark anywhere.
  bool AtStatementEnd() {
    const char c = Peek();
    return c == '\0' || c == ':' || c == '\'';
  }
  // Takes the colon after a statement (a remark runs to the end).
  void ExpectStatementEnd() {
    if (Peek() == '\'') SkipToEnd();
    if (Peek() == '\0') return;
    Expect(':');
  }
  void SkipToEnd() { at_ = text_.size(); }

  // A line number: digits, 0 to 65529.
  std::optional<int> LineNumber() {
    if (!IsDigit(Peek())) return std::nullopt;
    long value = 0;
    while (at_ < text_.size() && IsDigit(text_[at_])) {
      value = value * 10 + (text_[at_] - '0');
      // Testing after each digit also keeps the value small enough that a long row of digits
      // cannot overflow it.
      if (value > kMaxLineNumber) throw Faulty{};
      ++at_;
    }
    return static_cast<int>(value);
  }
  int RequiredLineNumber() {
    const std::optional<int> number = LineNumber();
    if (!number) throw Faulty{};
    return *number;
  }

  // A text in quotation marks; the closing one may be left out at the end
  // of the line, as the interpreter allows.
  std::optional<std::string> QuotedText() {
    if (Peek() != '"') return std::nullopt;
    ++at_;
    const std::size_t close = text_.find('"', at_);
    // For "A" the text ends before the closing mark and reading goes on behind it; for "A without
    // one, everything to the end of the line is taken, blanks included.
    std::string text(text_.substr(at_, close == std::string_view::npos ? std::string_view::npos : close - at_));
    at_ = close == std::string_view::npos ? text_.size() : close + 1;
    return text;
  }

  std::optional<std::string> VariableName() {
    if (!IsLetter(Peek())) return std::nullopt;
    std::string name;
    while (at_ < text_.size() && (IsLetter(text_[at_]) || IsDigit(text_[at_]) || text_[at_] == '.')) {
      name += text_[at_++];
    }
    if (at_ < text_.size() && (text_[at_] == '$' || text_[at_] == '%' || text_[at_] == '!' || text_[at_] == '#')) {
      // A! is A: single precision is the default type.
      if (text_[at_] != '!') name += text_[at_];
      ++at_;
    }
    return name;
  }

  // The lowest level of binding, + and -. Each new operand is joined to all that was read before,
  // so 10-3-2 becomes (10-3)-2, which is 5. The depth grows only with parentheses, FRE and signs,
  // not with the length of a sum.
  Expression ParseExpression(int depth = 0) {
    if (depth > kMaxNesting) throw Faulty{};
    Expression left = Term(depth);
    for (;;) {
      Expression::Kind kind;
      if (Accept('+')) {
        kind = Expression::Kind::Add;
      } else if (Accept('-')) {
        kind = Expression::Kind::Subtract;
      } else {
        return left;
      }
      // Term does not touch left, so it makes no difference which argument is evaluated first.
      left = Binary(kind, std::move(left), Term(depth));
    }
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  static Expression Binary(Expression::Kind kind, Expression left, Expression right) {
    Expression e;
    e.kind = kind;
    e.operands.push_back(std::move(left));
    e.operands.push_back(std::move(right));
    return e;
  }

  Expression Term(int depth) {
    Expression left = Unary(depth);
    for (;;) {
      Expression::Kind kind;
      if (Accept('*')) {
        kind = Expression::Kind::Multiply;
      } else if (Accept('/')) {
        kind = Expression::Kind::Divide;
      } else {
        return left;
      }
      left = Binary(kind, std::move(left), Unary(depth));
    }
  }

  // As in BASIC, ^ binds more tightly than the sign: -2^2 is -4.
  Expression Unary(int depth) {
    // Signs recurse without parentheses, so a long row of them needs this limit as well.
    if (depth > kMaxNesting) throw Faulty{};
    if (Accept('-')) {
      Expression e;
      e.kind = Expression::Kind::Negate;
      e.operands.push_back(Unary(depth + 1));
      return e;
    }
    if (Accept('+')) return Unary(depth + 1);
    // Powers are joined from the left: 2^3^2 is (2^3)^2, which is 64.
    Expression left = Primary(depth);
    while (Accept('^')) {
      // 2^-1: a sign may follow the ^.
      left = Binary(Expression::Kind::Power, std::move(left), SignedPrimary(depth + 1));
    }
    return left;
  }

  // Reads the operand after a ^. It stops before a further ^, which the loop in Unary takes:
  // 2^-2^2 is (2^-2)^2, or 0.0625.
  Expression SignedPrimary(int depth) {
    if (depth > kMaxNesting) throw Faulty{};
    if (Accept('-')) {
      Expression e;
      e.kind = Expression::Kind::Negate;
      e.operands.push_back(SignedPrimary(depth + 1));
      return e;
    }
    if (Accept('+')) return SignedPrimary(depth + 1);
    return Primary(depth);
  }

  Expression Primary(int depth) {
    const char c = Peek();
    Expression e;
    if (IsDigit(c) || c == '.' || c == '&') {
      e.kind = Expression::Kind::Number;
      e.number = Number();
      return e;
    }
    if (c == '"') {
      e.kind = Expression::Kind::Text;
      e.text = *QuotedText();
      return e;
    }
    if (Accept('(')) {
      e = ParseExpression(depth + 1);
      Expect(')');
      return e;
    }
    // Must be tried before VariableName, which would take FRE as a name.
    if (AcceptWord("FRE")) {
      Expect('(');
      e.kind = Expression::Kind::Fre;
      e.operands.push_back(ParseExpression(depth + 1));
      Expect(')');
      return e;
    }
    if (std::optional<std::string> name = VariableName()) {
      e.kind = Expression::Kind::Variable;
      e.text = std::move(*name);
      return e;
    }
    throw Faulty{};
  }

  // A numeric constant: digits with a decimal point and an exponent, or
  // &H and hexadecimal digits; a type mark (% ! #) after it is taken.
  double Number() {
    SkipBlanks();
    const std::size_t start = at_;
    if (text_.substr(at_, 2) == "&H") {
      at_ += 2;
      long value = 0;
      bool any = false;
      while (at_ < text_.size() && (IsDigit(text_[at_]) || (text_[at_] >= 'A' && text_[at_] <= 'F'))) {
        value = value * 16 + (IsDigit(text_[at_]) ? text_[at_] - '0' : text_[at_] - 'A' + 10);
        // The test inside the loop keeps the value within four significant hexadecimal digits;
        // leading zeros do no harm.
        if (value > 0xFFFF) throw Faulty{};  // "Overflow" in the interpreter
        any = true;
        ++at_;
      }
      if (!any) throw Faulty{};
      // The upper half of the 16-bit range stands for negative numbers: &H7FFF is 32767, &H8000 is
      // -32768 and &HFFFF is -1.
      return value >= 32768 ? value - 65536 : value;
    }
    bool digits = false;
    const auto take_digits = [&] {
      while (at_ < text_.size() && IsDigit(text_[at_])) {
        digits = true;
        ++at_;
      }
    };
    take_digits();
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      take_digits();
    }
    // Both 5. and .5 are numbers, but a point alone is not.
    if (!digits) throw Faulty{};
    if (at_ < text_.size() && (text_[at_] == 'E' || text_[at_] == 'D')) {
      // Looks ahead without moving at_, since the letter belongs to the number only if a digit
      // follows it, after a sign or not. In PRINT 1E+X the number is 1, and E+X is read as the
      // next value.
      std::size_t e = at_ + 1;
      if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
      if (e < text_.size() && IsDigit(text_[e])) {
        while (e < text_.size() && IsDigit(text_[e])) ++e;
        at_ = e;
      }
    }
    std::string literal(text_.substr(start, at_ - start));
    for (char& ch : literal) {
      // strtod does not know the D of double precision, so 1D3 is handed over as 1E3.
      if (ch == 'D') ch = 'E';
    }
    if (at_ < text_.size() && (text_[at_] == '%' || text_[at_] == '!' || text_[at_] == '#')) ++at_;
    return std::strtod(literal.c_str(), nullptr);
  }

  std::string_view text_;
  std::size_t at_;
};

// 10 gives 10 to 10, 10- gives 10 to the highest line number, and -50 sets only the end. A bound
// that is not set keeps the default of LineRange. The order of the two bounds is not checked here.
LineRange ParseRange(Reader& r, bool& names_first) {
  LineRange range;
  names_first = false;
  if (std::optional<int> first = r.LineNumber()) {
    range.first = *first;
    range.last = *first;
    names_first = true;
    if (r.Accept('-')) {
      range.last = kMaxLineNumber;
      if (std::optional<int> last = r.LineNumber()) range.last = *last;
    }
  } else if (r.Accept('-')) {
    if (std::optional<int> last = r.LineNumber()) range.last = *last;
  }
  return range;
}

statements::Print ParsePrint(Reader& r) {
  statements::Print print;
  // Each pass takes at least one character or throws, so the loop ends. A sign continues an
  // expression: PRINT 5 -3 has one item, 2, not two.
  while (!r.AtStatementEnd()) {
    PrintItem item;
    if (r.Accept(';')) {
      item.kind = PrintItem::Kind::Semicolon;
    } else if (r.Accept(',')) {
      item.kind = PrintItem::Kind::Comma;
    } else {
      // Two values side by side print as with a semicolon between them.
      item.value = r.ParseExpression();
    }
    print.items.push_back(std::move(item));
  }
  return print;
}

statements::Input ParseInput(Reader& r) {
  statements::Input input;
  r.Accept(';');  // INPUT; stays on the line: not told apart here
  if (std::optional<std::string> prompt = r.QuotedText()) {
    input.prompt = std::move(*prompt);
    // A comma after the prompt turns the question mark off, a semicolon keeps it; one of the two
    // is required.
    if (r.Accept(',')) {
      input.question_mark = false;
    } else if (!r.Accept(';')) {
      throw Faulty{};
    }
  }
  do {
    std::optional<std::string> name = r.VariableName();
    if (!name) throw Faulty{};
    input.variables.push_back(std::move(*name));
  } while (r.Accept(','));
  return input;
}

// Also reads assignments without LET. A misspelt keyword ends up here too: PRNT 5 is taken as the
// name PRNT, and the missing = makes it a syntax error.
statements::Let ParseLet(Reader& r) {
  std::optional<std::string> name = r.VariableName();
  if (!name) throw Faulty{};
  r.Expect('=');
  return {std::move(*name), r.ParseExpression()};
}

// Each part may be left out, but a second comma must be followed by the step: RENUM 100,,20 sets
// the new start and the step and leaves old_start empty.
statements::Renum ParseRenum(Reader& r) {
  statements::Renum renum;
  if (std::optional<int> start = r.LineNumber()) renum.new_start = *start;
  if (r.Accept(',')) {
    renum.old_start = r.LineNumber();
    if (r.Accept(',')) renum.step = r.RequiredLineNumber();
  }
  return renum;
}

// SAVE "NAME" and LOAD "NAME": the name in quotation marks.
std::string FileName(Reader& r) {
  std::optional<std::string> name = r.QuotedText();
  if (!name) throw Faulty{};
  return *name;
}

struct Keyword {
  std::string_view word;
  std::function<Statement(Reader&)> parse;
};

// Built once, at the first call. No word is the beginning of another, so their order does not
// matter; a new word that breaks this must stand before the shorter one. The array size must match
// the number of entries: a spare entry would have an empty word, which matches any text, and no
// function to call.
const std::array<Keyword, 20>& Keywords() {
  static const std::array<Keyword, 20> keywords{{
      {"PRINT", [](Reader& r) -> Statement { return ParsePrint(r); }},
      {"INPUT", [](Reader& r) -> Statement { return ParseInput(r); }},
      {"LET", [](Reader& r) -> Statement { return ParseLet(r); }},
      {"GOTO", [](Reader& r) -> Statement { return statements::Goto{r.RequiredLineNumber()}; }},
      {"GOSUB", [](Reader& r) -> Statement { return statements::Gosub{r.RequiredLineNumber()}; }},
      {"RETURN", [](Reader&) -> Statement { return statements::Return{}; }},
      {"CLS", [](Reader&) -> Statement { return statements::Cls{}; }},
      {"END", [](Reader&) -> Statement { return statements::End{}; }},
      {"STOP", [](Reader&) -> Statement { return statements::Stop{}; }},
      {"REM", [](Reader& r) -> Statement {
         // Colons after REM belong to the remark and start no new statement.
         r.SkipToEnd();
         return statements::Remark{};
       }},
      {"LIST", [](Reader& r) -> Statement {
         bool names_first = false;
         return statements::List{ParseRange(r, names_first)};
       }},
      {"DELETE", [](Reader& r) -> Statement {
         bool names_first = false;
         // LIST without a range is allowed, DELETE is not.
         if (r.AtStatementEnd()) throw Faulty{};
         LineRange range = ParseRange(r, names_first);
         return statements::Delete{range, names_first};
       }},
      {"RUN", [](Reader& r) -> Statement {
         statements::Run run;
         run.file = r.QuotedText();
         if (!run.file) run.line = r.LineNumber();
         return run;
       }},
      {"NEW", [](Reader&) -> Statement { return statements::New{}; }},
      {"RENUM", [](Reader& r) -> Statement { return ParseRenum(r); }},
      {"CONT", [](Reader&) -> Statement { return statements::Cont{}; }},
      {"SYSTEM", [](Reader&) -> Statement { return statements::System{}; }},
      {"SAVE", [](Reader& r) -> Statement {
         statements::Save save{FileName(r)};
         if (r.Accept(',')) {
           if (!r.AcceptWord("A")) throw Faulty{};
           save.ascii = true;
         }
         return save;
       }},
      {"KEY", [](Reader& r) -> Statement {
         statements::Key key;
         if (r.AcceptWord("ON")) {
           key.form = statements::Key::Form::On;
         } else if (r.AcceptWord("OFF")) {
           key.form = statements::Key::Form::Off;
         } else if (r.AcceptWord("LIST")) {
           key.form = statements::Key::Form::List;
         } else {
           key.form = statements::Key::Form::Assign;
           // Borrows the line number reader, so anything from 0 to 65529 passes here.
           key.key = r.RequiredLineNumber();
           r.Expect(',');
           key.text = r.ParseExpression();
         }
         return key;
       }},
      {"LOAD", [](Reader& r) -> Statement {
         statements::Load load{FileName(r)};
         // The R is accepted but not recorded in the statement.
         if (r.Accept(',') && !r.AcceptWord("R")) throw Faulty{};
         return load;
       }},
  }};
  return keywords;
}

}  // namespace

// Reads the statement at at_ and moves on past its colon. In A=1:B=2 the first call leaves at_ at
// 4, on the B. An empty statement, as between two colons or at the end of the text, comes back as
// a Remark, so an empty result means a syntax error only.
std::optional<Statement> StatementParser::Next() {
  Reader r(text_, at_);
  try {
    std::optional<Statement> statement;
    if (r.AtStatementEnd()) {
      statement = statements::Remark{};
    } else {
      for (const Keyword& keyword : Keywords()) {
        if (r.AcceptWord(keyword.word)) {
          statement = keyword.parse(r);
          break;
        }
      }
      if (!statement) statement = ParseLet(r);
    }
    // Refuses anything left over after a complete statement, as in CLS 5.
    r.ExpectStatementEnd();
    // Reached only on success; after a syntax error at_ still points to the start of the faulty
    // statement.
    at_ = r.at();
    return statement;
  } catch (const Faulty&) {
    return std::nullopt;
  }
}

TypedLine SplitTypedLine(std::string_view typed) {
  TypedLine line;
  // The length is measured on the line as typed, with its number and all blanks.
  if (typed.size() > kMaxLineLength) {
    line.kind = TypedLine::Kind::TooLong;
    return line;
  }
  std::size_t at = 0;
  while (at < typed.size() && typed[at] == ' ') ++at;
  if (at < typed.size() && IsDigit(typed[at])) {
    long number = 0;
    while (at < typed.size() && IsDigit(typed[at])) {
      // The number stops growing once it is past the limit, so it cannot overflow, while the
      // remaining digits are still taken.
      if (number <= kMaxLineNumber) number = number * 10 + (typed[at] - '0');
      ++at;
    }
    if (number > kMaxLineNumber) {
      line.kind = TypedLine::Kind::BadNumber;
      return line;
    }
    // A number with nothing after it is Numbered too, with an empty text. In 10 20 the number is
    // 10 and the text is 20.
    line.kind = TypedLine::Kind::Numbered;
    line.number = static_cast<int>(number);
  }
  while (at < typed.size() && typed[at] == ' ') ++at;
  std::string text = NormalizeLine(typed.substr(at));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  line.text = std::move(text);
  return line;
}

// The type follows from the last character alone. A name ending in # keeps its mark, and so
// differs from the name without it, but both are of type Number.
VariableType TypeOf(std::string_view name) {
  if (!name.empty() && name.back() == '$') return VariableType::Text;
  if (!name.empty() && name.back() == '%') return VariableType::Integer;
  return VariableType::Number;
}

}  // namespace tavolin::practice
