// Reads the graphics page of a run and checks it against the page a test
// expects, pixel by pixel: text drawn as the BIOS draws it on a graphics
// page (each character cell its glyph in the foreground attribute, the rest
// of the cell attribute 0), figures as exact pixel sets, every other pixel
// attribute 0. Where the page differs, the failure counts the differing
// pixels and names the first of them with the text cell they lie in.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/glyphs.h"
#include "machine/graphics_memory.h"
#include "machine/cp437.h"
#include "tests/driver/course_run.h"

namespace tavolin::testing::pixels {

// The visual page's pixels from (x0, y0) to (x1, y1), both included, a row
// of text a row of pixels: "." for attribute 0, else its hex digit.
inline std::string PixelPicture(machine::Machine& machine, int x0, int y0, int x1, int y1) {
  machine::Machine::Lock lock(machine);
  machine::GraphicsMemory memory(lock);
  std::string out;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const std::uint8_t a = memory.Pixel(x, y);
      out += a == 0 ? '.' : "0123456789ABCDEF"[a & 15];
    }
    out += '\n';
  }
  return out;
}

// The text cell of row `row`, column `column` (from 1) on the graphics
// page, a row of text a row of pixels: '#' for attribute `ink`, '.' for 0,
// '?' for anything else.
inline std::string CellPicture(machine::Machine& machine, int row, int column, std::uint8_t ink) {
  machine::Machine::Lock lock(machine);
  machine::GraphicsMemory memory(lock);
  const int h = memory.mode().cell_height_px;
  std::string out;
  for (int y = (row - 1) * h; y < row * h; ++y) {
    for (int x = (column - 1) * 8; x < column * 8; ++x) {
      const std::uint8_t a = memory.Pixel(x, y);
      out += a == ink ? '#' : a == 0 ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

// The glyph of `code` in the font of cells `height` pixels high, as
// CellPicture shows a cell written in its ink ('#'), or PixelPicture one
// written in attribute `ink` (its hexadecimal digit) on attribute 0.
inline std::string GlyphPicture(int height, std::uint8_t code, char ink = '#') {
  std::string out;
  for (const std::uint8_t bits : machine::Glyph(height, code)) {
    for (int x = 0; x < 8; ++x) out += (bits & (0x80 >> x)) ? ink : '.';
    out += '\n';
  }
  return out;
}

// The page of the current graphics mode, its palette and its geometry.
struct PageSnapshot {
  int mode = 0;
  int width = 0;
  int height = 0;
  int cell_height = 0;
  std::vector<std::uint8_t> pixels;  // attribute of each pixel, row by row
  std::array<std::uint8_t, 16> palette{};

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline PageSnapshot Snapshot(CourseRun& run) {
  machine::Machine::Lock lock(run.machine());
  machine::GraphicsMemory memory(lock);
  const machine::ModeInfo& mode = memory.mode();
  PageSnapshot page;
  page.mode = mode.mode;
  page.width = mode.width_px;
  page.height = mode.height_px;
  page.cell_height = mode.cell_height_px;
  for (int attribute = 0; attribute < 16; ++attribute) page.palette[attribute] = memory.Palette(attribute);
  page.pixels.resize(static_cast<std::size_t>(page.width * page.height));
  if (page.width > 0) memory.ReadPixels({0, 0, page.width, page.height}, page.pixels);
  return page;
}

// The page a test expects: all attribute 0 until something is put on it.
class ExpectedPage {
 public:
  ExpectedPage(int width, int height, int cell_height)
      : width_(width), height_(height), cell_height_(cell_height),
        pixels_(static_cast<std::size_t>(width * height), 0) {}
  explicit ExpectedPage(const PageSnapshot& like) : ExpectedPage(like.width, like.height, like.cell_height) {}

  // `utf8` printed from text row `row`, column `column` on: each of its
  // cells (blanks included) its glyph in `foreground` on attribute 0.
  void Text(int row, int column, std::string_view utf8, std::uint8_t foreground) {
    for (const char code : machine::Utf8ToCp437(utf8)) Cell(row, column++, static_cast<std::uint8_t>(code), foreground);
  }
  void Cell(int row, int column, std::uint8_t code, std::uint8_t foreground) {
    const auto glyph = machine::Glyph(cell_height_, code);
    for (int line = 0; line < cell_height_; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const bool set = (glyph[static_cast<std::size_t>(line)] >> (7 - bit)) & 1;
        At((column - 1) * 8 + bit, (row - 1) * cell_height_ + line) = set ? foreground : 0;
      }
    }
  }
  void Pixel(int x, int y, std::uint8_t attribute) { At(x, y) = attribute; }
  // Every pixel from (x0, y0) to (x1, y1), both included.
  void Fill(int x0, int y0, int x1, int y1, std::uint8_t attribute) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) At(x, y) = attribute;
    }
  }
  std::uint8_t& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  std::uint8_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  int width() const { return width_; }
  int height() const { return height_; }
  int cell_height() const { return cell_height_; }

 private:
  int width_;
  int height_;
  int cell_height_;
  std::vector<std::uint8_t> pixels_;
};

// A rectangle of the page, both corners included; the whole page by default.
struct PixelArea {
  int x0 = 0;
  int y0 = 0;
  int x1 = -1;  // -1: to the right edge
  int y1 = -1;  // -1: to the bottom
};

// Rows of pixels from `y0` to `y1` across the whole page.
inline PixelArea PixelRows(int y0, int y1) { return {0, y0, -1, y1}; }

// Compares the pixels of `area`.
inline void ExpectPixels(const PageSnapshot& shown, const ExpectedPage& want, PixelArea area = {}) {
  ASSERT_EQ(shown.width, want.width());
  ASSERT_EQ(shown.height, want.height());
  if (area.x1 < 0) area.x1 = want.width() - 1;
  if (area.y1 < 0) area.y1 = want.height() - 1;
  int differing = 0;
  std::string first;
  for (int y = area.y0; y <= area.y1; ++y) {
    for (int x = area.x0; x <= area.x1; ++x) {
      if (shown.At(x, y) == want.At(x, y)) continue;
      if (++differing <= 12) {
        first += "\n  (" + std::to_string(x) + "," + std::to_string(y) + ") in text row " +
                 std::to_string(y / want.cell_height() + 1) + ", column " + std::to_string(x / 8 + 1) +
                 ": attribute " + std::to_string(shown.At(x, y)) + ", expected " + std::to_string(want.At(x, y));
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ, the first of them:" << first;
}

// The pixels of `page` in `attribute`, as (x, y) pairs row by row.
inline std::vector<std::pair<int, int>> PixelsIn(const PageSnapshot& page, std::uint8_t attribute) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.At(x, y) == attribute) found.emplace_back(x, y);
    }
  }
  return found;
}

}  // namespace tavolin::testing::pixels
