#include "basic/variable_pointers.h"

#include <array>

#include "basic/interpreter.h"
#include "runtime/text.h"

namespace tavolin::basic {
namespace {

// GW-BASIC's type bytes, by ValueType (Integer, Single, Double, String).
constexpr std::array<std::uint8_t, 4> kTypeByte = {2, 4, 8, 3};
// Where the places begin, and how far apart they lie: a simple variable's
// entry in GW-BASIC's table takes its name, type and value.
constexpr std::uint16_t kFirstPlace = 0x0E00;
constexpr std::uint16_t kPlaceBytes = 8;
constexpr std::size_t kMostPlaces = (0x10000 - kFirstPlace) / kPlaceBytes;

std::uint8_t TypeByte(ValueType type) { return kTypeByte[static_cast<std::size_t>(type)]; }

}  // namespace

std::string VariablePointers::PointerText(const NamedVariable& variable) {
  std::size_t index = 0;
  while (index < variables_.size() && !(variables_[index] == variable)) ++index;
  if (index == variables_.size()) {
    if (index == kMostPlaces) Raise(ErrorCode::OutOfMemory);
    variables_.push_back(variable);
  }
  const auto place = static_cast<std::uint16_t>(kFirstPlace + index * kPlaceBytes);
  return {static_cast<char>(TypeByte(variable.type)), static_cast<char>(place & 0xFF),
          static_cast<char>(place >> 8)};
}

std::optional<NamedVariable> VariablePointers::At(const VariablePointer& pointer) const {
  if (pointer.address < kFirstPlace || (pointer.address - kFirstPlace) % kPlaceBytes != 0) return std::nullopt;
  const std::size_t index = (pointer.address - kFirstPlace) / kPlaceBytes;
  if (index >= variables_.size() || TypeByte(variables_[index].type) != pointer.type) return std::nullopt;
  return variables_[index];
}

Value VarptrString(Interpreter& basic) {
  basic.ExpectChar('(');
  NamedVariable variable;
  bool has_suffix = false;
  variable.name = basic.ReadName(variable.type, has_suffix);
  const std::uint8_t next = basic.Peek();
  if (next == '(' || next == '[') {
    const VariableRef element = basic.ReadElement(variable.name, variable.type);
    variable.element = element.index();
  } else {
    basic.Scalar(variable.name, variable.type);  // a variable named is a variable made
  }
  basic.ExpectChar(')');
  return Value::String(basic.family_state<VariablePointers>().PointerText(variable));
}

std::optional<NamedVariable> InterpreterVariables::Resolve(const VariableReference& variable) const {
  if (const auto* pointer = std::get_if<VariablePointer>(&variable)) {
    return basic_.family_state<VariablePointers>().At(*pointer);
  }
  // A name as the music reader found it: letters, digits and dots, then
  // perhaps a type suffix.
  NamedVariable named{std::string(std::get<VariableName>(variable).text), ValueType::Single, std::nullopt};
  const bool has_suffix = !named.name.empty() && TypeOfSuffix(named.name.back(), named.type);
  if (has_suffix) named.name.pop_back();
  if (named.name.empty()) return std::nullopt;
  for (char& c : named.name) c = AsciiCapital(c);  // Scalar keeps the first 40 characters
  if (!has_suffix) named.type = basic_.DefaultType(named.name.front());
  return named;
}

std::optional<Value> InterpreterVariables::ValueOf(const NamedVariable& variable) {
  if (!variable.element) return basic_.Scalar(variable.name, variable.type);
  const auto found = basic_.arrays().find(NameKey(variable.name, variable.type));
  if (found == basic_.arrays().end() || *variable.element >= found->second.ElementCount()) return std::nullopt;
  return found->second.Get(*variable.element);
}

std::optional<std::string> InterpreterVariables::StringValue(const VariableReference& variable) {
  const auto found = Resolve(variable);
  if (!found || found->type != ValueType::String) return std::nullopt;
  const std::optional<Value> value = ValueOf(*found);
  if (!value) return std::nullopt;
  return value->text;
}

std::optional<double> InterpreterVariables::NumberValue(const VariableReference& variable) {
  const auto found = Resolve(variable);
  if (!found || found->type == ValueType::String) return std::nullopt;
  const std::optional<Value> value = ValueOf(*found);
  if (!value) return std::nullopt;
  return value->Number();
}

}  // namespace tavolin::basic
