#include "frontend/window/picture_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace tavolin::frontend {
namespace {

// A whole-pixel picture may differ from 4:3 by this part of its width.
constexpr int kShapeToleranceDivisor = 16;
// ... and must be at least this part of the height of the exact 4:3 picture.
constexpr int kLeastHeightNumerator = 7;
constexpr int kLeastHeightDenominator = 8;

ScreenRect Centred(int width, int height, int drawable_width, int drawable_height) {
  return {(drawable_width - width) / 2, (drawable_height - height) / 2, width, height};
}

// The largest exact 4:3 rectangle in the drawable.
ScreenRect FittedRect(int drawable_width, int drawable_height) {
  int width = drawable_width;
  int height = drawable_width * 3 / 4;
  if (height > drawable_height) {
    height = drawable_height;
    width = drawable_height * 4 / 3;
  }
  return Centred(width, height, drawable_width, drawable_height);
}

// Whether width : height lies within the tolerance of 4 : 3.
bool NearlyFourByThree(long long width, long long height) {
  // |width - 4/3 height| <= width / 16, in integers.
  return std::llabs(3 * width - 4 * height) * kShapeToleranceDivisor <= 3 * width;
}

}  // namespace

PicturePlacement PlacePicture(int page_width, int page_height, int drawable_width, int drawable_height) {
  PicturePlacement placement;
  if (page_width <= 0 || page_height <= 0 || drawable_width <= 0 || drawable_height <= 0) return placement;
  const ScreenRect fitted = FittedRect(drawable_width, drawable_height);
  placement.rect = fitted;

  long long best_area = 0;
  for (int scale_y = 1; page_height * scale_y <= drawable_height; ++scale_y) {
    const int height = page_height * scale_y;
    if (height * kLeastHeightDenominator < fitted.height * kLeastHeightNumerator) continue;
    for (int scale_x = 1; page_width * scale_x <= drawable_width; ++scale_x) {
      const int width = page_width * scale_x;
      if (!NearlyFourByThree(width, height)) continue;
      const long long area = static_cast<long long>(width) * height;
      if (area <= best_area) continue;
      best_area = area;
      placement.rect = Centred(width, height, drawable_width, drawable_height);
      placement.scaling = PixelScaling::WholePixels;
      placement.scale_x = scale_x;
      placement.scale_y = scale_y;
    }
  }
  return placement;
}

WindowSize FirstWindowSize(int usable_width, int usable_height) {
  int factor = 1;
  while (640 * (factor + 1) * 20 <= usable_width * 19 && 480 * (factor + 1) * 20 <= usable_height * 19) ++factor;
  return {640 * factor, 480 * factor};
}

}  // namespace tavolin::frontend
