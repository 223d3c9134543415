// Where the PC's picture goes in a window: the 4:3 shape of the monitor the
// course was made for, in whole pixels where the window allows it.
//
// A PC monitor showed every mode on the same 4:3 tube: the 640 x 400 text
// screen, the 640 x 350 EGA page and the 320 x 200 page all filled it, so
// their pixels were not square (a mode 9 pixel is 1.37 times as tall as it
// is wide). The window does the same, and scales by nearest neighbour so
// that every pixel stays one sharp colour.
//
// Whole pixels: when page pixels can become blocks of sx by sy window
// pixels that give a picture within a sixteenth of 4:3 and at least seven
// eighths of the height that 4:3 alone would give, the largest such picture
// is shown: every page column is then equally wide and every row equally
// tall (a 320 x 200 page in a 1920 x 1080 screen: blocks of 4 x 5, 1280 x
// 1000). Otherwise the largest exact 4:3 picture is shown and the blocks
// differ by one window pixel. Either way the picture stands in the middle of
// the window on black.
//
// Sizes are the window's drawable pixels (on a high-DPI screen twice or more
// its size in points), so the picture is sharp there too.
#pragma once

namespace tavolin::frontend {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

enum class PixelScaling {
  WholePixels,  // every page pixel sx by sy window pixels
  Fitted,       // exact 4:3, page pixels one window pixel wider or taller here and there
};

struct PicturePlacement {
  ScreenRect rect;
  PixelScaling scaling = PixelScaling::Fitted;
  int scale_x = 0;  // the block size for WholePixels; 0 for Fitted
  int scale_y = 0;
  bool operator==(const PicturePlacement&) const = default;
};

// The picture of a `page_width` x `page_height` page in a drawable of
// `drawable_width` x `drawable_height` pixels.
PicturePlacement PlacePicture(int page_width, int page_height, int drawable_width, int drawable_height);

// The window's first size, in points: the largest multiple of 640 x 480 that
// fits into nineteen twentieths of `usable_width` x `usable_height`, at least 640 x
// 480.
struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize FirstWindowSize(int usable_width, int usable_height);

}  // namespace tavolin::frontend
