/*
 * Sends console text to a log file in a temporary directory and compares the file byte for byte
 * with the expected escape sequences and glyphs. Output, terminal kind and colours belong to no
 * object and outlast a test, so each test sets the colours it needs and detaches the output with
 * -1 before reading the file.
 */
#include "terminal/console_output.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ends/console.h"
#include "temp_dir.h"

namespace {

TEST(Console, WritesGlyphsInTheColoursSetLastAndEndsLinesWithCrLf) {
  TTempDir directory;
  ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
  Console::TextMode();
  Console::SetTextColor(12);
  Console::SetTextBackground(0);
  // ESC and BEL are drawn as their code page 437 glyphs, so text cannot command the terminal.
  Console::Write("Hi\x1b[2J\x07");
  Console::SetTextBackground(1);
  // Background 1 is the high nibble and text colour 12 the low one.
  EXPECT_EQ(Console::TextAttr(), 0x1C);
  Console::WriteLine({"a", "", "b"});
  ConsoleOutput::SetOutput(-1);
  Console::Write("not written");
  EXPECT_EQ(ReadFile("console.log"),
            "\x1b[0m\x1b[?7h\x1b[?25h\x1b[2J\x1b[H"
            "\x1b[?7h\x1b[0;91;40mHi\u2190[2J\u2022"
            "\x1b[?7h\x1b[0;91;44mab\r\n");
}

TEST(Console, LongTextGoesOutWhole) {
  TTempDir directory;
  ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
  Console::SetTextColor(7);
  Console::SetTextBackground(0);
  Console::Write(std::string(1000, '\xB3'));
  ConsoleOutput::SetOutput(-1);
  std::string expected = "\x1b[?7h\x1b[0;37;40m";
  for (int i = 0; i < 1000; ++i) expected += "\u2502";
  EXPECT_EQ(ReadFile("console.log"), expected);
}

TEST(Console, OtherCharacterSetsShiftOutLineDrawingThroughG1AndTrueColourIsExact) {
  TTempDir directory;
  TTerminalKind kind;
  kind.Glyphs = TGlyphEncoding::ForCodeset(ProbeCodeset("ISO-8859-1"));
  kind.Colours = TColourMode::TrueColour;
  ConsoleOutput::SetKind(kind);
  ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
  Console::SetTextColor(12);
  Console::SetTextBackground(0);
  Console::Write("\xC9\xCD ok \x82\xB3");
  // The colours are sent again, but no shift, since the first write ended shifted in.
  Console::Write("GAMES");
  ConsoleOutput::SetOutput(-1);
  // Without this, later tests would inherit Latin-1 and true colour.
  ConsoleOutput::SetKind(TTerminalKind{});
  EXPECT_EQ(ReadFile("console.log"),
            "\x1b[?7h\x1b[0;38;2;255;85;85;48;2;0;0;0m\x1b)0\x0elq\x0f ok \xE9\x0ex\x0f"
            "\x1b[?7h\x1b[0;38;2;255;85;85;48;2;0;0;0mGAMES");
}

}  // namespace
