// The bash completion as bash runs it: the words typed so far in COMP_WORDS,
// the one being completed in COMP_CWORD, the answers in COMPREPLY.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The completions for `words` (after "game-launcher"), completing the last
// one, one a line.
std::string Complete(const std::string& words, int current) {
  std::string command = "bash -c 'source " PACKAGING_DIR
                        "/game-launcher.bash-completion && COMP_WORDS=(game-launcher " +
                        words + ") && COMP_CWORD=" + std::to_string(current) +
                        " && _game_launcher && printf \"%s\\n\" \"${COMPREPLY[@]}\"'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  return out;
}

TEST(TBashCompletion, CompletesTheThreeOptionsAsTheOnlyArgument) {
  struct {
    std::string Words;
    int Current;
    std::string Completions;
  } cases[] = {
      {"''", 1, "--help\n--version\n--check\n"},
      {"--", 1, "--help\n--version\n--check\n"},
      {"--c", 1, "--check\n"},
      {"--v", 1, "--version\n"},
      {"-x", 1, "\n"},
      // A second word: the launcher would ignore the whole command line.
      {"--check ''", 2, "\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Complete(c.Words, c.Current), c.Completions) << c.Words << " " << c.Current;
}

}  // namespace
