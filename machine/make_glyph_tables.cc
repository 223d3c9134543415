// make_glyph_tables [FONT_FOLDER] OUTPUT: writes glyph_tables.cc, the code
// page 437 glyphs of the PC's character generator in the three cell sizes of
// the EGA and VGA adapters (8 x 8 for the 200-line graphics modes, 8 x 14 for
// the 350-line mode, 8 x 16 for the VGA text mode).
//
// The shapes come from Debian's console fonts (console-setup, the *-VGA8,
// *-VGA14 and *-VGA16 fonts in /usr/share/consolefonts), which are the IBM
// VGA character sets: PSF files with a table of the Unicode characters each
// glyph shows. Every code page 437 code is looked up by its Unicode character
// (machine/cp437.h) in a list of fonts, first hit wins. Where no font of a
// size has a character of its own (a glyph it shares with another code page
// 437 character is a look-alike, and an empty glyph is none; neither counts):
//   - ► and ◄ are taken from the fonts' ▶ and ◀, the same shapes;
//   - in 8 x 14, the 8 x 16 glyph is used when its two bottom rows are blank
//     (the 350-line cell shows the 16-line shape without the rows below the
//     descenders);
//   - in 8 x 8, the few shapes below are drawn here.
// The output is committed beside this file, so a build does not depend on
// the font package; a test checks that the generator still reproduces it.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cp437.h"

namespace {

using Glyph = std::vector<std::uint8_t>;  // one byte per pixel row, bit 7 leftmost

struct Font {
  std::string name;
  int height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, std::size_t> by_character;  // glyph index of each character
};

std::optional<std::string> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string data;
  char buffer[8192];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof(buffer))) > 0) data.append(buffer, static_cast<std::size_t>(n));
  gzclose(file);
  if (n < 0) return std::nullopt;
  return data;
}

std::uint32_t Le32(const std::string& d, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}

// PSF version 1: 4-byte header, 256 or 512 glyphs of `height` bytes, then for
// each glyph 16-bit characters ended by 0xFFFF (0xFFFE starts sequences).
bool ParsePsf1(const std::string& d, Font& font) {
  const unsigned mode = static_cast<unsigned char>(d[2]);
  font.height = static_cast<unsigned char>(d[3]);
  const std::size_t count = (mode & 1) ? 512 : 256;
  const std::size_t table = 4 + count * static_cast<std::size_t>(font.height);
  if (!(mode & 2) || d.size() < table) return false;
  std::size_t p = table;
  for (std::size_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(d.begin() + static_cast<long>(4 + g * font.height),
                             d.begin() + static_cast<long>(4 + (g + 1) * font.height));
  }
  for (std::size_t g = 0; g < count && p + 1 < d.size(); ++g) {
    bool in_sequence = false;
    for (; p + 1 < d.size(); p += 2) {
      const char32_t c = static_cast<unsigned char>(d[p]) | static_cast<unsigned char>(d[p + 1]) << 8;
      if (c == 0xFFFF) break;
      if (c == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.by_character.emplace(c, g);
    }
    p += 2;
  }
  return true;
}

// PSF version 2: 32-byte header, glyphs of one row byte each (width 8), then
// for each glyph UTF-8 characters ended by 0xFF (0xFE starts sequences).
bool ParsePsf2(const std::string& d, Font& font) {
  if (d.size() < 32) return false;
  const std::uint32_t header = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16),
                      bytes = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
  if (width != 8 || bytes != height || !(flags & 1)) return false;
  font.height = static_cast<int>(height);
  std::size_t p = header + static_cast<std::size_t>(count) * bytes;
  if (d.size() < p) return false;
  for (std::uint32_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(d.begin() + static_cast<long>(header + g * bytes),
                             d.begin() + static_cast<long>(header + (g + 1) * bytes));
  }
  for (std::uint32_t g = 0; g < count && p < d.size(); ++g) {
    bool in_sequence = false;
    while (p < d.size() && static_cast<unsigned char>(d[p]) != 0xFF) {
      if (static_cast<unsigned char>(d[p]) == 0xFE) {
        in_sequence = true;
        ++p;
        continue;
      }
      const char32_t c = tavolin::machine::DecodeUtf8(d, p);
      if (!in_sequence) font.by_character.emplace(c, g);
    }
    ++p;
  }
  return true;
}

