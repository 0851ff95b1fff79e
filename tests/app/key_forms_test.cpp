#include "launcher_session.h"

namespace {

class TKeyForms : public TLauncherSession {
 protected:
  void SetUp() override {
    WriteDefaultConfig();
    WriteNumberedCatalogue(3);
  }
  // Lets the launcher read what was sent so far on its own.
  void Pause() {
    Pty->WaitUntil([] { return false; }, 100);
  }
};

// The forms of the kitty keyboard protocol and of xterm's modifyOtherKeys,
// which a game may leave on, and the eighth-bit Meta form of Alt+G.
TEST_F(TKeyForms, AltGEscAndEnterInEveryFormActAsThemselves) {
  struct TCase {
    std::string AltG;
    std::string Esc;
  } cases[] = {
      {"\x1b[103;3u", "\x1b[27u"},          // kitty
      {"\x1b[27;3;103~", "\x1b[27;1;27~"},  // modifyOtherKeys
      {"\xc3\xa7", "\x1b[27u"},             // U+00E7: g with bit 8 set
  };
  ASSERT_NO_FATAL_FAILURE(Browse());
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.AltG));
    Pty->Send(c.AltG);
    ASSERT_TRUE(Pty->WaitUntil([&] { return MenuOpen(); })) << Pty->ScreenText();
    Pty->Send(c.Esc);
    ASSERT_TRUE(Pty->WaitUntil([&] { return MenuClosed(); })) << Pty->ScreenText();
  }
  for (std::string enter : {"\x1b[13u", "\x1b[27;1;13~"}) {
    std::size_t runs = Runs().size();
    Pty->Send(enter);
    ASSERT_TRUE(WaitForRuns(runs + 1)) << Pty->ScreenText();
    EXPECT_EQ(Runs().back(), RunOf("N00"));
  }
  // A release report is no key press.
  Pty->Send("\x1b[13;1:3u\x1b[B");
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 01"; })) << Pty->ScreenText();
  EXPECT_EQ(Runs().size(), 2u);
  ExitWithF10();
}

// Ctrl+J and Ctrl+Enter in its forms are keys of their own, not Enter;
// CR LF in one read (a terminal in newline mode) is one Enter.
TEST_F(TKeyForms, CtrlJAndCtrlEnterStartNoGameAndCrLfIsOneEnter) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  for (std::string key : {"\n", "\x1b[13;5u", "\x1b[27;5;13~", "\x1bO5M", "\x1b[106;5u"}) {
    Pty->Send(key);
    Pause();
  }
  Pty->Send("\x1b[B");  // the keys before it are read, and the list still answers
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 01"; })) << Pty->ScreenText();
  EXPECT_TRUE(Runs().empty());
  Pty->Send("\r\n");
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  Pty->Send("\x1b[B");
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 01"; })) << Pty->ScreenText();
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("N01")});
  ExitWithF10();
}

// Bracketed paste is on while the launcher owns the terminal; pasted text
// is dropped whole, also when it comes in several reads.
TEST_F(TKeyForms, APasteStartsNoGame) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  EXPECT_TRUE(Pty->PrivateMode(2004));
  Pty->Send("\x1b[200~a\rb\r\x1b[201~");
  Pty->Send("\x1b[200~\r\x1b[B");
  Pause();
  Pty->Send("\r\r\x1b[2");
  Pause();
  Pty->Send("01~\x1b[B\r");
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("N01")});
  ExitWithF10();
}

}  // namespace
