// The drawing algorithms on pages of their own: exact pixel sets, the
// outline properties a fill relies on, and clipping (what lies on the page
// is what an unlimited page would show there).
#include "runtime/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavolin {
namespace {

using machine::PixelSurface;
using Pixels = std::set<std::pair<std::int64_t, std::int64_t>>;

// A page of its own, all attribute 0.
struct Page {
  Page(int width, int height) : width(width), height(height), bytes(static_cast<std::size_t>(width) * height) {}
  PixelSurface Surface() { return PixelSurface(bytes.data(), width, height, width); }
  std::uint8_t At(int x, int y) const { return bytes[static_cast<std::size_t>(y) * width + x]; }
  Pixels With(std::uint8_t attribute) const {
    Pixels out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) == attribute) out.insert({x, y});
      }
    }
    return out;
  }
  int width;
  int height;
  std::vector<std::uint8_t> bytes;
};

// Number of 8-connected pieces of `pixels`.
int Pieces(const Pixels& pixels) {
  Pixels left = pixels;
  int pieces = 0;
  while (!left.empty()) {
    ++pieces;
    std::vector<std::pair<std::int64_t, std::int64_t>> todo{*left.begin()};
    left.erase(left.begin());
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const auto it = left.find({x + dx, y + dy});
          if (it == left.end()) continue;
          todo.push_back(*it);
          left.erase(it);
        }
      }
    }
  }
  return pieces;
}

// The same on a page, for many large figures: the 8-connected pieces of the
// pixels of `attribute`.
int PiecesOn(const Page& page, std::uint8_t attribute) {
  std::vector<std::uint8_t> seen(page.bytes.size(), 0);
  int pieces = 0;
  std::vector<int> todo;
  for (int start = 0; start < static_cast<int>(page.bytes.size()); ++start) {
    if (page.bytes[static_cast<std::size_t>(start)] != attribute || seen[static_cast<std::size_t>(start)]) continue;
    ++pieces;
    seen[static_cast<std::size_t>(start)] = 1;
    todo.push_back(start);
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      const int x = at % page.width, y = at / page.width;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= page.width || ny >= page.height) continue;
          const auto n = static_cast<std::size_t>(ny * page.width + nx);
          if (page.bytes[n] != attribute || seen[n]) continue;
          seen[n] = 1;
          todo.push_back(static_cast<int>(n));
        }
      }
    }
  }
  return pieces;
}

// --- lines --------------------------------------------------------------------

TEST(RasterLine, EveryDirectionIncludesBothEndsWithOnePixelPerStepAlongTheLongerAxis) {
  struct Case {
    PagePoint from, to;
  };
  const Case cases[] = {
      {{20, 20}, {35, 20}}, {{20, 20}, {5, 20}},  {{20, 20}, {20, 34}}, {{20, 20}, {20, 3}},
      {{20, 20}, {32, 32}}, {{20, 20}, {8, 8}},   {{20, 20}, {8, 32}},  {{20, 20}, {32, 8}},
      {{20, 20}, {37, 25}}, {{20, 20}, {3, 14}},  {{20, 20}, {26, 39}}, {{20, 20}, {15, 2}},
      {{20, 20}, {20, 20}},
  };
  for (const auto& c : cases) {
    Page page(40, 40);
    auto surface = page.Surface();
    raster::Line(surface, c.from, c.to, 9);
    const Pixels lit = page.With(9);
    const std::string where = std::to_string(c.to.x) + "," + std::to_string(c.to.y);
    EXPECT_TRUE(lit.count({c.from.x, c.from.y})) << where;
    EXPECT_TRUE(lit.count({c.to.x, c.to.y})) << where;
    const std::int64_t steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
    EXPECT_EQ(static_cast<std::int64_t>(lit.size()), steps + 1) << where;
    EXPECT_EQ(Pieces(lit), 1) << where;
    // Each pixel lies within half a pixel of the ideal line, across its minor axis.
    for (const auto& [x, y] : lit) {
      const double dx = static_cast<double>(c.to.x - c.from.x), dy = static_cast<double>(c.to.y - c.from.y);
      if (steps == 0) continue;
      const double off = std::abs(dx) >= std::abs(dy)
                             ? std::abs(c.from.y + dy * (x - c.from.x) / dx - y)
                             : std::abs(c.from.x + dx * (y - c.from.y) / dy - x);
      EXPECT_LE(off, 0.5) << where << " pixel " << x << "," << y;
    }
  }
}

