/*
 * Runs real programs through RunProgram and judges each run by the traces it leaves. Most tests
 * start the program at RECORDER_PATH, which adds a line with its bracketed argument words to the
 * file that RECORDER_LOG names, and then read that log back. The others run system tools that
 * print to a captured standard output or send signals to the test process. The hand-over,
 * environment and signal settings belong to the whole process, so they carry over from one run to
 * the next until changed.
 */
#include "runtime/children/child_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "runtime/files/text_file.h"
#include "temp_dir.h"

namespace {

class ChildProgram : public testing::Test {
 protected:
  void SetUp() override { setenv("RECORDER_LOG", (Directory.Path() + "/runs.log").c_str(), 1); }
  // The hand-over holds a pointer to a string local to the test; clearing it keeps a later run
  // from calling back with a dead one.
  void TearDown() override { SetChildHandOver({}); }
  static std::string Runs() { return ReadFile("runs.log"); }

  static std::set<std::string> Descriptors() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      names.insert(entry.path().filename().string());
    return names;
  }

  // What a child writes on standard output while it runs.
  static std::string CaptureOutput(const std::function<void()>& run) {
    // The child inherits descriptor 1, so redirecting it here catches the child's output; this
    // duplicate is the way back to the real one.
    int saved = dup(STDOUT_FILENO);
    int capture = OpenAppendFile("stdout.log");
    dup2(capture, STDOUT_FILENO);
    close(capture);
    run();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return ReadFile("stdout.log");
  }

  TTempDir Directory;
};

// Spaces and tabs separate words, and runs of them give no empty words. The cut comes before the
// split: 126 leading spaces use up the whole length, so "lost" never becomes a word.
TEST_F(ChildProgram, CommandLineIsSplitIntoWordsOfItsFirst126Bytes) {
  const std::string recorder = RECORDER_PATH;
  const std::string words126 = std::string(120, 'a') + " bcdefXYZ";  // 'f' is byte 126
  struct {
    std::string CommandLine;
    std::string Record;
  } cases[] = {
      {"", ""},
      {"  one\ttwo  \t three ", "[one][two][three]"},
      {" PUZZLE     ", "[PUZZLE]"},
      {"; touch pwned $(id) | *", "[;][touch][pwned][$(id)][|][*]"},
      {words126, "[" + std::string(120, 'a') + "][bcdef]"},
      {std::string(126, ' ') + "lost", ""},
  };
  for (const auto& test : cases) {
    // Runs add to the log, so it is removed to leave just this case's line; removing a file that
    // is not there is no error.
    std::filesystem::remove("runs.log");
    RunProgram(recorder, test.CommandLine);
    EXPECT_EQ(Runs(), "[" + recorder + "]" + test.Record + "\n") << test.CommandLine;
  }
  // A shell would have run the touch after the semicolon; here it is only a word handed to the
  // recorder.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(ChildProgram, PathIsTheFirst79BytesOfTheProgramUpToANul) {
  // 2 bytes of "./" and 77 of 'r' make exactly 79, so the link is found only if the longer name
  // below is cut there.
  const std::string link = "./" + std::string(77, 'r');
  std::filesystem::create_symlink(RECORDER_PATH, link);
  RunProgram(link + "-beyond-79", "x");
  // The explicit length of 5 keeps the NUL in the string; built from the bare literal it would be
  // empty.
  RunProgram(link + std::string("\0tail", 5), "y");
  EXPECT_EQ(Runs(), "[" + link + "][x]\n[" + link + "][y]\n");
}

TEST_F(ChildProgram, NoSearchOfPathAndAStartFailureChangesNothing) {
  std::filesystem::create_directory("bin");
  std::filesystem::create_symlink(RECORDER_PATH, "bin/recorder");
  // A search of PATH would now find bin/recorder and leave a line in the log, so an empty log
  // shows that none was made.
  setenv("PATH", (Directory.Path() + "/bin").c_str(), 1);
  std::string events;
  SetChildHandOver({[](void* log) { *static_cast<std::string*>(log) += "leave "; },
                    [](void* log) { *static_cast<std::string*>(log) += "reenter "; }, nullptr,
                    &events});
  RunProgram("recorder", "by-name");
  RunProgram("", "empty");
  RunProgram("bin", "a-directory");
  EXPECT_EQ(Runs(), "");
  // The two calls stay paired even when nothing could be started, so what is given up before a run
  // is taken back after it.
  EXPECT_EQ(events, "leave reenter leave reenter leave reenter ");
  setenv("PATH", "/usr/bin:/bin", 1);
}

