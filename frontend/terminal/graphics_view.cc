#include "frontend/terminal/graphics_view.h"


namespace tavolin::frontend {

GraphicsView::GraphicsView(GraphicsChoice choice, GlyphTable font8, GlyphTable font14)
    : choice_(choice), writer_(choice.protocol, choice.cell, choice.largest_image) {
  if (font8.rows != nullptr) captions8_.emplace(font8);
  if (font14.rows != nullptr) captions14_.emplace(font14);
}

void GraphicsView::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  writer_.Resize(rows, columns);
  showing_ = false;
}

void GraphicsView::Invalidate() {
  writer_.Invalidate();
  showing_ = false;
}

void GraphicsView::ShowPage(const PageView& page, const PagePalette& palette, machine::PixelRect changed,
                            FrameRenderer& renderer, std::string& out) {
  if (!DrawsImages(choice_)) {
    const CaptionReader* captions = nullptr;
    if (page.height % 14 == 0 && captions14_) captions = &*captions14_;
    if (page.height % 8 == 0 && page.height % 14 != 0 && captions8_) captions = &*captions8_;
    renderer.Render(ComposeBlockPage(page, palette, captions, renderer.rows()), out);
    showing_ = true;
    return;
  }
  FrameScope scope = FrameScope::Changes;
  if (!showing_) {
    // Old images off, the cells under the picture blank, then all of it.
    writer_.Clear(out);
    renderer.Invalidate();
    renderer.Render(BlackPicture(rows_, columns_), out);
    scope = FrameScope::Everything;
  }
  std::string images;
  writer_.Render(page, palette, changed, scope, images);
  if (!images.empty()) {
    out += kBeginSynchronizedFrame;
    out += images;
    out += kEndSynchronizedFrame;
  }
  showing_ = true;
}

void GraphicsView::Leave(FrameRenderer& renderer, std::string& out) {
  if (!showing_) return;
  writer_.Clear(out);
  renderer.Invalidate();
  showing_ = false;
}

void GraphicsView::GiveBack(std::string& out) {
  if (showing_) ImageProtocolOf(choice_.protocol).give_back(out);
  Invalidate();
}

}  // namespace tavolin::frontend