TEST(RasterLine, TheVisiblePartIsWhatAnUnlimitedPageShows) {
  // The page is the window (1000..1039, 1000..1029) of a page of 3000 x 3000.
  const PagePoint ends[][2] = {{{-5000, -1700}, {7000, 2900}}, {{1020, -90000}, {1003, 50000}},
                               {{-3, 1001}, {2000, 1025}},      {{900, 900}, {1100, 1150}}};
  for (const auto& e : ends) {
    Page big(3000, 3000);
    auto big_surface = big.Surface();
    raster::Line(big_surface, {e[0].x + 1000, e[0].y + 1000}, {e[1].x + 1000, e[1].y + 1000}, 3);
    Page page(40, 30);
    auto surface = page.Surface();
    raster::Line(surface, e[0], e[1], 3);
    // Compare the page with the same window of the big page shifted by 1000.
    Page small(40, 30);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) small.bytes[static_cast<std::size_t>(y) * 40 + x] = big.At(x + 1000, y + 1000);
    }
    EXPECT_EQ(page.bytes, small.bytes) << e[0].x << "," << e[0].y;
  }
}

TEST(RasterLine, AFarLineCostsOnlyItsVisibleSteps) {
  Page page(640, 350);
  auto surface = page.Surface();
  raster::Line(surface, {-(std::int64_t{1} << 40), 10}, {std::int64_t{1} << 40, 10}, 5);
  EXPECT_EQ(page.With(5).size(), 640u);
  EXPECT_EQ(surface.touched(), (machine::PixelRect{0, 10, 640, 1}));
}

// --- boxes --------------------------------------------------------------------

