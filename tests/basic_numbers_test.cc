// Numbers as BASIC's PRINT writes them and its INPUT reads them.
#include "runtime/basic_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace tavolin {
namespace {

TEST(BasicNumbers, PrintWritesSignDigitsAndATrailingBlank) {
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {
      {20, " 20 "},       {-3, "-3 "},          {0, " 0 "},          {25, " 25 "},
      {0.5, " .5 "},      {-0.25, "-.25 "},     {1.0 / 3, " .3333333 "}, {1234567, " 1234567 "},
      {12345678, " 1.234568E+07 "}, {1e7, " 1E+07 "}, {65.4, " 65.4 "}, {0.001, " .001 "},
      {1.5e-9, " 1.5E-09 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatBasicNumber(c.number), c.text) << c.number;
}

TEST(BasicNumbers, ReadingStopsAtTheFirstCharacterThatIsNoPartOfANumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"abc", 0},   {"", 0},      {"12abc", 12},  {"&H1F", 31},   {"&h1f", 31}, {"1e3", 1000},
      {"--5", 5},   {"-+-5", 5},  {"-5", -5},     {"1 2 3", 123}, {".5", 0.5},  {"2.5E-1", 0.25},
      {"7e", 7},    {"e5", 0},    {"&HFFFF", -1}, {"1.2.3", 1.2}, {"+", 0},
  };
  for (const auto& c : cases) {
    std::size_t position = 0;
    EXPECT_FLOAT_EQ(static_cast<float>(ReadBasicNumber(c.text, position)), static_cast<float>(c.value))
        << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace tavolin
