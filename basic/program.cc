// The program store on an ordered map of line numbers.
#include "basic/program.h"

namespace tavolin::basic {

void Program::Store(std::uint16_t number, std::string tokens) {
  auto [it, inserted] = lines_.try_emplace(number);
  if (!inserted) bytes_ -= it->second.size() + kLineOverheadBytes;
  bytes_ += tokens.size() + kLineOverheadBytes;
  it->second = std::move(tokens);
}

bool Program::Erase(std::uint16_t number) {
  const auto it = lines_.find(number);
  if (it == lines_.end()) return false;
  bytes_ -= it->second.size() + kLineOverheadBytes;
  lines_.erase(it);
  return true;
}

int Program::EraseRange(const LineRange& range) {
  int count = 0;
  for (auto it = lines_.lower_bound(static_cast<std::uint16_t>(range.first));
       it != lines_.end() && it->first <= range.last;) {
    bytes_ -= it->second.size() + kLineOverheadBytes;
    it = lines_.erase(it);
    ++count;
  }
  return count;
}

const std::string* Program::Find(std::uint16_t number) const {
  const auto it = lines_.find(number);
  return it == lines_.end() ? nullptr : &it->second;
}

std::vector<ProgramLine> Program::Lines(const LineRange& range) const {
  std::vector<ProgramLine> lines;
  if (range.first > range.last) return lines;
  for (auto it = lines_.lower_bound(static_cast<std::uint16_t>(range.first));
       it != lines_.end() && it->first <= range.last; ++it) {
    lines.push_back({it->first, it->second});
  }
  return lines;
}

}  // namespace tavolin::basic
