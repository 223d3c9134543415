// A DOS device a BASIC program opens by name for output, as a file number
// writes it: LPT1: (the printer) and SCRN: (the screen). Each keeps its own
// column and line length, which PRINT # and WIDTH # use as they use the
// device's own (LPRINT's, the screen's).
#pragma once

#include <string>
#include <string_view>

namespace tavolin {

// WIDTH 255: no line length.
inline constexpr int kNoLineLength = 255;

// Appends `bytes` to `out` as a file or a device with line length `width`
// writes them: a character (not CR or LF) that would stand beyond the line
// length goes on a new line, CR LF first, as GW-BASIC wraps its files and
// the printer; `column`, the column the next character goes to (0 first),
// follows every byte.
inline void AppendWrapped(std::string_view bytes, int width, int& column, std::string& out) {
  for (const char c : bytes) {
    const bool line_end = c == '\r' || c == '\n';
    if (!line_end && width < kNoLineLength && column >= width) {
      out += "\r\n";
      column = 0;
    }
    out += c;
    column = line_end ? 0 : column + 1;
  }
}

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Code page 437 bytes with their own line ends (CR LF).
  virtual void Write(std::string_view bytes) = 0;
  // The column the next character goes to, 0 for the first.
  virtual int Column() const = 0;
  // The line length; 255 means none.
  virtual int Width() const = 0;
  virtual void SetWidth(int width) = 0;
};

}  // namespace tavolin
