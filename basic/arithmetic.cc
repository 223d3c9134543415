// The operators of GW-BASIC, type by type.
#include "basic/arithmetic.h"

#include <cmath>

#include "basic/errors.h"
#include "basic/interpreter.h"

namespace tavolin::basic {
namespace {

// MBF's smallest magnitude, singles and doubles alike: 0.5 * 2^-127.

ValueType Wider(const Value& a, const Value& b) {
  if (a.type == ValueType::Double || b.type == ValueType::Double) return ValueType::Double;
  if (a.type == ValueType::Single || b.type == ValueType::Single) return ValueType::Single;
  return ValueType::Integer;
}

Value Floating(Interpreter& basic, ValueType type, double value) {
  return type == ValueType::Double ? CheckedDouble(basic, value) : CheckedSingle(basic, value);
}

Value DivisionByZero(Interpreter& basic, ValueType type, double sign) {
  basic.SoftError(ErrorCode::DivisionByZero);
  const double largest = type == ValueType::Double ? kMbfLargestDouble : kMbfLargestSingle;
  return type == ValueType::Double ? Value::Double(sign < 0 ? -largest : largest)
                                   : Value::Single(sign < 0 ? -largest : largest);
}

}  // namespace

int ToInteger(const Value& value) {
  switch (value.type) {
    case ValueType::Integer:
      return value.integer;
    case ValueType::String:
      Raise(ErrorCode::TypeMismatch);
    default:
      break;
  }
  const double v = value.Number();
  const double rounded = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  if (!(rounded >= -32768 && rounded <= 32767)) Raise(ErrorCode::Overflow);
  return static_cast<int>(rounded);
}

Value ConvertNumber(const Value& value, ValueType type) {
  if (value.is_string()) Raise(ErrorCode::TypeMismatch);
  switch (type) {
    case ValueType::Integer:
      return Value::Integer(ToInteger(value));
    case ValueType::Single: {
      const double v = value.Number();
      if (std::fabs(v) > kMbfLargestSingle) Raise(ErrorCode::Overflow);
      return Value::Single(v);
    }
    case ValueType::Double:
      // A single widens with its own digits: CDBL(.1!) is .1000000014901161.
      return Value::Double(value.Number());
    case ValueType::String:
      break;
  }
  Raise(ErrorCode::TypeMismatch);
}

void RequireNumber(const Value& value) {
  if (value.is_string()) Raise(ErrorCode::TypeMismatch);
}

void RequireString(const Value& value) {
  if (!value.is_string()) Raise(ErrorCode::TypeMismatch);
}

Value CheckedSingle(Interpreter& basic, double value) {
  if (std::isnan(value)) Raise(ErrorCode::IllegalFunctionCall);
  if (std::fabs(value) > kMbfLargestSingle) {
    basic.SoftError(ErrorCode::Overflow);
    return Value::Single(value < 0 ? -kMbfLargestSingle : kMbfLargestSingle);
  }
  // Below MBF's smallest number GW-BASIC gives 0, without a message.
  if (std::fabs(value) < kMbfSmallest) return Value::Single(0);
  return Value::Single(value);
}

Value CheckedDouble(Interpreter& basic, double value) {
  if (std::isnan(value)) Raise(ErrorCode::IllegalFunctionCall);
  if (std::fabs(value) > kMbfLargestDouble) {
    basic.SoftError(ErrorCode::Overflow);
    return Value::Double(value < 0 ? -kMbfLargestDouble : kMbfLargestDouble);
  }
  if (std::fabs(value) < kMbfSmallest) return Value::Double(0);
  return Value::Double(value);
}

Value Negate(Interpreter& basic, const Value& value) {
  switch (value.type) {
    case ValueType::Integer:
      if (value.integer == -32768) return Value::Single(32768.0);
      return Value::Integer(-value.integer);
    case ValueType::Single:
      return Value::Single(-value.single);
    case ValueType::Double:
      return Value::Double(-value.dbl);
    case ValueType::String:
      break;
  }
  (void)basic;
  Raise(ErrorCode::TypeMismatch);
}

Value Apply(Interpreter& basic, BinaryOperator op, const Value& left, const Value& right) {
  if (left.is_string() || right.is_string()) {
    if (op == BinaryOperator::Add && left.is_string() && right.is_string()) {
      if (left.text.size() + right.text.size() > kMaxStringLength) Raise(ErrorCode::StringTooLong);
      return Value::String(left.text + right.text);
    }
    Raise(ErrorCode::TypeMismatch);
  }
  const ValueType type = Wider(left, right);
  switch (op) {
    case BinaryOperator::Add:
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply: {
      if (type == ValueType::Integer) {
        const int a = left.integer;
        const int b = right.integer;
        const int r = op == BinaryOperator::Add ? a + b : op == BinaryOperator::Subtract ? a - b : a * b;
        if (r >= -32768 && r <= 32767) return Value::Integer(r);
        return Value::Single(r);
      }
      if (type == ValueType::Single) {
        const float a = static_cast<float>(left.Number());
        const float b = static_cast<float>(right.Number());
        const double r = op == BinaryOperator::Add        ? static_cast<double>(a) + b
                         : op == BinaryOperator::Subtract ? static_cast<double>(a) - b
                                                          : static_cast<double>(a) * b;
        return CheckedSingle(basic, r);
      }
      const double a = left.Number();
      const double b = right.Number();
      return CheckedDouble(basic, op == BinaryOperator::Add ? a + b : op == BinaryOperator::Subtract ? a - b : a * b);
    }
    case BinaryOperator::Divide: {
      const ValueType result = type == ValueType::Double ? ValueType::Double : ValueType::Single;
      const double b = right.Number();
      if (b == 0) return DivisionByZero(basic, result, left.Number());
      if (result == ValueType::Single) {
        return CheckedSingle(basic, static_cast<double>(static_cast<float>(left.Number())) / static_cast<float>(b));
      }
      return CheckedDouble(basic, left.Number() / b);
    }
    case BinaryOperator::IntDivide:
    case BinaryOperator::Mod: {
      const int a = ToInteger(left);
      const int b = ToInteger(right);
      if (b == 0) {
        basic.SoftError(ErrorCode::DivisionByZero);
        return Value::Integer(a < 0 ? -32768 : 32767);
      }
      const int r = op == BinaryOperator::IntDivide ? a / b : a % b;
      if (r > 32767) return Value::Single(r);
      return Value::Integer(r);
    }
    case BinaryOperator::Power: {
      const double a = left.Number();
      const double b = right.Number();
      const ValueType result = type == ValueType::Double ? ValueType::Double : ValueType::Single;
      if (a == 0 && b < 0) return DivisionByZero(basic, result, 1);
      if (a < 0 && b != std::floor(b)) Raise(ErrorCode::IllegalFunctionCall);
      return Floating(basic, result, std::pow(a, b));
    }
    default:
      break;
  }
  const auto a = static_cast<std::uint16_t>(ToInteger(left));
  const auto b = static_cast<std::uint16_t>(ToInteger(right));
  std::uint16_t r = 0;
  switch (op) {
    case BinaryOperator::And:
      r = a & b;
      break;
    case BinaryOperator::Or:
      r = a | b;
      break;
    case BinaryOperator::Xor:
      r = a ^ b;
      break;
    case BinaryOperator::Eqv:
      r = static_cast<std::uint16_t>(~(a ^ b));
      break;
    default:
      r = static_cast<std::uint16_t>(~a | b);
      break;
  }
  return Value::Integer(static_cast<std::int16_t>(r));
}

Value Compare(Comparison comparison, const Value& left, const Value& right) {
  int order = 0;
  if (left.is_string() || right.is_string()) {
    if (!left.is_string() || !right.is_string()) Raise(ErrorCode::TypeMismatch);
    const int c = left.text.compare(right.text);
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
    // Code page 437 bytes compare unsigned, as GW-BASIC's do.
    if (c != 0) {
      const std::size_t n = std::min(left.text.size(), right.text.size());
      order = 0;
      for (std::size_t i = 0; i < n && order == 0; ++i) {
        const auto a = static_cast<std::uint8_t>(left.text[i]);
        const auto b = static_cast<std::uint8_t>(right.text[i]);
        if (a != b) order = a < b ? -1 : 1;
      }
      if (order == 0) order = left.text.size() < right.text.size() ? -1 : 1;
    }
  } else {
    double a = left.Number();
    double b = right.Number();
    if (left.type != ValueType::Double && right.type != ValueType::Double) {
      a = static_cast<float>(a);
      b = static_cast<float>(b);
    }
    order = a < b ? -1 : a > b ? 1 : 0;
  }
  switch (comparison) {
    case Comparison::Equal:
      return Value::Truth(order == 0);
    case Comparison::NotEqual:
      return Value::Truth(order != 0);
    case Comparison::Less:
      return Value::Truth(order < 0);
    case Comparison::LessEqual:
      return Value::Truth(order <= 0);
    case Comparison::Greater:
      return Value::Truth(order > 0);
    case Comparison::GreaterEqual:
      break;
  }
  return Value::Truth(order >= 0);
}

}  // namespace tavolin::basic
