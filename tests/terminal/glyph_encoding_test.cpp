#include "terminal/glyph_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/strings/cp437.h"
#include "terminal/terminal_kind.h"

namespace {

// Copies by Length rather than up to a zero byte, so a stray zero inside a glyph would show up in
// the comparison.
std::string Bytes(const TGlyph& glyph) {
  return std::string(glyph.Bytes, glyph.Length);
}

// A glyph of a one-byte set, marked "dec:" when it goes out as line drawing.
std::string Shown(const TGlyph& glyph) {
  return (glyph.LineDrawing ? "dec:" : "") + Bytes(glyph);
}

// Covers C0, DEL and C1; 0xA0 is the first high byte that passes. The parameter is unsigned
// because a signed char from 0x80 up would be negative and count as below 0x20.
bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0);
}

TEST(GlyphEncoding, Utf8IsTheGlyphsUtf8FormWithoutLineDrawing) {
  TGlyphEncoding utf8 = TGlyphEncoding::Utf8();
  for (int byte = 0; byte < 256; ++byte) {
    const TGlyph& glyph = utf8[static_cast<unsigned char>(byte)];
    EXPECT_EQ(Bytes(glyph), Cp437Utf8(static_cast<unsigned char>(byte))) << byte;
    EXPECT_FALSE(glyph.LineDrawing) << byte;
  }
}

TEST(GlyphEncoding, Latin1AndAsciiUseTheirOwnBytesThenDecGraphicsThenAscii) {
  TGlyphEncoding latin1 = TGlyphEncoding::ForCodeset(ProbeCodeset("ISO-8859-1"));
  TGlyphEncoding ascii = TGlyphEncoding::ForCodeset(ProbeCodeset("ANSI_X3.4-1968"));
  // Byte is the code page 437 byte. For example 0x9C, the pound sign, is 0xA3 in Latin-1; ASCII
  // lacks it, so it goes out as line drawing "}". Sharp s is in neither ASCII nor the line-drawing
  // set, so ASCII shows "B".
  struct {
    unsigned char Byte;
    const char* Latin1;
    const char* Ascii;
  } cases[] = {
      {'A', "A", "A"},          {'a', "a", "a"},  {'_', "_", "_"}, {0x82, "\xE9", "e"},  // é
      {0x81, "\xFC", "u"},                                                               // ü
      {0x9C, "\xA3", "dec:}"},                                                           // £
      {0xE1, "\xDF", "B"},                                                               // ß
      {0xFF, "\xA0", " "},                         // no-break space
      {0xF8, "\xB0", "dec:f"},                     // °
      {0xB3, "dec:x", "dec:x"},                    // │
      {0xBA, "dec:x", "dec:x"},                    // ║
      {0xC9, "dec:l", "dec:l"},                    // ╔
      {0xCD, "dec:q", "dec:q"},                    // ═
      {0xBC, "dec:j", "dec:j"},                    // ╝
      {0xCE, "dec:n", "dec:n"},                    // ╬
      {0xB0, "dec:a", "dec:a"},                    // ░
      {0xB2, "dec:a", "dec:a"},                    // ▓
      {0xDB, "#", "#"},                            // █
      {0xFE, "#", "#"},                            // ■
      {0x1A, ">", ">"},                            // →
      {0x00, " ", " "},         {0x7F, "^", "^"},  // ⌂
      {0xE4, "S", "S"},                            // Σ
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(latin1[c.Byte]), c.Latin1) << int(c.Byte);
    EXPECT_EQ(Shown(ascii[c.Byte]), c.Ascii) << int(c.Byte);
  }
  // Holds for all 256 bytes, not just the table above. The length is asserted first because the
  // next check reads the first byte.
  for (int byte = 0; byte < 256; ++byte) {
    for (const TGlyphEncoding* encoding : {&latin1, &ascii}) {
      const TGlyph& glyph = (*encoding)[static_cast<unsigned char>(byte)];
      ASSERT_EQ(glyph.Length, 1) << byte;
      EXPECT_FALSE(IsControl(static_cast<unsigned char>(glyph.Bytes[0]))) << byte;
    }
    EXPECT_LT(static_cast<unsigned char>(ascii[static_cast<unsigned char>(byte)].Bytes[0]), 0x80)
        << byte;
  }
}

