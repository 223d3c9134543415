// The kitty graphics protocol (kitty, WezTerm, Konsole, Ghostty): images
// sent in APC strings, "ESC _ G keys ; base64 payload ESC \", and placed at
// the cursor.
//
// A band of the page goes as a PNG of 16 palette colours (4 bits a pixel,
// deflated), the one format every terminal of the protocol takes and much
// the smallest: the area of a page is a million pixels, three megabytes as
// RGB. The payload is cut into chunks of 4096 base64 characters as the
// protocol asks. Every command is sent quietly (q=2), so no answer comes
// back as input, and leaves the cursor where it was (C=1). An image
// transmitted with the id of an earlier one replaces it; the display
// deletes the old one first all the same, image data included, so the
// terminal never holds more than one picture per id.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/terminal/graphics_page.h"

namespace tavolin::frontend {

// The PNG file of `image` in the colours `palette`.
std::string EncodePng(const IndexedImage& image, const PagePalette& palette);

// Appends to `out` the commands that delete image `image_id` and show
// `image` under that id at the cursor.
void EncodeKittyImage(const IndexedImage& image, const PagePalette& palette, std::uint32_t image_id,
                      std::string& out);

// Appends the command that deletes every image and its data.
void AppendKittyDeleteAll(std::string& out);

}  // namespace tavolin::frontend
