// Conversions between GW-BASIC's number types and the integer arithmetic
// that depends on them.
//
// A floating value becomes an integer by rounding half away from zero
// (CINT(2.5) = 3, CINT(-2.5) = -3, C% = 55.88 stores 56); outside
// -32768..32767 that is "Overflow". INT floors, FIX truncates. Single and
// double results keep GW-BASIC's exponent range: beyond the largest number
// the result is "Overflow" with the largest number of that sign (the
// interpreter shows the message and goes on with it, as GW-BASIC does for
// floating overflow), below the smallest it is 0 without a message.
// Integer + - * whose result leaves 16 bits goes on in single precision, as
// GW-BASIC does (32767%+1 is 32768).
#pragma once

#include <cstdint>

#include "basic/number_type.h"

namespace tavolin::basic {

struct IntegerResult {
  int16_t value = 0;
  NumberError error = NumberError::None;
};

struct WordResult {
  uint16_t value = 0;
  NumberError error = NumberError::None;
};

struct SingleResult {
  float value = 0;
  NumberError error = NumberError::None;
};

struct DoubleResult {
  double value = 0;
  NumberError error = NumberError::None;
};

// CINT and every conversion to an integer (assignment to X%, the operands of
// \ MOD AND OR XOR EQV IMP NOT): rounded half away from zero, "Overflow"
// outside -32768..32767.
IntegerResult ToInteger(double value);

// An address or a 16-bit pattern (HEX$, OCT$, PEEK, POKE, DEF SEG):
// -32768..65535 rounded as CINT, negatives taken as their two's complement.
WordResult ToWord(double value);

// A value rounded to single precision within its range.
SingleResult ToSingle(double value);

// A double within GW-BASIC's double range.
DoubleResult ToDouble(double value);

// The value held as `type`: an integer rounded (with "Overflow"), a single
// rounded to float; the result's value is what the variable holds.
NumberError ConvertTo(NumberType type, double value, Number& result);

// The wider of two operand types: the type an operation on them is done in.
NumberType WiderType(NumberType left, NumberType right);

// INT: the largest whole number not above the value.
double IntPart(double value);
// FIX: the whole part, towards zero.
double FixPart(double value);

// Integer + - *: an integer when the result fits, otherwise the single
// GW-BASIC goes on with.
Number IntegerSum(int16_t left, int16_t right);
Number IntegerDifference(int16_t left, int16_t right);
Number IntegerProduct(int16_t left, int16_t right);

// \ on two integers: truncated towards zero; "Division by zero" for a zero
// divisor, "Overflow" for -32768 \ -1.
IntegerResult IntegerQuotient(int16_t dividend, int16_t divisor);
// MOD: the remainder with the dividend's sign; "Division by zero" for 0.
IntegerResult IntegerRemainder(int16_t dividend, int16_t divisor);

}  // namespace tavolin::basic
