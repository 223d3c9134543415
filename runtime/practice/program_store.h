// The program store of the BASIC practice: the numbered lines a user has
// typed, kept in the order of their numbers whatever order they came in.
//
// As in GW-BASIC a line number is 0 to 65529; typing a number that exists
// replaces its line, and LIST, DELETE and RENUM work on ranges of numbers.
// RENUM gives the lines new numbers and carries the jump targets along (the
// numbers after GOTO, GOSUB, THEN, ELSE, RESTORE and RUN, and the lists of
// ON ... GOTO), so that the program does what it did before. The text of a
// line is kept as the interpreter lists it (see NormalizeLine).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::practice {

inline constexpr int kMaxLineNumber = 65529;

// Line numbers from `first` to `last`, both included: LIST 10-50 and its
// forms (LIST 10, LIST 10-, LIST -50, LIST alone).
struct LineRange {
  int first = 0;
  int last = kMaxLineNumber;
  bool Contains(int number) const { return number >= first && number <= last; }
};

struct ProgramLine {
  int number;
  std::string text;
};

// What RENUM found: a jump target that names no line is left as it was and
// reported ("Undefined line 50 in 20").
struct UndefinedTarget {
  int target;
  int in_line;  // the new number of the line that names it
};

enum class RenumOutcome { Done, IllegalFunctionCall };

struct RenumResult {
  RenumOutcome outcome = RenumOutcome::Done;
  std::vector<UndefinedTarget> undefined_targets;
};

class ProgramStore {
 public:
  // Stores (or replaces) line `number` with `text`.
  void Store(int number, std::string text);
  // Removes line `number`; false when there is none.
  bool Erase(int number);
  // Removes the lines of `range`; the number of lines removed.
  int EraseRange(const LineRange& range);
  void Clear() { lines_.clear(); }

  bool Contains(int number) const { return lines_.count(number) != 0; }
  bool empty() const { return lines_.empty(); }
  std::size_t size() const { return lines_.size(); }
  const std::string* Find(int number) const;
  // The first line after `number`, if any (where a program goes on).
  std::optional<int> NextLine(int number) const;
  std::optional<int> FirstLine() const;
  // The lines of `range` in the order of their numbers.
  std::vector<ProgramLine> Lines(const LineRange& range = {}) const;

  // RENUM new_start,old_start,step: the lines from `old_start` on get the
  // numbers new_start, new_start+step, ...; refused (nothing changes) when
  // the new numbers would pass 65529 or run into the lines before
  // `old_start`, or when step is not positive.
  RenumResult Renumber(int new_start, int old_start, int step);

  // The bytes the program takes in the interpreter's memory: per line its
  // text and five bytes of link, number and end mark.
  std::size_t BytesUsed() const;

 private:
  std::map<int, std::string> lines_;
};

// The text of a line as the interpreter keeps and lists it: letters in
// capitals (keywords and variable names) except inside quotation marks and
// after REM or the apostrophe, and "?" written out as PRINT.
std::string NormalizeLine(std::string_view text);

// The jump targets in `text` (a normalized line): the position and the
// length of the digits of each.
struct TargetSpan {
  std::size_t start;
  std::size_t length;
};
std::vector<TargetSpan> JumpTargets(std::string_view text);

}  // namespace tavolin::practice