std::optional<Font> LoadFont(const std::string& folder, const std::string& name) {
  const auto data = ReadGzip(folder + "/" + name + ".psf.gz");
  if (!data || data->size() < 4) return std::nullopt;
  Font font;
  font.name = name;
  const bool ok = (*data)[0] == '\x36' && (*data)[1] == '\x04' ? ParsePsf1(*data, font)
                  : data->compare(0, 4, "\x72\xb5\x4a\x86") == 0 ? ParsePsf2(*data, font)
                                                                  : false;
  if (!ok) return std::nullopt;
  return font;
}

// The fonts searched for each cell height, in order. Uni2 has the shapes of
// the IBM VGA; it shows the double-line box characters as single lines, and
// those come from FullGreek.
constexpr std::array<std::string_view, 2> kFontFamilies = {"Uni2", "FullGreek"};

// Glyphs a font shows wrongly that no rule catches: FullGreek's 8 x 14 ⁿ is
// a ©.
struct Misdrawn {
  std::string_view font;
  int height;
  char32_t character;
};
constexpr Misdrawn kMisdrawn[] = {{"FullGreek-VGA14", 14, U'ⁿ'}};

// Characters whose glyph the fonts carry only under another character.
const std::map<char32_t, char32_t> kSameShape = {{U'►', U'▶'}, {U'◄', U'◀'}};

