// The first two pages of graphics_probe's "modes": mode 8 drawing on page 2
// and showing it, and mode 1 with COLOR 1,1, each with its caption and
// figures and the cursor on row 25. show_screen_test.cc draws them again
// on a machine of its own, to know the picture show_screen must write.
#pragma once

#include "runtime/graphics_screen.h"
#include "runtime/text_console.h"

namespace tavolin::probe {

inline void DrawMode8(TextConsole& console, GraphicsScreen& screen) {
  screen.Screen(8);
  console.Print("SEITE 0");
  screen.Pages(2, 2);
  console.Print("SEITE 2");
  screen.Circle({320, 100}, 90, 12);
  screen.Line({0, 0}, {639, 199}, 3, LineShape::Box);
  console.Locate(25, 1);
}

inline void DrawMode1(TextConsole& console, GraphicsScreen& screen) {
  screen.Screen(1);
  screen.Color(1, 1);
  console.Print("CGA");
  screen.Circle({160, 100}, 60, 2);
  screen.Paint({160, 100}, 1, 2);
  console.Locate(25, 1);
}

}  // namespace tavolin::probe
