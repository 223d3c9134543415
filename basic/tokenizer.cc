// Tokenize and Detokenize, byte by byte.
#include "basic/tokenizer.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

#include "basic/keywords.h"
#include "basic/name_letters.h"
#include "basic/number_format.h"
#include "basic/number_parse.h"
#include "basic/number_text.h"
#include "runtime/text.h"

namespace tavolin::basic {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void PutToken(std::string& out, Token token) {
  if (token > 0xFF) out += static_cast<char>(token >> 8);
  out += static_cast<char>(token & 0xFF);
}

void PutInt16(std::string& out, std::uint8_t kind, int value) {
  out += static_cast<char>(kind);
  const auto bits = static_cast<std::uint16_t>(value);
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

void PutConstant(std::string& out, const Value& value) {
  switch (value.type) {
    case ValueType::Integer: {
      const int v = value.integer;
      if (v >= 0 && v <= 10) {
        out += static_cast<char>(constant::kSmallFirst + v);
      } else if (v > 10 && v <= 255) {
        out += static_cast<char>(constant::kByte);
        out += static_cast<char>(v);
      } else {
        PutInt16(out, constant::kInteger, v);
      }
      break;
    }
    case ValueType::Single: {
      std::uint8_t bytes[4];
      SingleToMbf(value.single, bytes);
      out += static_cast<char>(constant::kSingle);
      out.append(reinterpret_cast<const char*>(bytes), 4);
      break;
    }
    default: {
      std::uint8_t bytes[8];
      DoubleToMbf(value.dbl, bytes);
      out += static_cast<char>(constant::kDouble);
      out.append(reinterpret_cast<const char*>(bytes), 8);
      break;
    }
  }
}

// --- the course's dialect: a keyword that begins a longer name -----------------
//
// GW-BASIC reads a keyword wherever one begins a word, so "ort$" is OR T$
// and "frequenz" FRE QUENZ: the course's listings use such names
// (namevon$, ort$, ascii, frequenz) and would stop with "Syntax error".
// Where the keyword can never stand in GW-BASIC, the word is read as a name
// instead, so that those listings run; a line GW-BASIC runs keeps its
// meaning, since in each of these places GW-BASIC's own reading is always
// an error.

// The last byte written that is not a blank, or none at the start.
std::optional<std::uint8_t> LastWritten(const std::string& out) {
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    if (*it != ' ') return static_cast<std::uint8_t>(*it);
  }
  return std::nullopt;
}

bool AtStatementStart(const std::string& out) {
  const auto last = LastWritten(out);
  return !last || *last == ':' || *last == tok::kThen || *last == tok::kElse;
}

// Where an operand or a variable must follow: after ; , ( and the
// operators, and after the statements and words an expression or a list of
// variables follows (PRINT, IF, TO, INPUT, ...).
bool AtOperand(const std::string& out) {
  const auto last = LastWritten(out);
  if (!last) return false;
  static constexpr Token kBeforeOperand[] = {tok::kPrint, tok::kLprint, tok::kIf,    tok::kWhile, tok::kTo,
                                             tok::kStep,  tok::kNot,    tok::kInput, tok::kRead,  tok::kSwap,
                                             tok::kWrite};
  for (const Token word : kBeforeOperand) {
    if (*last == word) return true;
  }
  return *last == ';' || *last == ',' || *last == '(' || (*last >= tok::kGreater && *last <= tok::kIntDivide);
}

bool IsOperatorWord(Token token) {
  return token == tok::kAnd || token == tok::kOr || token == tok::kXor || token == tok::kEqv ||
         token == tok::kImp || token == tok::kMod;
}

// The statements that have no form inside an expression.
bool IsStatementOnly(Token token) {
  static constexpr Token kStatements[] = {
      tok::kFiles, tok::kField, tok::kSystem, tok::kName,  tok::kLset,   tok::kRset,   tok::kKill,
      tok::kReset, tok::kCommon, tok::kChain, tok::kPaint, tok::kCircle, tok::kDraw,   tok::kChdir,
      tok::kMkdir, tok::kRmdir, tok::kShell, tok::kView,  tok::kWindow, tok::kPalette, tok::kLcopy,
      tok::kCalls, tok::kPcopy, tok::kLock,  tok::kUnlock, tok::kCom};
  for (const Token statement : kStatements) {
    if (token == statement) return true;
  }
  return false;
}

// The functions whose argument always stands in parentheses (all of the
// 0xFD and 0xFF ones but RND, which may stand alone).
bool NeedsParenthesis(Token token) {
  return (token >> 8 == kPrefixFf || token >> 8 == kPrefixFd) && token != tok::kRnd;
}

bool NameGoesOn(std::string_view text, std::size_t p) {
  return p < text.size() && (IsAsciiLetter(text[p]) || IsDigit(text[p]) ||
                             NameLetterCode(static_cast<std::uint8_t>(text[p])).has_value());
}

// Whether the keyword `token`, which ends just before `p`, begins a name
// where GW-BASIC could not read it as a keyword.
bool KeywordBeginsName(Token token, std::string_view text, std::size_t p, const std::string& out) {
  if (!NameGoesOn(text, p)) return false;
  if (NeedsParenthesis(token)) return true;
  if (IsOperatorWord(token)) return AtStatementStart(out) || AtOperand(out);
  if (IsStatementOnly(token)) return AtOperand(out);
  return false;
}

std::string UpperText(std::string_view text, std::size_t from) {
  std::string upper;
  const std::size_t n = std::min<std::size_t>(text.size() - from, 10);
  upper.reserve(n);
  for (std::size_t i = 0; i < n; ++i) upper += AsciiCapital(text[from + i]);
  return upper;
}

}  // namespace

