// Questions to the terminal, and its answers: what it can show beyond
// cells (sixel or kitty graphics) and how large a cell is in pixels.
//
// The display asks with escape sequences and the terminal answers on its
// input, among the keys: the key decoder keeps every reply whole
// (KeyDecoder::TakeReplies) and the prober reads them. The questions are
// the kitty graphics query (a one-pixel image that is only checked), the
// window's size in pixels (CSI 14 t), a cell's size in pixels (CSI 16 t),
// and the primary device attributes (CSI c) last: every terminal answers
// DA1 and answers in order, so its reply closes the answers, and a
// terminal that knows none of the others simply leaves them out. A
// terminal that says nothing at all is given up after a timeout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/key_decoder.h"

namespace tavolin::frontend {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct TerminalAnswers {
  // The terminal answered the device attributes question.
  bool answered = false;
  // DA1's attribute list (CSI ? 62 ; 4 ; 22 c gives 62, 4, 22): 4 is sixel
  // graphics, 22 ANSI colour.
  std::vector<int> device_attributes;
  // The message of the kitty graphics reply ("OK" when it takes images).
  std::optional<std::string> kitty_graphics;
  std::optional<PixelSize> window_pixels;  // CSI 4 ; height ; width t
  std::optional<PixelSize> cell_pixels;    // CSI 6 ; height ; width t

  bool Sixel() const;
  bool KittyGraphics() const { return kitty_graphics == "OK"; }
};

// The bytes that ask all questions, DA1 last.
std::string ProbeQuestions();

class TerminalProber {
 public:
  // Reads one reply; replies it does not know are ignored.
  void Take(const TerminalReply& reply);
  void Take(const std::vector<TerminalReply>& replies);
  // DA1 has been answered: nothing more will come.
  bool Done() const { return answers_.answered; }
  const TerminalAnswers& answers() const { return answers_; }

 private:
  TerminalAnswers answers_;
};

// Asks the terminal on `tty_out` (in raw mode) and reads from `tty_in`
// through `decoder` until DA1 is answered or `timeout_ms` has passed. Keys
// typed in the meantime are appended to `keys`, not lost.
TerminalAnswers ProbeTerminal(int tty_in, int tty_out, KeyDecoder& decoder, std::vector<KeyEvent>& keys,
                              int timeout_ms);

}  // namespace tavolin::frontend
