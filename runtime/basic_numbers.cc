#include "runtime/basic_numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavolin {

double ReadBasicNumber(std::string_view text, std::size_t& position) {
  std::size_t& p = position;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  const auto skip_blanks = [&] {
    while (at(p) == ' ') ++p;
  };
  bool negative = false;
  for (;;) {
    skip_blanks();
    if (at(p) == '-') {
      negative = !negative;
    } else if (at(p) != '+') {
      break;
    }
    ++p;
  }
  double value = 0;
  if (at(p) == '&' && (at(p + 1) == 'H' || at(p + 1) == 'h')) {
    p += 2;
    for (;;) {
      skip_blanks();
      const char c = at(p);
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        break;
      }
      value = value * 16 + digit;
      ++p;
    }
    // BASIC's hexadecimal constants are 16-bit integers.
    if (value >= 32768 && value <= 65535) value -= 65536;
  } else {
    std::string normal;
    bool point = false;
    for (;;) {
      skip_blanks();
      const char c = at(p);
      if (c >= '0' && c <= '9') {
        normal += c;
      } else if (c == '.' && !point) {
        point = true;
        normal += c;
      } else {
        break;
      }
      ++p;
    }
    if (at(p) == 'E' || at(p) == 'e') {
      std::size_t q = p + 1;
      std::string exponent = "e";
      while (at(q) == ' ') ++q;
      if (at(q) == '+' || at(q) == '-') exponent += text[q++];
      std::string digits;
      for (;;) {
        while (at(q) == ' ') ++q;
        if (at(q) < '0' || at(q) > '9') break;
        digits += text[q++];
      }
      if (!normal.empty()) {
        normal += exponent + (digits.empty() ? "0" : digits);
        p = q;
      }
    }
    if (normal.empty() || normal == ".") return 0;
    if (normal.front() == '.') normal.insert(normal.begin(), '0');
    value = std::strtod(normal.c_str(), nullptr);
  }
  if (!std::isfinite(value) || value > FLT_MAX) value = FLT_MAX;
  return negative ? -value : value;
}

std::string FormatBasicNumber(double number) {
  const float single = static_cast<float>(number);
  if (single == 0 || !std::isfinite(single)) return " 0 ";
  std::string out = single < 0 ? "-" : " ";
  char scientific[32];
  std::snprintf(scientific, sizeof(scientific), "%.6e", std::fabs(static_cast<double>(single)));
  // "d.dddddde+XX": seven significant digits and the decimal exponent.
  std::string digits;
  digits += scientific[0];
  digits.append(scientific + 2, scientific + 8);
  const int exponent = std::atoi(scientific + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  const int leading_zeros = exponent < 0 ? -exponent - 1 : 0;
  if (exponent >= 7 || (exponent < 0 && leading_zeros + count > 7)) {
    out += digits[0];
    if (count > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof(tail), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  } else if (exponent >= 0) {
    if (count <= exponent + 1) {
      out += digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out += "." + std::string(static_cast<std::size_t>(leading_zeros), '0') + digits;
  }
  return out + " ";
}

}  // namespace tavolin
