/*
 * Checks the mapping of all 256 code page 437 bytes to Unicode and UTF-8, first by general rules,
 * then against chosen glyphs.
 */
#include "runtime/strings/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437, EveryByteIsAPrintableGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    std::uint32_t code = Cp437CodePoint(static_cast<unsigned char>(byte));
    // Rules out both control ranges, 0x00 to 0x1F and 0x7F to 0x9F, so even a byte like 0x01 needs
    // a glyph.
    EXPECT_TRUE(code >= 0x20 && !(code >= 0x7F && code < 0xA0)) << byte;
    std::string utf8 = Cp437Utf8(static_cast<unsigned char>(byte));
    std::size_t expectedLength = code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    EXPECT_EQ(utf8.size(), expectedLength) << byte;
  }
  struct {
    unsigned char Byte;
    const char* Utf8;
  } glyphs[] = {{0x01, "\u263A"}, {0x1A, "\u2192"}, {0x1B, "\u2190"}, {'A', "A"},
                {0x7F, "\u2302"}, {0xB0, "\u2591"}, {0xB3, "\u2502"}, {0xCD, "\u2550"},
                {0xE1, "\u00DF"}, {0xFE, "\u25A0"}};
  for (const auto& glyph : glyphs)
    EXPECT_STREQ(Cp437Utf8(glyph.Byte), glyph.Utf8) << int(glyph.Byte);
}

}  // namespace
