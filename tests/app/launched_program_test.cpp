/*
 * Checks how a configured program and its argument line are resolved to the program that finally
 * runs. RunnerOf sorts the program by file name, CommandWords splits the line, and LaunchedProgram
 * combines both with the caller's PATH into a name and a search path. ProgramFound takes such a
 * pair, and is tried here against real files. The first three tests work on strings alone; the
 * last needs a temporary directory.
 */
#include "app/launched_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "temp_dir.h"

namespace {

TEST(TLaunchedProgram, RunnersByFileName) {
  EXPECT_EQ(RunnerOf("/usr/bin/env"), TProgramRunner::Env);
  EXPECT_EQ(RunnerOf("env"), TProgramRunner::Env);
  EXPECT_EQ(RunnerOf("/bin/sh"), TProgramRunner::Shell);
  EXPECT_EQ(RunnerOf("/usr/bin/bash"), TProgramRunner::Shell);
  // The whole file name has to match: "env-wrapper" begins with "env" but is no runner.
  EXPECT_EQ(RunnerOf("/usr/games/env-wrapper"), TProgramRunner::None);
  EXPECT_EQ(RunnerOf("/usr/bin/dosbox"), TProgramRunner::None);
}

TEST(TLaunchedProgram, CommandWordsAsTheProgramGetsThem) {
  // Leading, trailing and repeated blanks, tabs included, yield no empty words.
  EXPECT_EQ(CommandWords("  -c\t/usr/games/x  y "),
            (std::vector<std::string_view>{"-c", "/usr/games/x", "y"}));
  // Only the first 126 bytes reach the program.
  std::string line = std::string(125, 'a') + " bc";
  // The 125 letters and the blank fill the 126 bytes, so "bc" is cut off entirely and leaves no
  // second word.
  EXPECT_EQ(CommandWords(line),
            (std::vector<std::string_view>{std::string_view(line).substr(0, 125)}));
}

// "-" for no program; else name, then the PATH it is looked up in.
TEST(TLaunchedProgram, TheProgramARunnerWouldRun) {
  struct {
    TProgramRunner Runner;
    const char* CommandLine;
    const char* Name;
    // "/own" is the PATH passed in by the loop below, and "{default}" stands for DefaultPath(). In
    // "-i TERM=xterm tetris -x", -i drops the inherited PATH, the assignment is skipped, "tetris"
    // is the name and -x is left to it.
    const char* Path;
  } cases[] = {
      {TProgramRunner::Env, " /usr/games/tetris", "/usr/games/tetris", "/own"},
      {TProgramRunner::Env, "-i TERM=xterm tetris -x", "tetris", "{default}"},
      {TProgramRunner::Env, "PATH=/opt/games -- tetris", "tetris", "/opt/games"},
      {TProgramRunner::Env, "--ignore-environment tetris", "tetris", "{default}"},
      {TProgramRunner::Env, "--ignore-e tetris", "tetris", "{default}"},
      {TProgramRunner::Env, "--ignore- tetris", "-", ""},  // also --ignore-signal's
      {TProgramRunner::Env, "-u PATH tetris", "tetris", "{default}"},
      {TProgramRunner::Env, "-u HOME tetris", "tetris", "/own"},
      {TProgramRunner::Env, "-S tetris", "-", ""},  // an option not known here
      {TProgramRunner::Env, "A=1 B=2", "-", ""},    // env only prints
      {TProgramRunner::Shell, "-c /usr/games/tetris", "/usr/games/tetris", "/own"},
      {TProgramRunner::Shell, "-ec tetris;echo", "tetris", "/own"},
      {TProgramRunner::Shell, "-o errexit -c tetris", "tetris", "/own"},
      {TProgramRunner::Shell, "--norc -c tetris", "tetris", "/own"},
      {TProgramRunner::Shell, "/usr/games/script.sh", "-", ""},  // a script, no -c
      {TProgramRunner::Shell, "-c exec", "-", ""},
      {TProgramRunner::Shell, "-c $GAME", "-", ""},
      {TProgramRunner::Shell, "-c 'tetris'", "-", ""},
      {TProgramRunner::Shell, "-c X=1;tetris", "-", ""},
      {TProgramRunner::None, "/usr/games/tetris", "-", ""},
  };
  for (const auto& c : cases) {
    auto launched = LaunchedProgram(c.Runner, CommandWords(c.CommandLine), "/own");
    SCOPED_TRACE(c.CommandLine);
    if (std::string(c.Name) == "-") {
      EXPECT_FALSE(launched.has_value());
      continue;
    }
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(launched.has_value());
    EXPECT_EQ(launched->Name, c.Name);
    EXPECT_EQ(launched->Path, std::string(c.Path) == "{default}" ? DefaultPath() : c.Path);
  }
}

TEST(TLaunchedProgram, FoundAsExecvpFindsIt) {
  TTempDir dir;
  ASSERT_EQ(::mkdir("bin", 0755), 0);
  ASSERT_EQ(::mkdir("bin/sub", 0755), 0);
  WriteFile("bin/game", "#!/bin/sh\n");
  WriteFile("bin/text", "");
  WriteFile("here", "#!/bin/sh\n");
  // bin/text gets no execute bit, so its lookup fails on the mode alone. bin/sub has one from
  // mkdir, so testing for that bit alone would accept the directory.
  ASSERT_EQ(::chmod("bin/game", 0755), 0);
  ASSERT_EQ(::chmod("here", 0755), 0);
  EXPECT_TRUE(ProgramFound("game", "/nowhere:bin"));
  EXPECT_FALSE(ProgramFound("game", "/nowhere"));
  EXPECT_FALSE(ProgramFound("text", "bin"));  // not executable
  EXPECT_FALSE(ProgramFound("sub", "bin"));   // a directory
  EXPECT_TRUE(ProgramFound("bin/game", ""));  // a slash: no PATH search
  EXPECT_FALSE(ProgramFound("game", "bin/sub"));
  // "/nowhere:" splits into "/nowhere" and an empty entry; the next check drops the colon and the
  // file is no longer found.
  EXPECT_TRUE(ProgramFound("here", "/nowhere:"));  // the empty entry: here
  EXPECT_FALSE(ProgramFound("here", "/nowhere"));
}

}  // namespace
