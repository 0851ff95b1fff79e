// The launcher on a virtual console of the machine, read back from the
// kernel's copy of the screen: the glyphs the console really shows and the
// attribute byte of every cell, in a UTF-8 and in the C locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "launcher_run.h"
#include "virtual_console.h"

namespace {

constexpr int BarNormal = 0x70, BarShortcut = 0x74, Desktop = 0x71;
constexpr int FrameActive = 0x7F, FrameIcons = 0x7A;
constexpr int ListNormal = 0x30, ListFocused = 0x2F, ListDivider = 0x31;

// The first title of the right column stands right after the divider's
// line-drawing glyph, and holds the bytes a console remaps when G0 is left
// on the DEC set.
const std::string RightTitle = "Title 21 +,-.0/2001";

struct TLocaleCase {
  const char* Locale;
  char32_t Corner, Horizontal, Side, BottomRight, CloseIcon, Pattern;
};

// UTF-8 shows code page 437 itself; the C locale the DEC line-drawing set
// (single lines, the checkerboard) and ASCII for the rest.
const TLocaleCase Locales[] = {
    {"C.UTF-8", U'\u2554', U'\u2550', U'\u2551', U'\u255D', U'\u25A0', U'\u2591'},
    {"C", U'\u250C', U'\u2500', U'\u2502', U'\u2518', U'#', U'\u2592'},
};

void PrintTo(const TLocaleCase& c, std::ostream* out) {
  *out << c.Locale;
}

class TLinuxConsole : public ::testing::TestWithParam<TLocaleCase> {
 protected:
  void SetUp() override {
    if (!Console.Unavailable().empty()) GTEST_SKIP() << Console.Unavailable();
    std::string catalogue;
    for (int i = 0; i < 30; ++i) {
      std::string number = (i < 10 ? "0" : "") + std::to_string(i);
      catalogue += CatalogueLine("N" + number, i == 21 ? RightTitle : "Title " + number);
    }
    WriteFile("games.cat", catalogue);
    WriteFile("config.ini", SettingsText("/bin/true", ""));
    std::string locale = GetParam().Locale;
    Console.Start({LAUNCHER_PATH}, Dir.Path(), {"LANG=" + locale, "LC_ALL=" + locale});
  }

  std::u32string Text(int x, int y, int count) const {
    std::u32string text;
    for (int i = 0; i < count; ++i) text += Console.Cell(x + i, y).Char;
    return text;
  }
  // Cells of rows [top, bottom] whose attribute differs from `expected`:
  // the first few as "x,y:attr", then how many more.
  std::string WrongAttrs(int top, int bottom, int (*expected)(int x, int y)) const {
    std::string wrong;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < Console.Cols(); ++x)
        if (Console.Cell(x, y).Attr != expected(x, y) && ++count <= 8) {
          char cell[24];
          std::snprintf(cell, sizeof cell, "%d,%d:%02X ", x, y, Console.Cell(x, y).Attr);
          wrong += cell;
        }
    if (count > 8) wrong += "and " + std::to_string(count - 8) + " more";
    return wrong;
  }

  TTempDir Dir;
  TVirtualConsole Console;
};

