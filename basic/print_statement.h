// PRINT's formatter on any sink, and INPUT's field parser, for the
// statements that write or read other devices (PRINT #, LPRINT, INPUT #).
//
// RunPrintList reads a PRINT list from the interpreter's reader (after the
// keyword and any "#n,"): expressions, ';' and ',' (zones of 14 columns),
// TAB( and SPC(, USING. A number is written with its leading blank or
// minus and a trailing blank, and starts a new line first when it does not
// fit on the current one; a list that does not end in ';' or ',' ends the
// line.
#pragma once

#include <optional>
#include <string_view>

#include "basic/interpreter.h"
#include "basic/print_sink.h"

namespace tavolin::basic {

void RunPrintList(Interpreter& basic, PrintSink& sink);

// PRINT USING's rest after USING: the format string ';' and the values.
void RunPrintUsing(Interpreter& basic, PrintSink& sink);

// WRITE's list: numbers without blanks, strings in quotation marks, commas
// between, and the line end.
void RunWriteList(Interpreter& basic, PrintSink& sink);

// One field of an INPUT answer from `position` on (leading blanks skipped):
// a string in quotation marks, or the text up to the next comma (a
// number's text must be a whole number). `position` ends on the comma or the
// end. None: the field cannot be taken ("?Redo from start").
std::optional<Value> ParseInputField(std::string_view text, std::size_t& position, ValueType type);

// The screen's INPUT and LINE INPUT, for the device families that take
// their tokens over for "#n," (and LINE for graphics): the file family's
// LINE INPUT calls LineInputStatement for the form without "#".
void InputStatement(Interpreter& basic);
void LineInputStatement(Interpreter& basic);

// VIEW PRINT [top TO bottom]: the text window. A graphics family's VIEW
// calls it when PRINT follows.
void ViewPrint(Interpreter& basic);

// WIDTH's 40 or 80 columns on the screen, for WIDTH n and WIDTH "SCRN:",n:
// "Illegal function call" for another number or one the mode refuses; the
// graphics mode's own width changes nothing.
void SetScreenWidth(Interpreter& basic, int columns);

// [first][-[last]] as LIST, LLIST and DELETE read it (`.` the current
// line); `given` says whether any number came.
LineRange ReadLineRange(Interpreter& basic, bool& given);

}  // namespace tavolin::basic