std::string Tokenize(std::string_view text) {
  std::string out;
  std::size_t p = 0;
  bool line_numbers = false;  // after GOTO and its kind
  bool after_erl = false;
  while (p < text.size()) {
    const char c = text[p];
    if (c == '"') {
      const std::size_t close = text.find('"', p + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
      out.append(text.substr(p, end - p));
      p = end;
      line_numbers = false;
      continue;
    }
    if (c == '\'') {
      out += ':';
      PutToken(out, tok::kRem);
      PutToken(out, tok::kApostrophe);
      out.append(text.substr(p + 1));
      break;
    }
    if (c == '?') {
      PutToken(out, tok::kPrint);
      ++p;
      line_numbers = false;
      continue;
    }
    if (IsAsciiLetter(c)) {
      const std::optional<Keyword> keyword = LongestKeywordAt(UpperText(text, p));
      if (keyword && !KeywordBeginsName(keyword->token, text, p + keyword->name.size(), out)) {
        p += keyword->name.size();
        if (keyword->token == tok::kElse && (out.empty() || out.back() != ':')) out += ':';
        PutToken(out, keyword->token);
        line_numbers = TakesLineNumbers(keyword->token);
        after_erl = keyword->token == tok::kErl;
        if (keyword->token == tok::kRem) {
          out.append(text.substr(p));
          break;
        }
        if (keyword->token == tok::kData) {
          bool quoted = false;
          while (p < text.size() && (quoted || text[p] != ':')) {
            if (text[p] == '"') quoted = !quoted;
            out += text[p++];
          }
        }
        continue;
      }
      // A variable name: letters, digits and points, and its suffix.
      // (The course's dialect: code page 437's letters too, see name_letters.h.)
      for (; p < text.size(); ++p) {
        if (IsAsciiLetter(text[p]) || IsDigit(text[p]) || text[p] == '.') {
          out += AsciiCapital(text[p]);
        } else if (const auto letter = NameLetterCode(static_cast<std::uint8_t>(text[p]))) {
          out += static_cast<char>(kNameLetterPrefix);
          out += *letter;
        } else {
          break;
        }
      }
      if (p < text.size() && std::strchr("$%!#", text[p]) != nullptr) out += text[p++];
      line_numbers = false;
      continue;
    }
    if (IsDigit(c) || (c == '.' && !line_numbers) || c == '&') {
      if (line_numbers && IsDigit(c)) {
        long number = 0;
        std::size_t q = p;
        while (q < text.size() && IsDigit(text[q]) && number <= 65535) number = number * 10 + (text[q++] - '0');
        if (number <= 65529) {
          PutInt16(out, constant::kLineNumber, static_cast<int>(number));
          p = q;
          continue;
        }
      }
      ParsedLiteral number;
      std::size_t q = p;
      if (ParseNumber(text, q, number, false) && q > p) {
        if (number.notation != NumberNotation::Decimal) {
          // &H and &O keep their base for LIST.
          PutInt16(out, number.notation == NumberNotation::Hex ? constant::kHex : constant::kOctal,
                   number.value.integer);
        } else {
          PutConstant(out, number.value);
        }
        p = q;
        continue;
      }
      out += c;
      ++p;
      continue;
    }
    switch (c) {
      case '>':
        PutToken(out, tok::kGreater);
        break;
      case '=':
        PutToken(out, tok::kEqual);
        break;
      case '<':
        PutToken(out, tok::kLess);
        break;
      case '+':
        PutToken(out, tok::kPlus);
        break;
      case '-':
        PutToken(out, tok::kMinus);
        break;
      case '*':
        PutToken(out, tok::kTimes);
        break;
      case '/':
        PutToken(out, tok::kDivide);
        break;
      case '^':
        PutToken(out, tok::kPower);
        break;
      case '\\':
        PutToken(out, tok::kIntDivide);
        break;
      default:
        out += c;
        break;
    }
    ++p;
    // Line numbers go on through blanks, commas, the dash of a range and
    // the . that names the current line (LIST .-90);
    // after ERL through a comparison.
    if (!(c == ' ' || c == ',' || c == '-' || c == '.' || (after_erl && (c == '=' || c == '<' || c == '>')))) {
      line_numbers = false;
    }
    if (after_erl && (c == '=' || c == '<' || c == '>')) line_numbers = true;
  }
  return out;
}

std::string Detokenize(std::string_view tokens) {
  std::string out;
  const auto byte = [&](std::size_t i) -> std::uint8_t {
    return i < tokens.size() ? static_cast<std::uint8_t>(tokens[i]) : 0;
  };
  const auto int16 = [&](std::size_t i) -> int { return static_cast<std::int16_t>(byte(i) | (byte(i + 1) << 8)); };
  std::size_t p = 0;
  while (p < tokens.size()) {
    const std::uint8_t b = byte(p);
    if (b == '"') {
      const std::size_t close = tokens.find('"', p + 1);
      const std::size_t end = close == std::string_view::npos ? tokens.size() : close + 1;
      out.append(tokens.substr(p, end - p));
      p = end;
      continue;
    }
    if (b == ':' && byte(p + 1) == tok::kElse) {
      ++p;
      continue;
    }
    if (b == ':' && byte(p + 1) == tok::kRem && byte(p + 2) == tok::kApostrophe) {
      out += '\'';
      out.append(tokens.substr(p + 3));
      break;
    }
    if (b == kNameLetterPrefix && p + 1 < tokens.size()) {
      out += static_cast<char>(NameLetterOf(byte(p + 1)));
      p += 2;
      continue;
    }
    if (b >= 0x81) {
      Token token = b;
      int length = 1;
      if (b >= kPrefixFd) {
        token = static_cast<Token>((b << 8) | byte(p + 1));
        length = 2;
      }
      const std::optional<std::string_view> name = KeywordName(token);
      if (name) {
        out.append(*name);
      } else {
        out += static_cast<char>(b);
        length = 1;
      }
      p += static_cast<std::size_t>(length);
      if (token == tok::kRem) {
        out.append(tokens.substr(p));
        break;
      }
      if (token == tok::kData) {
        bool quoted = false;
        while (p < tokens.size() && (quoted || tokens[p] != ':')) {
          if (tokens[p] == '"') quoted = !quoted;
          out += tokens[p++];
        }
      }
      continue;
    }
    switch (b) {
      case constant::kLineNumber:
      case constant::kLinePointer:
        out += std::to_string(static_cast<std::uint16_t>(int16(p + 1)));
        p += 3;
        continue;
      case constant::kHex:
        out += ListedHexText(static_cast<std::uint16_t>(int16(p + 1)));
        p += 3;
        continue;
      case constant::kOctal:
        out += ListedOctalText(static_cast<std::uint16_t>(int16(p + 1)));
        p += 3;
        continue;
      case constant::kByte:
        out += std::to_string(byte(p + 1));
        p += 2;
        continue;
      case constant::kInteger:
        out += std::to_string(int16(p + 1));
        p += 3;
        continue;
      case constant::kSingle: {
        std::uint8_t bytes[4] = {byte(p + 1), byte(p + 2), byte(p + 3), byte(p + 4)};
        out += ConstantText(Value::Single(MbfToSingle(bytes)));
        p += 5;
        continue;
      }
      case constant::kDouble: {
        std::uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = byte(p + 1 + static_cast<std::size_t>(i));
        out += ConstantText(Value::Double(MbfToDouble(bytes)));
        p += 9;
        continue;
      }
      default:
        break;
    }
    if (b >= constant::kSmallFirst && b <= constant::kSmallLast) {
      out += std::to_string(b - constant::kSmallFirst);
      ++p;
      continue;
    }
    out += static_cast<char>(b);
    ++p;
  }
  return out;
}

}  // namespace tavolin::basic
