// Sixel: the pixel images of the DEC VT340, which xterm (as a VT340), foot,
// mlterm, WezTerm, Windows Terminal and recent VTE terminals understand.
//
// An image is a DCS string drawn at the cursor: colour registers defined in
// percent of full intensity, then bands of six pixel rows, each band one
// run of "sixel" characters per colour (a character's six bits are the six
// rows, bit 0 at the top). Runs of one character are repeated with "!n".
// Every pixel of the image is set in exactly one colour; bits below the
// image's last row stay clear, and the image says so in its raster
// attributes and asks for unset pixels to stay as they were, so a band
// whose height is not a multiple of six leaves the cells below it alone.
// Each image brings its 16 registers, so the page's palette is exact
// whatever other images used.
#pragma once

#include <string>

#include "frontend/terminal/graphics_page.h"

namespace tavolin::frontend {

// The percent (0 to 100) that a sixel colour register gives for the 8-bit
// level `level`.
int SixelPercent(std::uint8_t level);

// Appends to `out` the sixel image of `image` in the colours `palette`.
void EncodeSixel(const IndexedImage& image, const PagePalette& palette, std::string& out);

}  // namespace tavolin::frontend