// 8 x 8 shapes drawn here in the style of the 8 x 8 font: the five no
// console font has, and the Greek letters of code page 437, which the 8 x 8
// fonts show as other characters (α as ß, π as ≡, Ω as ┘, ...).
const std::map<char32_t, std::array<std::string_view, 8>> kDrawn8x8 = {
    {U'₧', {"######..", ".##..##.", ".#####..", ".##...#.", ".##.####", ".##..##.", "####..##", "........"}},
    {U'⌐', {"........", "........", "........", "#######.", "##......", "##......", "........", "........"}},
    {U'∞', {"........", "........", ".###.##.", "##.##.##", "##.##.##", ".##.###.", "........", "........"}},
    {U'∩', {"........", ".#####..", "##...##.", "##...##.", "##...##.", "##...##.", "##...##.", "........"}},
    {U'≡', {"........", "#######.", "........", "#######.", "........", "#######.", "........", "........"}},
    {U'α', {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"}},
    {U'Γ', {"........", "######..", "##..##..", "##......", "##......", "##......", "##......", "........"}},
    {U'π', {"........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"}},
    {U'Σ', {"######..", "##..##..", ".##.....", "..##....", ".##.....", "##..##..", "######..", "........"}},
    {U'σ', {"........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"}},
    {U'τ', {"........", ".###.##.", "##.###..", "...##...", "...##...", "...##...", "...##...", "........"}},
    {U'Φ', {"######..", "..##....", ".####...", "##..##..", "##..##..", ".####...", "..##....", "######.."}},
    {U'Θ', {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"}},
    {U'Ω', {"..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"}},
    {U'δ', {"...###..", "..##....", "...##...", ".#####..", "##..##..", "##..##..", ".####...", "........"}},
    {U'φ', {".....##.", "....##..", ".######.", "##.##.##", "##.##.##", ".######.", ".##.....", "##......"}},
    {U'ε', {"..###...", ".##.....", "##......", "#####...", "##......", ".##.....", "..###...", "........"}},
};

Glyph FromDrawing(const std::array<std::string_view, 8>& rows) {
  Glyph glyph;
  for (const auto row : rows) {
    std::uint8_t bits = 0;
    for (int x = 0; x < 8; ++x) {
      if (row[static_cast<std::size_t>(x)] == '#') bits |= static_cast<std::uint8_t>(0x80 >> x);
    }
    glyph.push_back(bits);
  }
  return glyph;
}

// The glyph of `c` in `font`, unless the font shows another code page 437
// character with the same glyph: such fonts map characters they lack onto a
// look-alike (═ onto ─, ▶ onto →), which would lose a distinction the PC makes.
// An empty glyph for a character that is no blank (Uni2's 8 x 14 ¶) does
// not count either.
std::optional<Glyph> OwnGlyph(const Font& font, char32_t c) {
  const auto it = font.by_character.find(c);
  if (it == font.by_character.end()) return std::nullopt;
  for (const auto& wrong : kMisdrawn) {
    if (font.name == wrong.font && font.height == wrong.height && c == wrong.character) return std::nullopt;
  }
  const Glyph& glyph = font.glyphs[it->second];
  if (c != U' ' && std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; })) {
    return std::nullopt;
  }
  for (const char32_t other : tavolin::machine::kCp437Glyphs) {
    if (other == c || other == U' ') continue;
    const auto shared = font.by_character.find(other);
    if (shared != font.by_character.end() && shared->second == it->second) return std::nullopt;
  }
  return font.glyphs[it->second];
}

std::optional<Glyph> Find(const std::vector<Font>& fonts, char32_t c) {
  for (const auto& font : fonts) {
    if (auto glyph = OwnGlyph(font, c)) return glyph;
  }
  const auto same = kSameShape.find(c);
  if (same == kSameShape.end()) return std::nullopt;
  for (const auto& font : fonts) {
    if (auto glyph = OwnGlyph(font, same->second)) return glyph;
  }
  return std::nullopt;
}

std::string CharacterComment(int code) {
  const char32_t c = tavolin::machine::kCp437Glyphs[static_cast<std::size_t>(code)];
  std::string out = std::to_string(code);
  if (c > U' ' && c != U'\\') {
    out += ' ';
    tavolin::machine::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s [FONT_FOLDER] OUTPUT\n", argv[0]);
    return 2;
  }
  const std::string folder = argc == 3 ? argv[1] : "/usr/share/consolefonts";
  const std::string output = argv[argc - 1];

  std::map<int, std::vector<Font>> fonts;
  for (const int height : {8, 14, 16}) {
    for (const auto family : kFontFamilies) {
      auto font = LoadFont(folder, std::string(family) + "-VGA" + std::to_string(height));
      if (!font || font->height != height) {
        std::fprintf(stderr, "%s: cannot read %s-VGA%d from %s\n", argv[0], std::string(family).c_str(),
                     height, folder.c_str());
        return 1;
      }
      fonts[height].push_back(std::move(*font));
    }
  }

  std::string out =
      "// Generated by machine/make_glyph_tables.cc from Debian's console fonts\n"
      "// (the Uni2 and FullGreek VGA fonts of console-setup); do not edit.\n"
      "#include \"machine/glyphs.h\"\n\nnamespace tavolin::machine {\n";
  int drawn = 0;
  for (const int height : {8, 14, 16}) {
    out += "\nconst std::uint8_t kGlyphs8x" + std::to_string(height) + "[256][" + std::to_string(height) +
           "] = {\n";
    for (int code = 0; code < 256; ++code) {
      const char32_t c = tavolin::machine::kCp437Glyphs[static_cast<std::size_t>(code)];
      std::optional<Glyph> glyph;
      const auto drawing = kDrawn8x8.find(c);
      if (height == 8 && drawing != kDrawn8x8.end()) {
        glyph = FromDrawing(drawing->second);
        ++drawn;
      } else {
        glyph = Find(fonts[height], c);
      }
      if (!glyph && height == 14) {
        const auto tall = Find(fonts[16], c);
        if (tall && (*tall)[14] == 0 && (*tall)[15] == 0) glyph = Glyph(tall->begin(), tall->begin() + 14);
      }
      if (!glyph) {
        std::fprintf(stderr, "%s: no 8x%d glyph for code %d\n", argv[0], height, code);
        return 1;
      }
      out += "    {";
      for (int row = 0; row < height; ++row) {
        char hex[8];
        std::snprintf(hex, sizeof(hex), "0x%02X", (*glyph)[static_cast<std::size_t>(row)]);
        out += hex;
        if (row + 1 < height) out += ", ";
      }
      out += "},  // " + CharacterComment(code) + "\n";
    }
    out += "};\n";
  }
  out += "\n}  // namespace tavolin::machine\n";
  if (drawn != static_cast<int>(kDrawn8x8.size())) {
    std::fprintf(stderr, "%s: %d of the drawn 8x8 shapes were used\n", argv[0], drawn);
  }

  std::FILE* file = std::fopen(output.c_str(), "wb");
  if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
    return 1;
  }
  return 0;
}
