#include "runtime/practice/program_store.h"

#include <array>
#include <cstdint>

namespace tavolin::practice {
namespace {

constexpr std::size_t kLineOverheadBytes = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
  return text.substr(at, word.size()) == word;
}

// The keywords whose line numbers RENUM follows. GOTO and GOSUB may be
// followed by a list (ON x GOTO 100,200).
struct JumpKeyword {
  std::string_view word;
  bool takes_list;
};
constexpr std::array<JumpKeyword, 6> kJumpKeywords{{
    {"GOTO", true},
    {"GOSUB", true},
    {"THEN", false},
    {"ELSE", false},
    {"RESTORE", false},
    {"RUN", false},
}};

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

}  // namespace

void ProgramStore::Store(int number, std::string text) { lines_[number] = std::move(text); }

bool ProgramStore::Erase(int number) { return lines_.erase(number) != 0; }

int ProgramStore::EraseRange(const LineRange& range) {
  int removed = 0;
  for (auto it = lines_.lower_bound(range.first); it != lines_.end() && it->first <= range.last;) {
    it = lines_.erase(it);
    ++removed;
  }
  return removed;
}

const std::string* ProgramStore::Find(int number) const {
  const auto it = lines_.find(number);
  return it == lines_.end() ? nullptr : &it->second;
}

std::optional<int> ProgramStore::NextLine(int number) const {
  const auto it = lines_.upper_bound(number);
  if (it == lines_.end()) return std::nullopt;
  return it->first;
}

std::optional<int> ProgramStore::FirstLine() const {
  if (lines_.empty()) return std::nullopt;
  return lines_.begin()->first;
}

std::vector<ProgramLine> ProgramStore::Lines(const LineRange& range) const {
  std::vector<ProgramLine> out;
  for (auto it = lines_.lower_bound(range.first); it != lines_.end() && it->first <= range.last; ++it) {
    out.push_back({it->first, it->second});
  }
  return out;
}

std::size_t ProgramStore::BytesUsed() const {
  std::size_t bytes = 0;
  for (const auto& [number, text] : lines_) bytes += text.size() + kLineOverheadBytes;
  return bytes;
}

RenumResult ProgramStore::Renumber(int new_start, int old_start, int step) {
  RenumResult result;
  if (step <= 0 || new_start < 0 || new_start > kMaxLineNumber) {
    result.outcome = RenumOutcome::IllegalFunctionCall;
    return result;
  }
  // Old number -> new number, for the lines from old_start on.
  std::map<int, int> renumbered;
  std::int64_t next = new_start;
  for (auto it = lines_.lower_bound(old_start); it != lines_.end(); ++it) {
    if (next > kMaxLineNumber) {
      result.outcome = RenumOutcome::IllegalFunctionCall;
      return result;
    }
    renumbered[it->first] = static_cast<int>(next);
    next += step;
  }
  // The lines before old_start keep their numbers: the new ones must come
  // after them, or the order of the program would change.
  const auto first_moved = lines_.lower_bound(old_start);
  if (first_moved != lines_.begin() && !renumbered.empty()) {
    if (std::prev(first_moved)->first >= new_start) {
      result.outcome = RenumOutcome::IllegalFunctionCall;
      return result;
    }
  }
  std::map<int, std::string> lines;
  for (const auto& [number, text] : lines_) {
    const auto moved = renumbered.find(number);
    const int new_number = moved == renumbered.end() ? number : moved->second;
    std::string new_text;
    std::size_t copied = 0;
    for (const TargetSpan& span : JumpTargets(text)) {
      new_text.append(text, copied, span.start - copied);
      const std::string digits = text.substr(span.start, span.length);
      const long target = std::stol(digits);
      const auto target_moved = renumbered.find(static_cast<int>(target));
      if (target_moved != renumbered.end()) {
        new_text += std::to_string(target_moved->second);
      } else {
        if (!Contains(static_cast<int>(target))) {
          result.undefined_targets.push_back({static_cast<int>(target), new_number});
        }
        new_text += digits;
      }
      copied = span.start + span.length;
    }
    new_text.append(text, copied, std::string::npos);
    lines[new_number] = std::move(new_text);
  }
  lines_ = std::move(lines);
  return result;
}

std::vector<TargetSpan> JumpTargets(std::string_view text) {
  std::vector<TargetSpan> spans;
  const auto read_number = [&](std::size_t at) -> std::size_t {
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // Longer than any line number: not one (and stol could not take it).
    if (end > at && end - at <= 5) spans.push_back({at, end - at});
    return end;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      const std::size_t close = text.find('"', at + 1);
      if (close == std::string_view::npos) break;
      at = close + 1;
      continue;
    }
    if (c == '\'' || StartsWith(text, at, "REM")) break;
    bool matched = false;
    for (const JumpKeyword& keyword : kJumpKeywords) {
      if (!StartsWith(text, at, keyword.word)) continue;
      matched = true;
      at = SkipBlanks(text, at + keyword.word.size());
      if (at >= text.size() || !IsDigit(text[at])) break;
      at = read_number(at);
      while (keyword.takes_list) {
        const std::size_t comma = SkipBlanks(text, at);
        if (comma >= text.size() || text[comma] != ',') break;
        const std::size_t digits = SkipBlanks(text, comma + 1);
        if (digits >= text.size() || !IsDigit(text[digits])) break;
        at = read_number(digits);
      }
      break;
    }
    if (!matched) ++at;
  }
  return spans;
}

std::string NormalizeLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      out += c;
      if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      out += c;
      continue;
    }
    if (c == '\'') {
      out.append(text.substr(at));
      break;
    }
    if (c == '?') {
      out += "PRINT";
      continue;
    }
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else {
      out += c;
    }
    // After REM the rest of the line is a remark, written as typed.
    if (out.size() >= 3 && out.compare(out.size() - 3, 3, "REM") == 0) {
      out.append(text.substr(at + 1));
      break;
    }
  }
  return out;
}

}  // namespace tavolin::practice
