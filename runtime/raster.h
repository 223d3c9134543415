// The drawing algorithms of BASIC's graphics statements, on a pixel surface:
// lines and boxes (LINE), ellipse outlines (CIRCLE), flood fill (PAINT) and
// block copies (GET and PUT).
//
// Points are 64-bit, so a point far off the page (lesson 6 lets circles drift
// away without end) is held exactly; every algorithm visits only the part of
// its figure that can reach the page, and clips pixel by pixel there, so its
// cost does not grow with how far off the page the figure lies.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/pixel_surface.h"

namespace tavolin {

struct PagePoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const PagePoint&) const = default;
};

// A rectangle of pixels taken from a page: its attributes row by row.
struct PixelBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool operator==(const PixelBlock&) const = default;
};

// How PUT combines a block pixel b with the page pixel p.
enum class PutAction {
  Pset,    // b
  Preset,  // 15 - b
  And,     // b AND p
  Or,      // b OR p
  Xor,     // b XOR p
};

namespace raster {

// Every pixel of the straight line from `from` to `to`, both included, one
// per step along the longer axis, the other coordinate rounded (half up).
void Line(machine::PixelSurface& page, PagePoint from, PagePoint to, std::uint8_t attribute);
// The four edges of the rectangle with the two points as opposite corners.
void Box(machine::PixelSurface& page, PagePoint a, PagePoint b, std::uint8_t attribute);
// Every pixel of that rectangle.
void FilledBox(machine::PixelSurface& page, PagePoint a, PagePoint b, std::uint8_t attribute);
// The outline of the ellipse with the horizontal radius `radius_x` and the
// vertical radius `radius_y` around `centre`: closed, and each outline pixel
// touches the next horizontally, vertically or diagonally, so that a fill
// started inside stays inside.
void Ellipse(machine::PixelSurface& page, PagePoint centre, std::int64_t radius_x,
             std::int64_t radius_y, std::uint8_t attribute);
// Flood fill from `start` over its horizontal and vertical neighbours, never
// into a pixel of `border` and never past the page edge; every pixel reached
// takes `fill`. Nothing happens when `start` is off the page or has the
// border attribute. Uses a stack of its own, not recursion.
void Paint(machine::PixelSurface& page, PagePoint start, std::uint8_t fill, std::uint8_t border);
// The rectangle between the two corners (any order, both included); empty
// when it does not lie wholly on the page.
PixelBlock Get(const machine::PixelSurface& page, PagePoint a, PagePoint b);
// Draws `block` with its top-left pixel at `top_left`; pixels that fall off
// the page are skipped.
void Put(machine::PixelSurface& page, PagePoint top_left, const PixelBlock& block, PutAction action);

}  // namespace raster
}  // namespace tavolin