TEST(RasterBox, BoxIsTheFourEdgesAndFilledBoxEveryPixelInAnyCornerOrder) {
  Page outline(20, 20);
  auto o = outline.Surface();
  raster::Box(o, {14, 12}, {3, 5}, 2);
  Page filled(20, 20);
  auto f = filled.Surface();
  raster::FilledBox(f, {14, 5}, {3, 12}, 2);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x <= 14 && y >= 5 && y <= 12;
      const bool edge = inside && (x == 3 || x == 14 || y == 5 || y == 12);
      EXPECT_EQ(filled.At(x, y), inside ? 2 : 0) << x << "," << y;
      EXPECT_EQ(outline.At(x, y), edge ? 2 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(f.touched(), (machine::PixelRect{3, 5, 12, 8}));
}

TEST(RasterBox, AFilledBoxReachingOffThePageFillsItsVisiblePart) {
  Page page(20, 10);
  auto surface = page.Surface();
  raster::FilledBox(surface, {-100, 7}, {5, 1000}, 4);
  EXPECT_EQ(page.With(4).size(), 6u * 3u);
  EXPECT_EQ(page.At(5, 9), 4);
  EXPECT_EQ(page.At(6, 9), 0);
}

// --- ellipses -----------------------------------------------------------------

TEST(RasterEllipse, EveryRadiusOfBothAspectsIsClosedConnectedAndOfItsSize) {
  for (const double aspect : {0.73, 0.8333}) {
    for (std::int64_t r = 1; r <= 400; ++r) {
      const std::int64_t ry = std::llround(static_cast<double>(r) * aspect);
      const int width = static_cast<int>(2 * r + 5), height = static_cast<int>(2 * ry + 5);
      const PagePoint centre{r + 2, ry + 2};
      Page page(width, height);
      auto surface = page.Surface();
      raster::Ellipse(surface, centre, r, ry, 1);
      ASSERT_EQ(PiecesOn(page, 1), 1) << "radius " << r << " aspect " << aspect;
      // Every pixel drawn is taken note of, so the rectangle touched is the outline's extent.
      const machine::PixelRect extent = surface.touched();
      ASSERT_EQ(extent, (machine::PixelRect{2, 2, static_cast<int>(2 * r + 1), static_cast<int>(2 * ry + 1)}))
          << "radius " << r << " aspect " << aspect;
      // A fill from the centre stays inside: the page's corners keep 0.
      raster::Paint(surface, centre, 2, 1);
      ASSERT_EQ(page.At(0, 0), 0) << "leaked at radius " << r << " aspect " << aspect;
      ASSERT_EQ(page.At(width - 1, height - 1), 0) << r;
      ASSERT_EQ(page.At(centre.x, centre.y), 2) << r;
    }
  }
}

TEST(RasterEllipse, TheOutlineFollowsTheEllipseWithinAPixel) {
  Page page(200, 200);
  auto surface = page.Surface();
  raster::Ellipse(surface, {100, 100}, 75, 55, 1);
  for (const auto& [x, y] : page.With(1)) {
    const double u = (x - 100) / 75.0, v = (y - 100) / 55.0;
    const double distance = std::sqrt(u * u + v * v);
    EXPECT_NEAR(distance, 1.0, 1.0 / 55) << x << "," << y;
  }
}

TEST(RasterEllipse, TheVisibleArcsAreWhatAnUnlimitedPageShows) {
  const struct {
    PagePoint centre;
    std::int64_t rx, ry;
  } cases[] = {{{2, 4}, 350, 256}, {{-300, 100}, 350, 256}, {{320, 600}, 350, 256}, {{700, -10}, 90, 66}};
  for (const auto& c : cases) {
    Page big(2000, 2000);
    auto b = big.Surface();
    raster::Ellipse(b, {c.centre.x + 700, c.centre.y + 700}, c.rx, c.ry, 1);
    Page page(640, 350);
    auto p = page.Surface();
    raster::Ellipse(p, c.centre, c.rx, c.ry, 1);
    std::size_t differing = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) differing += page.At(x, y) != big.At(x + 700, y + 700);
    }
    EXPECT_EQ(differing, 0u) << c.centre.x << "," << c.centre.y;
  }
}

TEST(RasterEllipse, AnEllipseWhollyOffThePageTouchesNothing) {
  Page page(640, 350);
  auto surface = page.Surface();
  raster::Ellipse(surface, {std::int64_t{1} << 40, std::int64_t{1} << 41}, 350, 256, 1);
  raster::Ellipse(surface, {-351, 175}, 350, 256, 1);
  EXPECT_TRUE(surface.touched().Empty());
  EXPECT_TRUE(page.With(1).empty());
}

// --- paint --------------------------------------------------------------------

TEST(RasterPaint, InsideAClosedOutlineItFillsExactlyTheInsidePaintingOverOtherColours) {
  Page page(200, 150);
  auto surface = page.Surface();
  raster::Ellipse(surface, {100, 75}, 75, 55, 1);
  const Pixels outline = page.With(1);
  raster::Line(surface, {80, 70}, {120, 80}, 6);  // a drawing inside, painted over
  raster::Paint(surface, {100, 75}, 3, 1);
  EXPECT_EQ(page.With(1), outline);
  for (int y = 0; y < 150; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x) {
      if (page.At(x, y) == 1) {
        if (first < 0) first = x;
        last = x;
      }
    }
    for (int x = 0; x < 200; ++x) {
      const bool inside = first >= 0 && x > first && x < last && page.At(x, y) != 1;
      if (page.At(x, y) == 1) continue;
      EXPECT_EQ(page.At(x, y), inside ? 3 : 0) << x << "," << y;
    }
  }
}

