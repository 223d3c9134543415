// Numbers as BASIC reads and writes them.
//
// INPUT reads a number the way GW-BASIC's VAL does: signs, digits, a
// decimal point, an exponent, or &H and hexadecimal digits, with blanks
// inside skipped, stopping at the first other character; a text without a
// number is 0, never an error. PRINT writes a single-precision number with
// a leading blank or "-", at most 7 significant digits (exponent form
// outside that range) and a trailing blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin {

// The number a BASIC program reads from `text` from `position` on;
// `position` advances past what was read. Values beyond the single-precision
// range read as its largest value.
double ReadBasicNumber(std::string_view text, std::size_t& position);

// The text BASIC's PRINT writes for a single-precision number.
std::string FormatBasicNumber(double number);

}  // namespace tavolin
