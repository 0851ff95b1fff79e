// The picture on terminals other than a UTF-8 one with sixteen colours: the
// ASCII and ISO-8859-1 character sets, 24-bit colour, a dumb terminal, and
// changes of size.
#include <cstdlib>
#include <string>

#include "launcher_run.h"

namespace {

constexpr char32_t Corner = U'\u250C';   // DEC 'l'
constexpr char32_t Line = U'\u2500';     // DEC 'q'
constexpr char32_t Upright = U'\u2502';  // DEC 'x'
constexpr char32_t DoubleCorner = U'\u2554';

// The bytes a terminal in a one-byte character set takes as controls, but
// for those the program sends as controls: escape, carriage return, line
// feed and the shifts between the character sets (SI, SO).
std::string ControlBytes(const std::string& output) {
  std::string found;
  for (unsigned char byte : output)
    if ((byte < 0x20 && byte != 0x1B && byte != '\r' && byte != '\n' && byte != 0x0E &&
         byte != 0x0F) ||
        byte == 0x7F || (byte >= 0x80 && byte < 0xA0))
      found += std::to_string(byte) + " ";
  return found;
}

class TPicture : public TLauncherRun {
 protected:
  // A Latin-1 locale of the tests' own, used through LOCPATH: no root needed.
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/launcher-locales-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    LocaleDir = pattern;
    std::string command =
        "localedef -i en_US -f ISO-8859-1 " + LocaleDir + "/en_US.ISO-8859-1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "localedef (package locales) is needed";
  }
  static void TearDownTestSuite() {
    std::string command = "rm -rf " + LocaleDir;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  void SetUp() override {
    WriteFile("config.ini", SettingsText(RECORDER_PATH, ""));
    // Byte 0x82 is é in code page 437.
    WriteFile("games.cat",
              CatalogueLine("CAF\x82", "Caf\x82 Racer") + CatalogueLine("TWO", "Second"));
  }

  void StartWith(std::vector<std::string> env, bool latin1 = false, int cols = 80, int rows = 25) {
    TPtyOptions options;
    options.Env = std::move(env);
    options.Latin1 = latin1;
    options.Cols = cols;
    options.Rows = rows;
    TLauncherRun::StartWith(std::move(options));
  }
  // Ends the key wait and waits for the games window on an 80x25 screen.
  void BrowseWith(std::vector<std::string> env, bool latin1 = false) {
    StartWith(std::move(env), latin1);
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
    Pty->Send("x");
    ASSERT_TRUE(Pty->WaitForText(" GAMES ", 1)) << Pty->ScreenText();
    // The window's last cell comes last in its frame: past the desktop's shade.
    ASSERT_TRUE(Pty->WaitUntil([&] {
      char32_t last = Pty->Cell(79, 23).Char;
      return last != U'\u2591' && last != U'\u2592';
    })) << Pty->ScreenText();
  }
  // The whole games window stands where it belongs, with the frame passive
  // or active as drawn in `corner`.
  void ExpectWindow(char32_t corner) {
    EXPECT_EQ(Pty->Cell(0, 1).Char, corner) << Pty->ScreenText();
    EXPECT_NE(Pty->RowText(1).find(" GAMES "), std::string::npos) << Pty->ScreenText();
    EXPECT_NE(Pty->RowText(2).find("Caf"), std::string::npos) << Pty->ScreenText();
  }

  // The characters of `count` cells of row y from x.
  std::u32string Text(int x, int y, int count) const {
    std::u32string text;
    for (int i = 0; i < count; ++i) text += Pty->Cell(x + i, y).Char;
    return text;
  }

  static std::string LocaleDir;
};

std::string TPicture::LocaleDir;

TEST_F(TPicture, OneByteCharacterSetsGetLineDrawingTheirOwnLettersAndNoControlBytes) {
  struct TCase {
    std::vector<std::string> Env;
    char32_t Accented;       // what byte 0x82 shows
    std::string AccentByte;  // how it went out
  } cases[] = {
      {{"LC_ALL=C"}, U'e', "e"},
      {{"LOCPATH=" + LocaleDir, "LC_ALL=en_US.ISO-8859-1"}, U'\u00E9', "\xE9"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Env.back());
    ASSERT_NO_FATAL_FAILURE(BrowseWith(c.Env, true));
    // The double lines of the active frame come out as DEC single lines.
    EXPECT_EQ(Pty->Cell(0, 1).Char, Corner) << Pty->ScreenText();
    EXPECT_EQ(Pty->Cell(1, 1).Char, Line);
    EXPECT_EQ(Pty->Cell(0, 2).Char, Upright);
    EXPECT_EQ(Pty->Cell(79, 23).Char, U'\u2518');
    EXPECT_EQ(Text(36, 1, 7), U" GAMES ");
    EXPECT_EQ(Text(0, 24, 10), U" F10 Exit ");
    EXPECT_EQ(Pty->Cell(5, 2).Char, c.Accented);
    EXPECT_NE(Pty->Output().find("af" + c.AccentByte + " Racer"), std::string::npos);

    // The launch echo is console text: the same glyphs.
    std::size_t before = Pty->Output().size();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
    EXPECT_NE(Pty->Output().find(" CAF" + c.AccentByte, before), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ExitWithF10());

    EXPECT_EQ(ControlBytes(Pty->Output()), "");
    if (c.AccentByte == "e") {
      for (unsigned char byte : Pty->Output()) ASSERT_LT(byte, 0x80);
    }
    // The shell after the end reads text, not line drawing.
    EXPECT_GT(Pty->Output().rfind('\x0f'), Pty->Output().rfind('\x0e'));
    EXPECT_GT(Pty->Output().rfind("\x1b)B"), Pty->Output().rfind("\x1b)0"));
  }
}

// Input reads in the locale's character set: there Alt+G comes as ESC g or
// as the single byte 0xE7, and both open the Games menu.
TEST_F(TPicture, OneByteLocalesTakeAltGInBothForms) {
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{"LC_ALL=C"},
        std::vector<std::string>{"LOCPATH=" + LocaleDir, "LC_ALL=en_US.ISO-8859-1"}}) {
    SCOPED_TRACE(env.back());
    ASSERT_NO_FATAL_FAILURE(BrowseWith(env, true));
    for (std::string altG : {"\xE7", "\x1bg"}) {
      Pty->Send(altG);
      ASSERT_TRUE(Pty->WaitForText("Game Launcher 1.0", 2)) << Pty->ScreenText();
      Pty->Send("\x1b");
      ASSERT_TRUE(Pty->WaitUntil([&] {
        return Pty->RowText(2).find("Game Launcher") == std::string::npos;
      })) << Pty->ScreenText();
    }
    ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  }
}

