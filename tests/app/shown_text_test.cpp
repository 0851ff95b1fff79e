#include "app/shown_text.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(TShownText, QuotedEscapesWhatCouldActOnATerminal) {
  struct {
    std::string Value, Shown;
  } cases[] = {
      {"plain words", "\"plain words\""},
      {"x\x1b]0;PWNED\x07\x1b[2J", "\"x\\x1B]0;PWNED\\x07\\x1B[2J\""},
      {"del\x7f", "\"del\\x7F\""},
      // UTF-8 letters stay; C1 controls, lone or encoded, do not.
      {"Jos\xc3\xa9 \xe2\x82\xac", "\"Jos\xc3\xa9 \xe2\x82\xac\""},
      {"csi\x9b"
       "2J",
       "\"csi\\x9B2J\""},
      {"csi\xc2\x9b"
       "2J",
       "\"csi\\xC2\\x9B2J\""},
      // Bytes of no UTF-8 character: a lone lead, an overlong form, a
      // surrogate, a sequence cut at the end.
      {"\xc3(", "\"\\xC3(\""},
      {"\xc0\xaf", "\"\\xC0\\xAF\""},
      {"\xed\xa0\x80", "\"\\xED\\xA0\\x80\""},
      {"end\xe2\x82", "\"end\\xE2\\x82\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.Value), c.Shown) << c.Shown;
}

TEST(TShownText, ShellWordsAreSafeToShow) {
  struct {
    std::string Name, Word;
  } cases[] = {
      {"./game", "./game"},
      {"/usr/games/my game", "'/usr/games/my game'"},
      {"it's", "'it'\\''s'"},
      {"-rf", "./-rf"},
      {"x\x1b]0;PWNED\x07", "$'x\\x1B]0;PWNED\\x07'"},
      {"a'b\\\x01", "$'a\\'b\\\\\\x01'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellWord(c.Name), c.Word) << c.Word;
}

// Pasted into bash, each word gives back the name itself.
TEST(TShownText, ShellWordsPasteAsTheName) {
  const std::string names[] = {"my game; rm -rf ~", "it's $HOME", "x\x1b]0;PWNED\x07\x1b[2J",
                               "tab\there'\\", "\xc3\xa9t\xc3\xa9 `date`"};
  for (const std::string& name : names) {
    // The word goes through sh's double quotes too: escape what they take.
    std::string inner = "printf %s " + ShellWord(name);
    std::string quoted;
    for (char byte : inner) {
      if (byte == '"' || byte == '\\' || byte == '$' || byte == '`') quoted += '\\';
      quoted += byte;
    }
    std::string command = "bash -c \"" + quoted + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, count);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0);
    EXPECT_EQ(out, name) << ShellWord(name);
  }
}

}  // namespace
