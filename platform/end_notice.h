// Notices for the end of the course: what the user must still read after
// the course has given the terminal back.
//
// A course program's standard output and error appear on its parent's
// screen (the launcher shows what a child writes), and the first program's
// go to its display, which writes them to the terminal once the terminal is
// back in its normal state. A problem that the course must not show on the
// PC's screen but must not keep quiet about either (a certificate that could
// not be printed) is written to the first program's standard error: it
// makes a descriptor of it known to every program it starts (the variable
// TAVOLIN_NOTICE_FD), and a notice posted there by any of them reaches the
// terminal after the course, or the error output of a run without display.
#pragma once

#include <string>
#include <string_view>

namespace tavolin::platform {

inline constexpr const char* kNoticeFdVariable = "TAVOLIN_NOTICE_FD";

// At a program's start, after its output has its final place: a program
// that inherited a working notice descriptor keeps it; otherwise this one
// is the first, and its standard error becomes the notices' descriptor for
// every program it starts.
void ShareEndNotices();

// Writes `line` and a line end to the notices' descriptor in one write, so
// that notices of several programs never mix.
void PostEndNotice(std::string_view line);

// `text` safe to show on a terminal: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 become "?", so that a file or device name can
// never reach the terminal as a control sequence.
std::string TerminalSafeText(std::string_view text);

}  // namespace tavolin::platform
