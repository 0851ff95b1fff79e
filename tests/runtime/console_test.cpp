/*
 * Text is written through the console into a file, and the exact bytes are compared, escape
 * sequences included. Output, colours and terminal kind are state of the whole process, so each
 * test sets what it needs and detaches the output before reading the file. The first test checks
 * the glyph table that the console text relies on.
 */
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/cp437.h"
#include "runtime/terminal_kind.h"
#include "temp_dir.h"

namespace {

TEST(Cp437, EveryByteIsAPrintableGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    std::uint32_t code = Cp437CodePoint(static_cast<unsigned char>(byte));
    // Leaves out the control codes below 0x20, DEL and 0x80 to 0x9F, which a terminal could obey
    // instead of showing.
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

TEST(Console, WritesGlyphsInTheColoursSetLastAndEndsLinesWithCrLf) {
  TTempDir directory;
  Console::SetOutput(OpenAppendFile("console.log"));
  Console::TextMode();
  Console::SetTextColor(12);
  Console::SetTextBackground(0);
  // Control bytes in the text come out as glyphs, an arrow for 0x1B and a bullet for 0x07, so text
  // cannot clear the screen.
  Console::Write("Hi\x1b[2J\x07");
  Console::SetTextBackground(1);
  // The background sits in the high four bits: 1 * 16 + 12 is 0x1C.
  EXPECT_EQ(Console::TextAttr(), 0x1C);
  Console::WriteLine({"a", "", "b"});
  Console::SetOutput(-1);
  Console::Write("not written");
  EXPECT_EQ(ReadFile("console.log"),
            "\x1b[0m\x1b[?7h\x1b[?25h\x1b[2J\x1b[H"
            "\x1b[?7h\x1b[91;40mHi\u2190[2J\u2022"
            "\x1b[?7h\x1b[91;44mab\r\n");
}

TEST(Console, LongTextGoesOutWhole) {
  TTempDir directory;
  Console::SetOutput(OpenAppendFile("console.log"));
  Console::SetTextColor(7);
  Console::SetTextBackground(0);
  // Each byte becomes three in UTF-8, so 3000 bytes must go out after a single colour prefix.
  Console::Write(std::string(1000, '\xB3'));
  Console::SetOutput(-1);
  std::string expected = "\x1b[?7h\x1b[37;40m";
  for (int i = 0; i < 1000; ++i) expected += "\u2502";
  EXPECT_EQ(ReadFile("console.log"), expected);
}

TEST(Console, OtherCharacterSetsSwitchToLineDrawingAndBackAndTrueColourIsExact) {
  TTempDir directory;
  TTerminalKind kind;
  kind.Glyphs = TGlyphEncoding::ForCodeset(ProbeCodeset("ISO-8859-1"));
  kind.Colours = TColourMode::TrueColour;
  Console::SetKind(kind);
  Console::SetOutput(OpenAppendFile("console.log"));
  Console::SetTextColor(12);
  Console::SetTextBackground(0);
  // The blank after the corner needs no switch, so line drawing ends only before "ok". It is also
  // ended after the last glyph, so the next write starts in the normal set.
  Console::Write("\xC9\xCD ok \x82\xB3");
  Console::Write("GAMES");
  Console::SetOutput(-1);
  Console::SetKind(TTerminalKind{});
  EXPECT_EQ(ReadFile("console.log"),
            "\x1b[?7h\x1b[38;2;255;85;85;48;2;0;0;0m\x1b(0lq \x1b(Bok \xE9\x1b(0x\x1b(B"
            "\x1b[?7h\x1b[38;2;255;85;85;48;2;0;0;0mGAMES");
}

}  // namespace
