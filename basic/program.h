// The program store: the numbered lines of a BASIC program, each kept as
// GW-BASIC keeps it in memory and in a saved file.
//
// A line's `tokens` are exactly the bytes GW-BASIC stores after the link
// pointer and the line number, without the terminating 0 (see keywords.h
// for the tokens and number constants). Lines are ordered by number
// (0..65529); storing a number that exists replaces its line. The file
// codec loads and saves through this interface; the interpreter runs the
// lines where they lie (a line's bytes stay where they are until it is
// replaced or erased).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavolin::basic {

inline constexpr int kMaxLineNumber = 65529;

// What a line takes in GW-BASIC's memory besides its tokens: the link
// pointer (2 bytes), the line number (2) and the terminating 0.
inline constexpr std::size_t kLineOverheadBytes = 5;

struct ProgramLine {
  std::uint16_t number;
  std::string tokens;
};

// Line numbers from `first` to `last`, both included (LIST 10-50 ...).
struct LineRange {
  int first = 0;
  int last = kMaxLineNumber;
  bool Contains(int number) const { return number >= first && number <= last; }
};

class Program {
 public:
  using LineMap = std::map<std::uint16_t, std::string>;
  using const_iterator = LineMap::const_iterator;

  void Store(std::uint16_t number, std::string tokens);
  void Store(ProgramLine line) { Store(line.number, std::move(line.tokens)); }
  bool Erase(std::uint16_t number);
  // The lines of `range`; the number removed.
  int EraseRange(const LineRange& range);
  void Clear() {
    lines_.clear();
    bytes_ = 0;
  }

  bool empty() const { return lines_.empty(); }
  std::size_t size() const { return lines_.size(); }
  bool Contains(std::uint16_t number) const { return lines_.count(number) != 0; }
  const std::string* Find(std::uint16_t number) const;
  const_iterator begin() const { return lines_.begin(); }
  const_iterator end() const { return lines_.end(); }
  const_iterator At(std::uint16_t number) const { return lines_.find(number); }
  // The first line numbered `number` or higher.
  const_iterator LowerBound(std::uint16_t number) const { return lines_.lower_bound(number); }
  std::vector<ProgramLine> Lines(const LineRange& range = {}) const;

  // The bytes of the program in GW-BASIC's memory: per line its tokens and
  // kLineOverheadBytes.
  std::size_t BytesUsed() const { return bytes_; }

 private:
  LineMap lines_;
  std::size_t bytes_ = 0;
};

}  // namespace tavolin::basic
