// An interpreter session on a machine of its own, for the tests of the
// graphics statements: lines typed as in direct mode, then the pixels, the
// mode, the palette and the text rows the machine holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basic/interpreter.h"
#include "machine/graphics_memory.h"
#include "machine/machine.h"
#include "runtime/text_console.h"
#include "tests/machine_access.h"
#include "tests/page_pixels.h"

namespace tavolin::testing {

class Session {
 public:
  // The soft keys' row is off, so that row 25 shows only what is drawn.
  Session() {
    console_.SetInterruptKeys(InterruptKeys::Interpreter);
    basic_.EnterLine("KEY OFF");
  }

  // Types each line as in direct mode.
  void Type(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) basic_.EnterLine(line);
  }
  std::string Picture(int x0, int y0, int x1, int y1) {
    return testing::pixels::PixelPicture(*machine_, x0, y0, x1, y1);
  }
  TextConsole& console() { return console_; }
  // The visual page's pixels from row `first_row` of pixels down.
  std::vector<std::uint8_t> PixelsFrom(int first_row) {
    machine::Machine::Lock lock(*machine_);
    machine::GraphicsMemory memory(lock);
    std::vector<std::uint8_t> out;
    for (int y = first_row; y < memory.mode().height_px; ++y) {
      for (int x = 0; x < memory.mode().width_px; ++x) out.push_back(memory.Pixel(x, y));
    }
    return out;
  }
  int Mode() {
    machine::Machine::Lock lock(*machine_);
    return machine::GraphicsMemory(lock).mode().mode;
  }
  std::vector<int> Palette(int count) {
    machine::Machine::Lock lock(*machine_);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(machine::GraphicsMemory(lock).Palette(i));
    return out;
  }
  // Every text row of the screen shown, from row 1 to `last_row`, that
  // holds something, without trailing blanks.
  std::vector<std::string> Rows(int last_row = 24) { return ShownRows(*machine_, last_row); }

 private:
  std::unique_ptr<machine::Machine> machine_ = machine::Machine::Create();
  TextConsole console_{*machine_, LineEditStyle::Buffer};
  basic::Interpreter basic_{console_};
};

}  // namespace tavolin::testing