TEST(GlyphEncoding, ASetsControlBytesAreNeverUsed) {
  // A set whose line drawing lies in 0x80-0x9F (as KOI8-R's does), with a
  // C0 byte and DEL offered for other glyphs.
  TCodesetBytes codeset;
  // -1 marks a character the set has no byte for.
  codeset.fill(-1);
  codeset[0xC4] = 0x80;
  codeset[0x01] = 0x01;
  codeset[0x7F] = 0x7F;
  // 0xA0 lies just past the C1 range, so unlike the three bytes above it is kept.
  codeset[0x82] = 0xA0;
  TGlyphEncoding encoding = TGlyphEncoding::ForCodeset(codeset);
  EXPECT_EQ(Shown(encoding[0xC4]), "dec:q");
  EXPECT_EQ(Shown(encoding[0x01]), "o");
  EXPECT_EQ(Shown(encoding[0x7F]), "^");
  EXPECT_EQ(Shown(encoding[0x82]), "\xA0");
}

TEST(GlyphEncoding, ProbeTakesOnlyOneByteExactConversions) {
  TCodesetBytes utf8 = ProbeCodeset("UTF-8");
  EXPECT_EQ(utf8['A'], 'A');
  EXPECT_EQ(utf8[0x82], -1);  // two bytes
  TCodesetBytes unknown = ProbeCodeset("NO-SUCH-CHARSET");
  // An unknown name gives a table with no bytes at all, not an error.
  for (int byte : unknown) EXPECT_EQ(byte, -1);
}

// Line drawing through G1, designated once, and shifted out only around
// it: every other glyph goes out shifted in, whatever its bytes.
TEST(GlyphEncoding, LineDrawingIsShiftedOutThroughG1AndAllElseShiftedIn) {
  TGlyph text = {{'0'}, 1, false};
  TGlyph line = {{'q'}, 1, true};
  using enum TCharSets::TShift;
  // The flag in TCharSets tells whether G1 already holds line drawing. From {In, false} a line
  // glyph needs both the designation "\x1b)0" and the shift out "\x0e"; from {In, true} the shift
  // alone is enough. With the shift unknown, even plain text must send "\x0f", as the terminal may
  // be shifted out.
  struct {
    TCharSets From;
    const TGlyph& Glyph;
    const char* Bytes;
    TCharSets To;
  } cases[] = {
      {{Unknown, false}, text, "\x0f", {In, false}},
      {{Unknown, false}, line, "\x1b)0\x0e", {Out, true}},
      {{Unknown, true}, line, "\x0e", {Out, true}},
      {{In, false}, text, "", {In, false}},
      {{In, false}, line, "\x1b)0\x0e", {Out, true}},
      {{In, true}, line, "\x0e", {Out, true}},
      {{Out, true}, line, "", {Out, true}},
      {{Out, true}, text, "\x0f", {In, true}},
  };
  for (const auto& c : cases) {
    // SelectCharSet updates the state it is given, so it works on a copy of the constant case.
    TCharSets sets = c.From;
    EXPECT_EQ(SelectCharSet(c.Glyph, sets), c.Bytes) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(sets, c.To) << testing::PrintToString(c.Bytes);
  }
  // Only a state known to be shifted out sends anything; Unknown stays Unknown.
  for (TCharSets::TShift shift : {Unknown, In, Out}) {
    TCharSets sets{shift, true};
    EXPECT_EQ(LeaveGraphics(sets), shift == Out ? "\x0f" : "") << int(shift);
    EXPECT_EQ(sets.Shift, shift == Out ? In : shift) << int(shift);
  }
}

TEST(TerminalKind, NamesOfCodesetsAndTerminals) {
  EXPECT_TRUE(IsUtf8Codeset("UTF-8"));
  EXPECT_TRUE(IsUtf8Codeset("utf8"));
  EXPECT_FALSE(IsUtf8Codeset("ISO-8859-1"));
  EXPECT_FALSE(IsUtf8Codeset("ANSI_X3.4-1968"));
  EXPECT_TRUE(IsDumbTerminal("dumb"));
  EXPECT_FALSE(IsDumbTerminal("xterm"));
  // A missing or empty terminal name does not count as dumb.
  EXPECT_FALSE(IsDumbTerminal(nullptr));
  EXPECT_FALSE(IsDumbTerminal(""));
}

}  // namespace
