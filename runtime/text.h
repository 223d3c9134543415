// Small helpers for building course texts (code page 437 byte strings).
#pragma once

#include <string>
#include <string_view>

namespace tavolin {

// `piece` written `count` times: Repeat("═"_cp, 74) for a frame edge.
inline std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Joining course texts: the _cp literals are string_views.
inline std::string operator+(std::string_view left, const std::string& right) {
  std::string out(left);
  out += right;
  return out;
}
inline std::string operator+(std::string left, std::string_view right) {
  left += right;
  return left;
}

}  // namespace tavolin