TEST(RasterPaint, OnABorderPixelNothingIsDrawnAndThroughAGapTheFillReachesTheOutside) {
  Page page(200, 150);
  auto surface = page.Surface();
  raster::Ellipse(surface, {100, 75}, 75, 55, 1);
  const auto before = page.bytes;
  auto untouched = page.Surface();
  raster::Paint(untouched, {25, 75}, 3, 1);  // (25,75) is the outline's left end
  EXPECT_EQ(page.bytes, before);
  EXPECT_TRUE(untouched.touched().Empty());

  // One pixel of the outline taken away: the fill runs out through it.
  for (int y = 70; y <= 80; ++y) {
    if (page.At(175, y) == 1) surface.SetOnPage(175, y, 0);
  }
  raster::Paint(surface, {100, 75}, 3, 1);
  EXPECT_EQ(page.At(0, 0), 3);
  EXPECT_EQ(page.At(199, 149), 3);
}

TEST(RasterPaint, AFullPageOfNarrowRunsFillsWithoutRecursion) {
  // Vertical stripes joined alternately at the top and the bottom: a
  // single path through the whole page, the worst case for a recursive fill.
  Page page(640, 350);
  auto surface = page.Surface();
  for (int x = 1; x < 640; x += 2) {
    raster::Line(surface, {x, x % 4 == 1 ? 1 : 0}, {x, x % 4 == 1 ? 349 : 348}, 1);
  }
  raster::Paint(surface, {0, 0}, 2, 1);
  EXPECT_EQ(page.With(0).size(), 0u);
  EXPECT_EQ(surface.touched(), (machine::PixelRect{0, 0, 640, 350}));
}

// --- get and put ----------------------------------------------------------------

TEST(RasterBlocks, AStripPutBack8PixelsLeftMovesAndLeavesTheRightmost8PixelsAsTheyWere) {
  Page page(320, 200);
  auto surface = page.Surface();
  for (int y = 111; y <= 119; ++y) {
    for (int x = 0; x < 320; ++x) surface.SetOnPage(x, y, static_cast<std::uint8_t>((x * 7 + y) % 16));
  }
  const auto before = page.bytes;
  const PixelBlock block = raster::Get(surface, {8, 119}, {311, 111});
  ASSERT_EQ(block.width, 304);
  ASSERT_EQ(block.height, 9);
  raster::Put(surface, {0, 111}, block, PutAction::Pset);
  for (int y = 111; y <= 119; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int from = x < 304 ? x + 8 : x;
      EXPECT_EQ(page.At(x, y), before[static_cast<std::size_t>(y) * 320 + from]) << x << "," << y;
    }
  }
}

TEST(RasterBlocks, EveryPutActionCombinesBlockAndPage) {
  const struct {
    PutAction action;
    std::uint8_t expected;  // block 0b1100 on page 0b1010
  } cases[] = {{PutAction::Pset, 0b1100}, {PutAction::Preset, 0b0011}, {PutAction::And, 0b1000},
               {PutAction::Or, 0b1110},   {PutAction::Xor, 0b0110}};
  for (const auto& c : cases) {
    Page page(4, 4);
    auto surface = page.Surface();
    raster::FilledBox(surface, {0, 0}, {3, 3}, 0b1010);
    const PixelBlock block{2, 1, {0b1100, 0b1100}};
    raster::Put(surface, {1, 2}, block, c.action);
    EXPECT_EQ(page.At(1, 2), c.expected) << static_cast<int>(c.action);
    EXPECT_EQ(page.At(2, 2), c.expected) << static_cast<int>(c.action);
    EXPECT_EQ(page.At(3, 2), 0b1010);
    EXPECT_EQ(page.At(1, 1), 0b1010);
  }
}

TEST(RasterBlocks, GetOffThePageIsEmptyAndPutClipsAtTheEdges) {
  Page page(10, 10);
  auto surface = page.Surface();
  EXPECT_EQ(raster::Get(surface, {-1, 0}, {3, 3}).pixels.size(), 0u);
  EXPECT_EQ(raster::Get(surface, {5, 5}, {10, 9}).pixels.size(), 0u);
  const PixelBlock block{3, 3, std::vector<std::uint8_t>(9, 7)};
  raster::Put(surface, {8, -1}, block, PutAction::Pset);
  EXPECT_EQ(page.With(7), (Pixels{{8, 0}, {9, 0}, {8, 1}, {9, 1}}));
}

}  // namespace
}  // namespace tavolin
