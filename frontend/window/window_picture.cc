#include "frontend/window/window_picture.h"

#include <algorithm>

namespace tavolin::frontend {

PictureComposer::PictureComposer(const GlyphRows16* glyphs) : glyphs_(glyphs) {}

void PictureComposer::Resize(int width, int height, Content content) {
  if (frame_.width == width && frame_.height == height && content_ == content) return;
  frame_.width = width;
  frame_.height = height;
  frame_.pixels.assign(static_cast<std::size_t>(width) * height, ArgbOf(kPcPalette[0]));
  content_ = content;
  drawn_cells_.clear();
  drawn_attributes_.clear();
  redrawn_ = {0, 0, width, height};
}

PixelArea PictureComposer::TakeRedrawn() {
  const PixelArea taken = redrawn_;
  redrawn_ = {};
  return taken;
}

void PictureComposer::DrawCell(int row, int column, int cell_width, const CellLook& look) {
  const Argb foreground = ArgbOf(kPcPalette[look.foreground]);
  const Argb background = ArgbOf(kPcPalette[look.background]);
  const GlyphRows16& glyph = glyphs_[look.character];
  const int x0 = column * cell_width;
  const int y0 = row * kGlyphHeight;
  const int pixel_width = cell_width / kGlyphWidth;  // 1, or 2 with 40 columns
  for (int line = 0; line < kGlyphHeight; ++line) {
    bool marked = false;
    if (look.mark == CursorMarkLook::Underline) marked = line >= kUnderlineFirstLine && line <= kUnderlineLastLine;
    if (look.mark == CursorMarkLook::HalfBlock) marked = line >= kHalfBlockFirstLine;
    const std::uint8_t bits = look.glyph_hidden ? 0 : glyph[line];
    Argb* out = &frame_.pixels[static_cast<std::size_t>(y0 + line) * frame_.width + x0];
    for (int x = 0; x < cell_width; ++x) {
      const bool lit = marked || ((bits >> (7 - x / pixel_width)) & 1) != 0;
      out[x] = lit ? foreground : background;
    }
  }
  redrawn_.Unite({x0, y0, cell_width, kGlyphHeight});
}

void PictureComposer::DrawText(const machine::TextPage& page, BlinkPhases phases) {
  Resize(kTextPictureWidth, kTextPictureHeight, Content::Text);
  const int columns = page.column_count();
  if (columns != drawn_columns_) drawn_cells_.clear();
  drawn_columns_ = columns;
  const bool everything = drawn_cells_.empty();
  if (everything) drawn_cells_.resize(static_cast<std::size_t>(machine::kTextRows) * machine::kTextColumns);
  const int cell_width = kTextPictureWidth / columns;
  const bool cursor_shown = page.cursor_visibility == machine::CursorVisibility::Shown;
  bool text_blinks = false;
  for (int row = 0; row < machine::kTextRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const machine::Cell& cell = page.cells[row][column];
      const bool blinks = (cell.attribute & 0x80) != 0;
      text_blinks = text_blinks || blinks;
      CellLook look{cell.character, static_cast<std::uint8_t>(cell.attribute & 15),
                    static_cast<std::uint8_t>((cell.attribute >> 4) & 7), CursorMarkLook::None,
                    blinks && phases.text == BlinkPhase::Off};
      if (cursor_shown && phases.cursor == BlinkPhase::On && row + 1 == page.cursor_row &&
          column + 1 == page.cursor_column) {
        look.mark = page.cursor_shape == machine::CursorShape::HalfBlock ? CursorMarkLook::HalfBlock
                                                                         : CursorMarkLook::Underline;
      }
      CellLook& drawn = drawn_cells_[static_cast<std::size_t>(row) * machine::kTextColumns + column];
      if (!everything && drawn == look) continue;
      drawn = look;
      DrawCell(row, column, cell_width, look);
    }
  }
  if (cursor_shown) {
    blinking_ = text_blinks ? Blinking::CursorAndText : Blinking::Cursor;
  } else {
    blinking_ = text_blinks ? Blinking::Text : Blinking::Nothing;
  }
}

void PictureComposer::DrawGraphics(const GraphicsPicture& page) {
  Resize(page.width, page.height, Content::Graphics);
  blinking_ = Blinking::Nothing;
  const std::size_t count = static_cast<std::size_t>(page.width) * page.height;
  const bool everything = drawn_attributes_.size() != count;
  if (everything) drawn_attributes_.assign(count, 0);
  bool colour_changed[16];
  for (int i = 0; i < 16; ++i) colour_changed[i] = everything || page.colours[i] != drawn_colours_[i];
  drawn_colours_ = page.colours;
  Argb colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = ArgbOf(page.colours[i]);

  int top = page.height, bottom = -1, left = page.width, right = -1;
  for (int y = 0; y < page.height; ++y) {
    std::uint8_t* drawn = &drawn_attributes_[static_cast<std::size_t>(y) * page.width];
    Argb* out = &frame_.pixels[static_cast<std::size_t>(y) * page.width];
    const std::uint8_t* source = page.attributes + static_cast<std::size_t>(y) * page.stride;
    int row_left = -1, row_right = -1;
    for (int x = 0; x < page.width; ++x) {
      const std::uint8_t attribute = source[x] & 15;
      if (!everything && attribute == drawn[x] && !colour_changed[attribute]) continue;
      drawn[x] = attribute;
      out[x] = colours[attribute];
      if (row_left < 0) row_left = x;
      row_right = x;
    }
    if (row_left < 0) continue;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, row_left);
    right = std::max(right, row_right);
  }
  if (bottom >= 0) redrawn_.Unite({left, top, right - left + 1, bottom - top + 1});
}

}  // namespace tavolin::frontend
