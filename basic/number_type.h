// The three kinds of number GW-BASIC computes with, and the errors the
// number layer can report.
//
// An integer (suffix %) is 16 bits, a single (!) has a 24-bit mantissa and a
// double (#) a 56-bit one, both in Microsoft Binary Format with its exponent
// range (up to about 1.701412E+38, down to about 2.938736E-39). The layer
// holds singles as float and doubles as double; NumberError carries
// GW-BASIC's own error numbers so the interpreter can show its message.
#pragma once

namespace tavolin::basic {

enum class NumberType { Integer, Single, Double };

// The largest single and double GW-BASIC holds (1.701412E+38 and
// 1.701411834604692D+38: the largest float, and the largest double below
// MBF's 2^127) and the smallest positive value of both (2^-128); a result
// below it is 0. Overflow and division by zero go on with the largest.
inline constexpr float kMbfLargestSingle = 0x1.fffffep126f;
inline constexpr double kMbfLargestDouble = 0x1.fffffffffffffp126;
inline constexpr double kMbfSmallest = 0x1p-128;

// GW-BASIC's error numbers (ERR) for what a number operation can go wrong with.
enum class NumberError {
  None = 0,
  IllegalFunctionCall = 5,
  Overflow = 6,
  DivisionByZero = 11,
  TypeMismatch = 13,
};

// A value with the type it has in the interpreter: an integer or single
// value is always exactly representable in that type.
struct Number {
  NumberType type = NumberType::Integer;
  double value = 0;
};

}  // namespace tavolin::basic
