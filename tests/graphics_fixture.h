// A machine of its own with a text console and a graphics screen on it, for
// the tests that drive BASIC's graphics statements in-process, and what
// they read back of the graphics memory: a pixel, the pixels of an
// attribute, the box they fill, a palette entry, the video changes, the
// text grid's width, a cell or a glyph as a picture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/graphics_memory.h"
#include "machine/machine.h"
#include "machine/text_memory.h"
#include "machine/video_changes.h"
#include "runtime/graphics_screen.h"
#include "runtime/text_console.h"
#include "tests/page_pixels.h"

namespace tavolin::testing {

class GraphicsFixture : public ::testing::Test {
 protected:
  std::unique_ptr<machine::Machine> machine_ = machine::Machine::Create();
  TextConsole console_{*machine_, LineEditStyle::Buffer};
  GraphicsScreen screen_{console_};

  std::uint8_t Pixel(int x, int y) {
    machine::Machine::Lock lock(*machine_);
    return machine::GraphicsMemory(lock).Pixel(x, y);
  }
  // Every pixel of the visual page with `attribute`, row by row.
  std::vector<std::pair<int, int>> PixelsWith(std::uint8_t attribute) {
    machine::Machine::Lock lock(*machine_);
    machine::GraphicsMemory memory(lock);
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < memory.mode().height_px; ++y) {
      for (int x = 0; x < memory.mode().width_px; ++x) {
        if (memory.Pixel(x, y) == attribute) out.emplace_back(x, y);
      }
    }
    return out;
  }
  // The smallest box that holds every one of `pixels` ((x, y) pairs).
  template <typename PixelList>
  static machine::PixelRect ExtentOf(const PixelList& pixels) {
    if (pixels.empty()) return {};
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (const auto& [x, y] : pixels) {
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    return {left, top, right - left + 1, bottom - top + 1};
  }
  std::uint8_t PaletteEntry(int attribute) {
    machine::Machine::Lock lock(*machine_);
    return machine::GraphicsMemory(lock).Palette(attribute);
  }
  machine::VideoChanges TakeChanges() {
    machine::Machine::Lock lock(*machine_);
    return machine::TakeVideoChanges(lock);
  }
  int Columns() {
    machine::Machine::Lock lock(*machine_);
    return machine::TextMemory(lock).Columns();
  }
  // The text cell as '#' (attribute `ink`), '.' (0) and '?' (anything else).
  std::string CellPicture(int row, int column, std::uint8_t ink) {
    return pixels::CellPicture(*machine_, row, column, ink);
  }
  static std::string GlyphPicture(int height, std::uint8_t code) { return pixels::GlyphPicture(height, code); }
};

}  // namespace tavolin::testing
