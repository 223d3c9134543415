#include "machine/cp437.h"

#include <gtest/gtest.h>

namespace tavolin::machine {
namespace {

using namespace literals;

TEST(Cp437, LiteralsBecomeCodePageBytesAtCompileTime) {
  constexpr std::string_view text = "äöüÄÖÜß☻═║╔╗╚╝╟╢─│┌┐└┘┤▄≡"_cp;
  const unsigned char expected[] = {132, 148, 129, 142, 153, 154, 225, 2,   205, 186, 201, 187, 200,
                                    188, 199, 182, 196, 179, 218, 191, 192, 217, 180, 220, 240};
  ASSERT_EQ(text.size(), sizeof(expected));
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char>(text[i]), expected[i]) << "at " << i;
  }
}

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    const auto back = Cp437FromUnicode(kCp437Glyphs[code]);
    // Codes below 128 map their glyph back only where the glyph is ASCII.
    if (code < 32 || code == 127) continue;
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(Cp437ToUtf8(std::string("\x01\x02\x7f", 3)), "☺☻⌂");
}

TEST(Cp437, Utf8WithCharactersOutsideTheCodePageGetsReplacements) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp437("Grüße"), std::string("Gr\x81\xE1" "e"));
  EXPECT_EQ(Utf8ToCp437(std::string("x\xC3", 2)), "x?");  // cut-off sequence
}

}  // namespace
}  // namespace tavolin::machine
