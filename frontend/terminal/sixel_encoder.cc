#include "frontend/terminal/sixel_encoder.h"

#include <array>
#include <cstring>

namespace tavolin::frontend {
namespace {

void AppendNumber(std::string& out, int value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) out += digits[--count];
}

// One run of `count` equal sixel characters: repeated literally while
// that is no longer than the "!n" form.
void AppendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

int SixelPercent(std::uint8_t level) { return (level * 100 + 127) / 255; }

void EncodeSixel(const IndexedImage& image, const PagePalette& palette, std::string& out) {
  // P2 = 1: pixels not set keep what the terminal shows.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, image.width);
  out += ';';
  AppendNumber(out, image.height);
  std::array<bool, 16> used{};
  for (std::uint8_t attribute : image.attributes) used[attribute & 15] = true;
  for (int colour = 0; colour < 16; ++colour) {
    if (!used[colour]) continue;
    out += '#';
    AppendNumber(out, colour);
    out += ";2;";
    AppendNumber(out, SixelPercent(palette[colour].red));
    out += ';';
    AppendNumber(out, SixelPercent(palette[colour].green));
    out += ';';
    AppendNumber(out, SixelPercent(palette[colour].blue));
  }

  // bits[colour][x]: the six rows of the band at column x in that colour.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * image.width);
  for (int top = 0; top < image.height; top += 6) {
    std::memset(bits.data(), 0, bits.size());
    std::array<bool, 16> in_band{};
    const int band_rows = std::min(6, image.height - top);
    for (int r = 0; r < band_rows; ++r) {
      const std::uint8_t* row = image.attributes.data() + static_cast<std::size_t>(top + r) * image.width;
      const std::uint8_t bit = static_cast<std::uint8_t>(1 << r);
      for (int x = 0; x < image.width; ++x) {
        const int colour = row[x] & 15;
        bits[static_cast<std::size_t>(colour) * image.width + x] |= bit;
        in_band[colour] = true;
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!in_band[colour]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += '#';
      AppendNumber(out, colour);
      const std::uint8_t* row = bits.data() + static_cast<std::size_t>(colour) * image.width;
      // The clear columns at the end of the run need not be sent.
      int end = image.width;
      while (end > 0 && row[end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int next = x + 1;
        while (next < end && row[next] == row[x]) ++next;
        AppendRun(out, static_cast<char>('?' + row[x]), next - x);
        x = next;
      }
    }
    if (top + 6 < image.height) out += '-';
  }
  out += "\x1b\\";
}

}  // namespace tavolin::frontend
