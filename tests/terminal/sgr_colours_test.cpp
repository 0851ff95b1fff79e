/*
 * Pins down, byte for byte, the escape sequences that set a PC text attribute, whose low four bits
 * are the foreground and high four the background. Sequences for an attribute on its own name both
 * halves; those for a change from an earlier attribute go through one helper and may leave out a
 * half. Both are tried with sixteen colours and with 24-bit colour, and the choice between these
 * modes from a terminal's setting is tested last.
 */
#include "terminal/sgr_colours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The earlier attribute is an int so that -1, outside 0 to 255, can mean that the pen is unknown:
// the change then starts with a reset and names both halves.
std::string Change(int from, std::uint8_t to, TColourMode mode) {
  // Has no room for a terminating zero when the sequence is the longest, so the string's extent
  // must come from the call's result.
  char out[MaxSgrLength];
  return std::string(out, FormatSgrChange(out, from, to, mode));
}

TEST(Sgr, PcColoursMapToExplicitAnsiCodes) {
  // PC colours have blue in bit 0 and red in bit 2, ANSI the reverse: 0x1E is foreground 14, so 90
  // + 3, on background 1, so 40 + 4.
  struct {
    std::uint8_t Attribute;
    const char* Sgr;
  } cases[] = {{0x07, "\x1b[37;40m"}, {0x0C, "\x1b[91;40m"}, {0x06, "\x1b[33;40m"},
               {0x1E, "\x1b[93;44m"}, {0x71, "\x1b[34;47m"}, {0x2F, "\x1b[97;42m"},
               {0x3E, "\x1b[93;46m"}, {0x08, "\x1b[90;40m"}, {0xF0, "\x1b[30;107m"},
               {0x54, "\x1b[31;45m"}, {0x8B, "\x1b[96;100m"}};
  for (const auto& test : cases)
    EXPECT_EQ(SgrForAttribute(test.Attribute), test.Sgr) << int(test.Attribute);
}

TEST(Sgr, TrueColourSendsTheVgaRgbOfEachColour) {
  const char* rgb[16] = {"0;0;0",     "0;0;170",    "0;170;0",    "0;170;170",
                         "170;0;0",   "170;0;170",  "170;85;0",   "170;170;170",
                         "85;85;85",  "85;85;255",  "85;255;85",  "85;255;255",
                         "255;85;85", "255;85;255", "255;255;85", "255;255;255"};
  for (int colour = 0; colour < 16; ++colour) {
    // Pairs each colour with a different one, so swapped halves would show: colour 1 gives
    // attribute 0xE1.
    auto other = static_cast<std::uint8_t>(15 - colour);
    EXPECT_EQ(
        SgrForAttribute(static_cast<std::uint8_t>(other << 4 | colour), TColourMode::TrueColour),
        std::string("\x1b[38;2;") + rgb[colour] + ";48;2;" + rgb[other] + "m")
        << colour;
  }
  // White on white has three digits in every component, the longest case; the two bytes left over
  // are the "0;" of a reset.
  EXPECT_EQ(SgrForAttribute(0xFF, TColourMode::TrueColour).size(), MaxSgrLength - 2);
  EXPECT_EQ(Change(-1, 0xFF, TColourMode::TrueColour).size(), MaxSgrLength);
}

// A dark foreground after a bright one resets intensity: terminals that
// show 90-97 as bold keep it through 30-37.
TEST(Sgr, AChangeSendsOnlyTheHalfThatChangedAndDimsAfterBright) {
  // From 0x3F to 0x30 "22;30" beats "0;30;46", but once the background changes too, "22;30;46" is
  // one byte longer than the reset.
  struct {
    int From;
    std::uint8_t To;
    TColourMode Mode;
    const char* Sgr;
  } cases[] = {
      {0x30, 0x30, TColourMode::Sixteen, ""},
      {0x30, 0x3E, TColourMode::Sixteen, "\x1b[93m"},
      {0x30, 0x20, TColourMode::Sixteen, "\x1b[42m"},
      {0x30, 0x2F, TColourMode::Sixteen, "\x1b[97;42m"},
      {-1, 0x30, TColourMode::Sixteen, "\x1b[0;30;46m"},
      {0x30, 0x3E, TColourMode::TrueColour, "\x1b[38;2;255;255;85m"},
      {0x30, 0x20, TColourMode::TrueColour, "\x1b[48;2;0;170;0m"},
      {0x30, 0x2F, TColourMode::TrueColour, "\x1b[38;2;255;255;255;48;2;0;170;0m"},
      {-1, 0x71, TColourMode::TrueColour, "\x1b[0;38;2;0;0;170;48;2;170;170;170m"},
      {0x3F, 0x30, TColourMode::Sixteen, "\x1b[22;30m"},
      {0x78, 0x77, TColourMode::Sixteen, "\x1b[22;37m"},
      {0x2F, 0x30, TColourMode::Sixteen, "\x1b[0;30;46m"},  // a reset is shorter
      {0x3F, 0x3E, TColourMode::Sixteen, "\x1b[93m"},
      {0x3F, 0x2F, TColourMode::Sixteen, "\x1b[42m"},
      {0x3F, 0x30, TColourMode::TrueColour, "\x1b[22;38;2;0;0;0m"},
      {0x2F, 0x30, TColourMode::TrueColour, "\x1b[0;38;2;0;0;0;48;2;0;170;170m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Change(c.From, c.To, c.Mode), c.Sgr) << c.From << " " << int(c.To);
}

TEST(Sgr, ColourModeFromColorTerm) {
  EXPECT_EQ(ColourModeFor("truecolor"), TColourMode::TrueColour);
  EXPECT_EQ(ColourModeFor("24bit"), TColourMode::TrueColour);
  EXPECT_EQ(ColourModeFor("256color"), TColourMode::Sixteen);
  EXPECT_EQ(ColourModeFor(""), TColourMode::Sixteen);
  // Null is what getenv returns for an unset variable.
  EXPECT_EQ(ColourModeFor(nullptr), TColourMode::Sixteen);
}

}  // namespace
