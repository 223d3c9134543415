#include "runtime/practice/basic_practice.h"

#include <string>

namespace tavolin::practice {
namespace {

// Break and Esc belong to the practice while it runs, and to the course
// again afterwards, however the practice is left.
class InterpreterKeys {
 public:
  explicit InterpreterKeys(TextConsole& console) : console_(console) {
    console_.SetInterruptKeys(InterruptKeys::Interpreter);
  }
  ~InterpreterKeys() { console_.SetInterruptKeys(InterruptKeys::Course); }
  InterpreterKeys(const InterpreterKeys&) = delete;
  InterpreterKeys& operator=(const InterpreterKeys&) = delete;

 private:
  TextConsole& console_;
};

}  // namespace

void BasicPractice::Run() {
  const InterpreterKeys keys(console_);
  evaluator_.PrintOk();
  for (;;) {
    std::string line;
    try {
      line = evaluator_.ReadLine();
    } catch (const InputInterrupted& interrupted) {
      if (interrupted.cause == InputInterrupted::Cause::Escape) return;
      // Break while typing: the line is given up, as in the interpreter.
      evaluator_.LineAbandoned();
      continue;
    }
    switch (evaluator_.Enter(line)) {
      case AfterLine::Ok:
        evaluator_.PrintOk();
        break;
      case AfterLine::Quiet:
        break;
      case AfterLine::Leave:
        return;
    }
  }
}

}  // namespace tavolin::practice
