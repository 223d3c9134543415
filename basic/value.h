// A BASIC value: an integer (%), a single (!), a double (#) or a string ($),
// held without the heap for numbers (the string's own small buffer keeps
// short texts off the heap too).
//
// The arithmetic follows GW-BASIC: the result of + - * takes the wider type
// of its operands (integer < single < double); an integer result past
// -32768..32767 becomes a single; / and ^ give single (double with a double
// operand); \ and MOD work on integers. Conversions to an integer round
// half away from zero (CINT) and give "Overflow" outside -32768..32767.
#pragma once

#include <cstdint>
#include <string>

#include "basic/number_type.h"

namespace tavolin::basic {

enum class ValueType : std::uint8_t { Integer, Single, Double, String };

// The longest string.
inline constexpr std::size_t kMaxStringLength = 255;

struct Value {
  ValueType type = ValueType::Single;
  std::int16_t integer = 0;
  float single = 0;
  double dbl = 0;
  std::string text;

  static Value Integer(int v) {
    Value value;
    value.type = ValueType::Integer;
    value.integer = static_cast<std::int16_t>(v);
    return value;
  }
  // Past the single range the value is the largest single (the callers
  // that must report "Overflow" check before).
  static Value Single(double v) {
    Value value;
    value.type = ValueType::Single;
    value.single = static_cast<float>(v > kMbfLargestSingle ? kMbfLargestSingle : v < -kMbfLargestSingle ? -kMbfLargestSingle : v);
    return value;
  }
  static Value Double(double v) {
    Value value;
    value.type = ValueType::Double;
    value.dbl = v;
    return value;
  }
  static Value String(std::string v) {
    Value value;
    value.type = ValueType::String;
    value.text = std::move(v);
    return value;
  }
  static Value ConvertedZero(ValueType type) {
    Value value;
    value.type = type;
    return value;
  }
  // -1 or 0, as the relational operators give.
  static Value Truth(bool v) { return Integer(v ? -1 : 0); }

  bool is_string() const { return type == ValueType::String; }
  // The number, whatever its type (0 for a string).
  double Number() const {
    switch (type) {
      case ValueType::Integer:
        return integer;
      case ValueType::Single:
        return single;
      case ValueType::Double:
        return dbl;
      case ValueType::String:
        break;
    }
    return 0;
  }
};

// The type a name's suffix gives: % ! # $; none for another character.
inline bool TypeOfSuffix(char suffix, ValueType& type) {
  switch (suffix) {
    case '%':
      type = ValueType::Integer;
      return true;
    case '!':
      type = ValueType::Single;
      return true;
    case '#':
      type = ValueType::Double;
      return true;
    case '$':
      type = ValueType::String;
      return true;
    default:
      return false;
  }
}

inline char SuffixOf(ValueType type) {
  switch (type) {
    case ValueType::Integer:
      return '%';
    case ValueType::Single:
      return '!';
    case ValueType::Double:
      return '#';
    case ValueType::String:
      break;
  }
  return '$';
}

}  // namespace tavolin::basic