TEST_F(ChildProgram, HandOverSurroundsTheRun) {
  std::string events;
  // Each callback notes the log as it stands when called: still empty on leaving, and holding the
  // child's whole line on reentering, so the child ran between them.
  SetChildHandOver({[](void* log) { *static_cast<std::string*>(log) += "leave:" + Runs(); },
                    [](void* log) { *static_cast<std::string*>(log) += "reenter:" + Runs(); },
                    nullptr, &events});
  RunProgram(RECORDER_PATH, "z");
  EXPECT_EQ(events, "leave:reenter:[" + std::string(RECORDER_PATH) + "][z]\n");
}

TEST_F(ChildProgram, ChildGetsDefaultSignalsAndNoOpenDescriptorsOfTheLauncher) {
  WriteFile("catalogue.txt", "line\r\n");
  std::set<std::string> before = Descriptors();
  TTextFile file;
  file.Assign("catalogue.txt");
  ASSERT_EQ(file.Reset(), 0);
  std::string opened;
  for (const std::string& fd : Descriptors())
    if (before.count(fd) == 0) opened = fd;
  ASSERT_FALSE(opened.empty());
  // An ignored signal and the blocked mask both survive exec, unlike a handler, so the child has
  // defaults only if they are reset before it starts.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &ignore, nullptr);
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigprocmask(SIG_BLOCK, &blocked, &previous);

  std::string status =
      CaptureOutput([] { RunProgram("/usr/bin/grep", "-E ^Sig(Ign|Blk) /proc/self/status"); });
  std::string inherited =
      CaptureOutput([&] { RunProgram("/usr/bin/readlink", "/proc/self/fd/" + opened); });

  // Restored before the assertions, since a failing ASSERT returns at once and would leave SIGUSR1
  // blocked for later tests.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  signal(SIGTERM, SIG_DFL);
  // Signals 1 to 31 only: the C library keeps its own real-time ones.
  unsigned long long blockedMask = 0, ignoredMask = 0;
  ASSERT_EQ(std::sscanf(status.c_str(), "SigBlk: %llx SigIgn: %llx", &blockedMask, &ignoredMask), 2)
      << status;
  // Signal n is bit n-1 of the mask, so 0x7FFFFFFF covers signals 1 to 31; SIGTERM, number 15,
  // would show as 0x4000.
  EXPECT_EQ(blockedMask & 0x7FFFFFFF, 0u);
  EXPECT_EQ(ignoredMask & 0x7FFFFFFF, 0u);
  EXPECT_EQ(inherited.find("catalogue.txt"), std::string::npos) << inherited;
}

TEST_F(ChildProgram, LauncherIgnoresInterruptAndQuitWhileWaitingAndRestoresThemAfter) {
  // Static, because a handler made from a lambda can capture nothing; it is zeroed apart so that a
  // repeated test starts afresh.
  static int interrupts;
  interrupts = 0;
  struct sigaction count = {};
  count.sa_handler = [](int) { ++interrupts; };
  struct sigaction previous;
  sigaction(SIGINT, &count, &previous);
  std::string pid = std::to_string(getpid());
  RunProgram("/usr/bin/kill", "-INT " + pid);
  // SIGQUIT has its default action here, so a launcher that did not ignore it during the wait
  // would be ended by it.
  RunProgram("/usr/bin/kill", "-QUIT " + pid);
  EXPECT_EQ(interrupts, 0);
  // The handler counts again, so the launcher put back the caller's own handler and not just the
  // default.
  raise(SIGINT);
  EXPECT_EQ(interrupts, 1);
  sigaction(SIGINT, &previous, nullptr);
  struct sigaction quit;
  sigaction(SIGQUIT, nullptr, &quit);
  EXPECT_EQ(quit.sa_handler, SIG_DFL);
}

}  // namespace