TEST_P(TLinuxConsole, ShowsTheBarsTheFramesAndEveryListCellInThePcColours) {
  const TLocaleCase& c = GetParam();
  // The waits are for colours, which no slip of the character sets changes;
  // each frame is drawn top to bottom.
  ASSERT_TRUE(Console.WaitUntil([&] { return Console.Cell(15, 24).Attr == BarShortcut; }))
      << Console.ScreenText();
  EXPECT_EQ(Console.Cell(40, 12).Char, c.Pattern) << Console.ScreenText();
  EXPECT_EQ(Console.Cell(40, 12).Attr, Desktop);

  ASSERT_TRUE(Console.Type("x"));
  ASSERT_TRUE(Console.WaitUntil([&] {
    return Console.Cell(3, 1).Attr == FrameIcons && Console.Cell(79, 23).Attr == FrameActive;
  })) << Console.ScreenText();

  // The bars: text, and the shortcut letters in their colour.
  EXPECT_EQ(Text(0, 0, 8), U"  Games ");
  EXPECT_EQ(Text(0, 24, 28), U" F10 Exit  Enter Start game ");
  EXPECT_EQ(WrongAttrs(0, 0, [](int x, int) { return x == 2 ? BarShortcut : BarNormal; }), "")
      << Console.ScreenText();
  EXPECT_EQ(WrongAttrs(24, 24,
                       [](int x, int) {
                         return (x >= 1 && x <= 3) || (x >= 11 && x <= 15) ? BarShortcut
                                                                           : BarNormal;
                       }),
            "")
      << Console.ScreenText();

  // The frame's glyphs and the close icon; digits and punctuation right
  // after a line-drawing glyph stay themselves.
  EXPECT_EQ(Text(0, 1, 6),
            (std::u32string{c.Corner, c.Horizontal, U'[', c.CloseIcon, U']', c.Horizontal}))
      << Console.ScreenText();
  EXPECT_EQ(Text(35, 1, 9), (std::u32string{c.Horizontal} + U" GAMES " + c.Horizontal));
  EXPECT_EQ(Console.Cell(0, 2).Char, c.Side);
  EXPECT_EQ(Console.Cell(79, 12).Char, c.Side);
  EXPECT_EQ(Console.Cell(79, 23).Char, c.BottomRight);
  EXPECT_EQ(Console.Cell(40, 2).Char, U'\u2502');
  EXPECT_EQ(Text(0, 2, 62), std::u32string{c.Side} + U" Title 00" + std::u32string(30, U' ') +
                                U"\u2502 Title 21 +,-.0/2001 ");
  EXPECT_EQ(Text(0, 22, 10), std::u32string{c.Side} + U" Title 20");
  EXPECT_EQ(WrongAttrs(1, 1, [](int x, int) { return x == 3 ? FrameIcons : FrameActive; }), "");

  // Every cell of the list: the focused first entry, the blue divider, and
  // black on cyan elsewhere, never dark grey or light blue.
  EXPECT_EQ(WrongAttrs(2, 22,
                       [](int x, int y) {
                         if (x == 0 || x == 79) return FrameActive;
                         if (x == 40) return ListDivider;
                         return y == 2 && x < 40 ? ListFocused : ListNormal;
                       }),
            "")
      << Console.ScreenText();

  ASSERT_TRUE(Console.Type(KeyF10));
  ASSERT_TRUE(Console.WaitForExit()) << Console.ScreenText();
  EXPECT_EQ(Console.ExitStatus(), 0);
}

// The console's (hidden) cursor follows the focused title and the
// drop-down's entry: console screen readers and braille displays read there.
TEST_P(TLinuxConsole, TheHiddenCursorSitsOnTheFocusedEntry) {
  ASSERT_TRUE(Console.WaitUntil([&] { return Console.Cell(15, 24).Attr == BarShortcut; }))
      << Console.ScreenText();
  ASSERT_TRUE(Console.Type("x"));
  struct {
    std::string_view Keys;
    int X, Y;
  } moves[] = {{"", 1, 2}, {KeyDown, 1, 3}, {"\x1b[C", 41, 3}, {"\x1bg", 1, 2}, {"\x1b", 41, 3}};
  for (const auto& move : moves) {
    ASSERT_TRUE(Console.Type(move.Keys));
    EXPECT_TRUE(Console.WaitUntil([&] {
      return Console.CursorX() == move.X && Console.CursorY() == move.Y;
    })) << move.X
        << "," << move.Y << " but " << Console.CursorX() << "," << Console.CursorY();
  }
  ASSERT_TRUE(Console.Type(KeyF10));
  ASSERT_TRUE(Console.WaitForExit()) << Console.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Locales, TLinuxConsole, ::testing::ValuesIn(Locales),
                         [](const ::testing::TestParamInfo<TLocaleCase>& info) {
                           std::string name = info.param.Locale;
                           return name == "C" ? std::string("C") : std::string("CUtf8");
                         });

}  // namespace