TEST_F(TPicture, StartUpReportInALatin1Locale) {
  WriteFile("config.ini", SettingsText(RECORDER_PATH, "", "caf\x82.cat"));
  StartWith({"LOCPATH=" + LocaleDir, "LC_ALL=en_US.ISO-8859-1"}, true);
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_NE(Pty->Output().find("caf\xE9.cat"), std::string::npos);
  EXPECT_NE(Pty->ScreenText().find("File caf\u00E9.cat Not found!"), std::string::npos);
  EXPECT_EQ(ControlBytes(Pty->Output()), "");
}

// Where the launcher's output writes a glyph in one of the dark eight
// foregrounds that a terminal showing 90-97 by setting bold would draw
// bright (as the Linux console does: 30-37 leave bold, only 0 and 22 clear
// it): the offset of each such glyph byte.
std::string DarkGlyphsShownBright(const std::string& output) {
  std::string found;
  bool bold = false;
  bool dark = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(output[i]);
    if (byte == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7E)) ++end;
      if (end < output.size() && output[end] == 'm') {
        std::string params = output.substr(i + 2, end - i - 2) + ";";
        for (std::size_t at = 0, next; (next = params.find(';', at)) != std::string::npos;
             at = next + 1) {
          int value = std::atoi(params.substr(at, next - at).c_str());
          if (value == 0 || value == 22) bold = false;
          if (value == 1) bold = true;
          if (value >= 30 && value <= 37) dark = true;
          if (value >= 90 && value <= 97) bold = true, dark = false;
        }
      }
      i = end;
    } else if (byte == 0x1B) {
      i += i + 1 < output.size() && (output[i + 1] == '(' || output[i + 1] == ')') ? 2 : 1;
    } else if (byte > 0x20 && (byte < 0x80 || byte >= 0xC0) && bold && dark) {
      found += std::to_string(i) + " ";
    }
  }
  return found;
}

TEST_F(TPicture, DarkColoursStayDarkWhereBrightOnesAreShownBold) {
  ASSERT_NO_FATAL_FAILURE(BrowseWith({}));
  // The focus moves (white on green, then black on cyan again), the menu
  // opens and closes, a launch echoes in brown below the picture.
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
  Pty->Send("\x1bg");
  ASSERT_TRUE(Pty->WaitForText("Game Launcher 1.0", 2)) << Pty->ScreenText();
  Pty->Send("\x1b");
  ASSERT_TRUE(Pty->WaitUntil([&] {
    return Pty->RowText(2).find("Game Launcher") == std::string::npos;
  })) << Pty->ScreenText();
  std::size_t before = Pty->Output().size();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  EXPECT_EQ(DarkGlyphsShownBright(Pty->Output()), "");
}

