// The bell: CHR$(7) written to the screen sounds a short tone on the PC.
//
// The machine only counts the tones asked for; the display's speaker output
// sounds each one (the terminal's bell now). The count is never reset: a
// sound device compares it with how many it has sounded. Ringing wakes the
// Sound word, so whatever sounds the bell sleeps until it is rung.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace tavolin::machine {

class Bell {
 public:
  explicit Bell(Machine::Lock& lock);
  void Ring();
  // How many tones were asked for since the machine was made.
  std::uint32_t Rings() const;

 private:
  Machine::Lock& lock_;
  detail::SegmentLayout& segment_;
};

}  // namespace tavolin::machine
