// The expression evaluator: precedence climbing over the token bytes, from
// IMP (lowest) through EQV, XOR, OR, AND, NOT, the comparisons, + -, MOD,
// \, * /, negation, to ^ (highest) and the operands: constants, strings in
// quotation marks, variables and array elements, parentheses, functions
// and FN calls.
#include <cmath>
#include <cstring>

#include "basic/arithmetic.h"
#include "basic/interpreter.h"
#include "basic/number_text.h"

namespace tavolin::basic {
namespace {

// Parentheses and FN calls nested deeper than this fill GW-BASIC's stack.
constexpr int kMaxNesting = 48;
// FN calls within FN calls.
constexpr int kMostNestedUserFunctions = 16;

// Binding strengths, GW-BASIC's order: IMP lowest, ^ highest.
enum Precedence : int {
  kImp = 1,
  kEqv,
  kXor,
  kOr,
  kAnd,
  kNot,
  kRelational,
  kAdditive,
  kModulo,
  kIntegerDivision,
  kMultiplicative,
  kNegation,
  kPower,
};

enum class Operator : std::uint8_t {
  None, Imp, Eqv, Xor, Or, And, Relational, Add, Subtract, Mod, IntDivide, Multiply, Divide, Power
};

struct OperatorAt {
  Operator op;
  int precedence;
};

// The binary operator a token stands for.
OperatorAt OperatorOf(std::uint8_t token) {
  switch (token) {
    case tok::kImp: return {Operator::Imp, kImp};
    case tok::kEqv: return {Operator::Eqv, kEqv};
    case tok::kXor: return {Operator::Xor, kXor};
    case tok::kOr: return {Operator::Or, kOr};
    case tok::kAnd: return {Operator::And, kAnd};
    case tok::kLess:
    case tok::kEqual:
    case tok::kGreater: return {Operator::Relational, kRelational};
    case tok::kPlus: return {Operator::Add, kAdditive};
    case tok::kMinus: return {Operator::Subtract, kAdditive};
    case tok::kMod: return {Operator::Mod, kModulo};
    case tok::kIntDivide: return {Operator::IntDivide, kIntegerDivision};
    case tok::kTimes: return {Operator::Multiply, kMultiplicative};
    case tok::kDivide: return {Operator::Divide, kMultiplicative};
    case tok::kPower: return {Operator::Power, kPower};
    default: return {Operator::None, 0};
  }
}

BinaryOperator BinaryOf(Operator op) {
  switch (op) {
    case Operator::Imp: return BinaryOperator::Imp;
    case Operator::Eqv: return BinaryOperator::Eqv;
    case Operator::Xor: return BinaryOperator::Xor;
    case Operator::Or: return BinaryOperator::Or;
    case Operator::And: return BinaryOperator::And;
    case Operator::Add: return BinaryOperator::Add;
    case Operator::Subtract: return BinaryOperator::Subtract;
    case Operator::Mod: return BinaryOperator::Mod;
    case Operator::IntDivide: return BinaryOperator::IntDivide;
    case Operator::Multiply: return BinaryOperator::Multiply;
    case Operator::Divide: return BinaryOperator::Divide;
    default: return BinaryOperator::Power;
  }
}

// One level deeper for as long as it lives, however the level is left (an
// error included): "Out of memory" beyond `limit` levels.
class NestingGuard {
 public:
  explicit NestingGuard(int& depth, int limit = kMaxNesting) : depth_(depth) {
    if (++depth_ > limit) {
      --depth_;
      Raise(ErrorCode::OutOfMemory);
    }
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

// + - * on singles (or a single and an integer) within the range, in
// place: the common case of a loop's arithmetic, without Apply's dispatch.
// False when Apply must decide (strings, doubles, integers, an overflow).
inline bool FastSingleArithmetic(Operator op, Value& left, const Value& right) {
  if (op != Operator::Add && op != Operator::Subtract && op != Operator::Multiply) return false;
  const bool left_single = left.type == ValueType::Single;
  const bool right_single = right.type == ValueType::Single;
  if (!(left_single || right_single)) return false;
  if ((!left_single && left.type != ValueType::Integer) || (!right_single && right.type != ValueType::Integer)) {
    return false;
  }
  const double a = left_single ? left.single : left.integer;
  const double b = right_single ? right.single : right.integer;
  const double r = op == Operator::Add ? a + b : op == Operator::Subtract ? a - b : a * b;
  // Past the largest single, and below the smallest (which Apply makes 0),
  // Apply decides.
  if (!(r >= -kMbfLargestSingle && r <= kMbfLargestSingle) || (r != 0 && std::fabs(r) < kMbfSmallest)) return false;
  left.type = ValueType::Single;
  left.single = static_cast<float>(r);
  return true;
}

}  // namespace

Value Interpreter::Evaluate() { return EvaluateLevel(kImp); }

double Interpreter::EvaluateNumber() {
  const Value value = Evaluate();
  RequireNumber(value);
  return value.Number();
}

int Interpreter::EvaluateInteger() { return ToInteger(Evaluate()); }

int Interpreter::EvaluateIntegerIn(int lo, int hi) {
  const int n = EvaluateInteger();
  if (n < lo || n > hi) Raise(ErrorCode::IllegalFunctionCall);
  return n;
}

std::string Interpreter::EvaluateString() {
  Value value = Evaluate();
  RequireString(value);
  return std::move(value.text);
}

Interpreter::Coordinates Interpreter::ReadCoordinates() {
  Coordinates point;
  point.step = Accept(tok::kStep);
  ExpectChar('(');
  point.x = EvaluateNumber();
  ExpectChar(',');
  point.y = EvaluateNumber();
  ExpectChar(')');
  return point;
}

// Precedence climbing: an operand, then every operator that binds at
// least as strongly as `min_precedence`, each with its right operand read
// at one level stronger (all of GW-BASIC's operators group to the left).
Value Interpreter::EvaluateLevel(int min_precedence) {
  Value left = EvaluateUnary();
  for (;;) {
    const std::uint8_t b = Peek();
    const OperatorAt at = OperatorOf(b);
    if (at.op == Operator::None || at.precedence < min_precedence) return left;
    ++pc_;
    if (at.op == Operator::Relational) {
      // < <= <> = =< => > >= ><
      const std::uint8_t second = Peek();
      Comparison comparison = Comparison::Equal;
      bool pair = false;
      if (b == tok::kLess) {
        comparison = Comparison::Less;
        if (second == tok::kEqual) comparison = Comparison::LessEqual, pair = true;
        if (second == tok::kGreater) comparison = Comparison::NotEqual, pair = true;
      } else if (b == tok::kGreater) {
        comparison = Comparison::Greater;
        if (second == tok::kEqual) comparison = Comparison::GreaterEqual, pair = true;
        if (second == tok::kLess) comparison = Comparison::NotEqual, pair = true;
      } else {
        if (second == tok::kLess) comparison = Comparison::LessEqual, pair = true;
        if (second == tok::kGreater) comparison = Comparison::GreaterEqual, pair = true;
      }
      if (pair) ++pc_;
      const Value right = EvaluateLevel(kRelational + 1);
      left = Compare(comparison, left, right);
      continue;
    }
    const Value right = EvaluateLevel(at.precedence + 1);
    if (FastSingleArithmetic(at.op, left, right)) continue;
    left = Apply(*this, BinaryOf(at.op), left, right);
  }
}

// An operand with its prefix: - and + (binding more weakly than ^, so
// -2^2 is -4), NOT (more weakly than the comparisons: NOT A=B is NOT (A=B)).
Value Interpreter::EvaluateUnary() {
  const std::uint8_t b = Peek();
  if (b == tok::kMinus || b == tok::kPlus) {
    ++pc_;
    const NestingGuard guard(expression_depth_);
    Value operand = EvaluateLevel(kPower);
    return b == tok::kMinus ? Negate(*this, operand) : operand;
  }
  if (b == tok::kNot) {
    ++pc_;
    const NestingGuard guard(expression_depth_);
    const Value operand = EvaluateLevel(kNot + 1);
    return Value::Integer(~ToInteger(operand));
  }
  return EvaluatePrimary();
}

Value Interpreter::EvaluatePrimary() {
  const std::uint8_t b = Peek();
  const auto left = static_cast<std::size_t>(line_end_ - pc_);
  const auto int16 = [&]() { return static_cast<std::int16_t>(pc_[1] | (pc_[2] << 8)); };
  if (b >= constant::kSmallFirst && b <= constant::kSmallLast) {
    ++pc_;
    return Value::Integer(b - constant::kSmallFirst);
  }
  switch (b) {
    case constant::kByte:
      if (left < 2) break;
      pc_ += 2;
      return Value::Integer(pc_[-1]);
    case constant::kInteger:
    case constant::kHex:
    case constant::kOctal: {
      if (left < 3) break;
      const int v = int16();
      pc_ += 3;
      return Value::Integer(v);
    }
    case constant::kLineNumber:
    case constant::kLinePointer: {
      if (left < 3) break;
      const int v = static_cast<std::uint16_t>(int16());
      pc_ += 3;
      return Value::Single(v);
    }
    case constant::kSingle: {
      if (left < 5) break;
      const float v = MbfToSingle(pc_ + 1);
      pc_ += 5;
      return Value::Single(v);
    }
    case constant::kDouble: {
      if (left < 9) break;
      const double v = MbfToDouble(pc_ + 1);
      pc_ += 9;
      return Value::Double(v);
    }
    case '"': {
      const std::uint8_t* start = ++pc_;
      while (pc_ < line_end_ && *pc_ != '"') ++pc_;
      Value value = Value::String(std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(pc_ - start)));
      if (pc_ < line_end_) ++pc_;
      return value;
    }
    case '(': {
      const NestingGuard guard(expression_depth_);
      ++pc_;
      Value value = Evaluate();
      ExpectChar(')');
      return value;
    }
    case tok::kFn:
      ++pc_;
      return CallUserFunction();
    default:
      break;
  }
  if (b >= 'A' && b <= 'Z') return ReadVariable().Get();
  if (b >= 0x81) {
    Token token = b;
    if (b >= kPrefixFd && left >= 2) token = static_cast<Token>((b << 8) | pc_[1]);
    const FunctionHandler handler = table_.Function(token);
    if (handler != nullptr) {
      pc_ += token > 0xFF ? 2 : 1;
      const NestingGuard guard(expression_depth_);
      return handler(*this);
    }
  }
  if (AtStatementEnd() || b == ')' || b == ',' || b == ';') Raise(ErrorCode::MissingOperand);
  Raise(ErrorCode::SyntaxError);
}

Value Interpreter::CallUserFunction() {
  ValueType type;
  const auto it = functions_.find(ReadNameKey(type));
  if (it == functions_.end()) Raise(ErrorCode::UndefinedUserFunction);
  const FunctionDefinition definition = it->second;
  const NestingGuard nesting(user_function_depth_, kMostNestedUserFunctions);
  // The definition's parameters.
  struct Reader {
    const std::uint8_t* pc;
    const std::uint8_t* start;
    const std::uint8_t* end;
    int line;
    Program::const_iterator it;
    bool jumped;
  };
  const Reader saved{pc_, line_start_, line_end_, line_number_, line_it_, jumped_};
  const auto restore = [&](const Reader& r) {
    pc_ = r.pc;
    line_start_ = r.start;
    line_end_ = r.end;
    line_number_ = r.line;
    line_it_ = r.it;
    jumped_ = r.jumped;
  };
  struct Parameter {
    std::string name;
    ValueType type;
  };
  std::vector<Parameter> parameters;
  JumpToPlace(definition.place);
  if (AcceptChar('(')) {
    do {
      ValueType parameter_type;
      bool suffix = false;
      const std::string_view parameter = ReadName(parameter_type, suffix);
      parameters.push_back({std::string(parameter), parameter_type});
    } while (AcceptChar(','));
    ExpectChar(')');
  }
  const Reader body{pc_, line_start_, line_end_, line_number_, line_it_, jumped_};
  restore(saved);
  std::vector<Value> arguments;
  if (!parameters.empty()) {
    ExpectChar('(');
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (i > 0) ExpectChar(',');
      arguments.push_back(Evaluate());
    }
    ExpectChar(')');
  }
  const Reader after{pc_, line_start_, line_end_, line_number_, line_it_, jumped_};
  std::vector<Value> old_values;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    Value& slot = Scalar(parameters[i].name, parameters[i].type);
    old_values.push_back(slot);
    Assign(VariableRef::OfScalar(&slot), arguments[i]);
  }
  restore(body);
  Expect(tok::kEqual);
  Value result = Evaluate();
  restore(after);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    Value& slot = Scalar(parameters[i].name, parameters[i].type);
    Assign(VariableRef::OfScalar(&slot), old_values[i]);
  }
  if ((type == ValueType::String) != result.is_string()) Raise(ErrorCode::TypeMismatch);
  if (type == ValueType::String) return result;
  return ConvertNumber(result, type);
}

}  // namespace tavolin::basic