TEST_F(TPicture, TrueColourGivesEveryCellItsExactVgaColour) {
  ASSERT_NO_FATAL_FAILURE(BrowseWith({"COLORTERM=truecolor"}));
  Pty->Resize(100, 30);  // the desktop and the window's shadow come into view
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 29)) << Pty->ScreenText();
  struct TCase {
    int X, Y;
    int Fg, Bg;
  } cases[] = {
      {5, 0, 0x000000, 0xAAAAAA},   // menu bar
      {2, 0, 0xAA0000, 0xAAAAAA},   // its shortcut
      {0, 1, 0xFFFFFF, 0xAAAAAA},   // active frame
      {3, 1, 0x55FF55, 0xAAAAAA},   // close icon
      {2, 2, 0xFFFFFF, 0x00AA00},   // focused title
      {2, 3, 0x000000, 0x00AAAA},   // other title
      {40, 2, 0x0000AA, 0x00AAAA},  // divider
      {80, 5, 0x555555, 0x000000},  // shadow
      {90, 5, 0x0000AA, 0xAAAAAA},  // desktop
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Pty->Cell(c.X, c.Y).FgRgb, c.Fg) << c.X << "," << c.Y;
    EXPECT_EQ(Pty->Cell(c.X, c.Y).BgRgb, c.Bg) << c.X << "," << c.Y;
  }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_TRUE(Pty->Cell(x, y).FgRgb >= 0 && Pty->Cell(x, y).BgRgb >= 0) << x << "," << y;
  // The launch echo in brown on black.
  Pty->Send(KeyEnter);
  ASSERT_TRUE(Pty->WaitForText("CAF")) << Pty->ScreenText();
  EXPECT_NE(Pty->Output().find("\x1b[0;38;2;170;85;0;48;2;0;0;0m"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

TEST_F(TPicture, DumbTerminalIsRefusedWithoutAByteOfScreenOutput) {
  StartWith({"TERM=dumb"});
  ASSERT_TRUE(Pty->WaitForExit());
  EXPECT_EQ(Pty->ExitStatus(), 1);
  EXPECT_EQ(Pty->Output(),
            "game-launcher: this terminal (TERM=dumb) cannot show a full-screen program\r\n");
  EXPECT_TRUE(Pty->Modes().c_lflag & ICANON);
}

TEST_F(TPicture, BarsFollowTheEdgesAndTheWindowKeepsItsPlaceAsTheSizeChanges) {
  ASSERT_NO_FATAL_FAILURE(BrowseWith({}));
  struct {
    int Cols, Rows;
  } sizes[] = {{100, 30}, {60, 15}, {80, 25}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.Cols) + "x" + std::to_string(size.Rows));
    Pty->Resize(size.Cols, size.Rows);
    int bottom = size.Rows - 1;
    ASSERT_TRUE(Pty->WaitUntil([&] {
      return Pty->RowText(bottom).find(" F10 Exit ") == 0 && Pty->Cell(0, 1).Char == DoubleCorner;
    })) << Pty->ScreenText();
    EXPECT_EQ(Pty->RowText(0).find("  Games "), 0u);
    EXPECT_EQ(Pty->Cell(size.Cols - 1, 0).Bg, 7) << "the menu bar spans the row";
    EXPECT_EQ(Pty->Cell(size.Cols - 1, bottom).Bg, 7) << "so does the status line";
    if (size.Cols > 82) {
      EXPECT_EQ(Pty->Cell(90, 10).Char, U'\u2591') << "the desktop fills the rest";
    }
    if (size.Rows > 25) {
      EXPECT_EQ(Pty->Cell(40, 26).Char, U'\u2591');
    }
    ExpectWindow(DoubleCorner);
  }
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

TEST_F(TPicture, GrowingFromATinyStartGivesTheFullPicture) {
  struct {
    int Cols, Rows;
    bool BrowseFirst;
  } starts[] = {{1, 1, false}, {10, 3, true}};
  for (const auto& start : starts) {
    SCOPED_TRACE(std::to_string(start.Cols) + "x" + std::to_string(start.Rows));
    StartWith({}, false, start.Cols, start.Rows);
    // The first frame: the launcher has taken the tiny size.
    ASSERT_TRUE(WaitForOutput("\x1b[0;", 0)) << Pty->ScreenText();
    if (start.BrowseFirst) {
      Pty->Send("x");
      ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(0, 1).Char == DoubleCorner; }))
          << Pty->ScreenText();
    }
    Pty->Resize(80, 25);
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
    EXPECT_EQ(Pty->RowText(0).find("  Games "), 0u);
    if (!start.BrowseFirst) {
      EXPECT_EQ(Pty->Cell(40, 12).Char, U'\u2591') << Pty->ScreenText();
      Pty->Send("x");
    }
    // The window's last cell comes last in its frame.
    ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(79, 23).Char == U'\u255D'; }))
        << Pty->ScreenText();
    ExpectWindow(DoubleCorner);
    ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  }
}

}  // namespace
