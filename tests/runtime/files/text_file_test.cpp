#include "runtime/files/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "runtime/files/kept_stream.h"
#include "temp_dir.h"

namespace {

std::string FirstLine(TTextFile& file) {
  ShortString line;
  file.ReadLn(line);
  return line.Str();
}

std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST(TextFile, NameIsCutAt79BytesOrAtANul) {
  TTempDir directory;
  std::string name79(79, 'n');
  WriteFile(name79, "long\r\n");
  WriteFile("short", "nul\r\n");
  struct {
    std::string Given;
    const char* Line;
  } cases[] = {{name79 + "ignored", "long"}, {std::string("short\0rest", 10), "nul"}};
  for (const auto& test : cases) {
    TTextFile file;
    file.Assign(test.Given);
    ASSERT_EQ(file.Reset(), 0);
    EXPECT_EQ(FirstLine(file), test.Line);
  }
}

TEST(TextFile, OpenFailuresGiveTheirErrorNumber) {
  TTempDir directory;
  mkdir("folder", 0755);
  WriteFile("locked", "x");
  chmod("locked", 0);
  struct {
    const char* Name;
    int Error;
  } cases[] = {{"missing", ENOENT}, {"folder", EISDIR}, {"missing/below", ENOENT}};
  for (const auto& test : cases) {
    TTextFile file;
    file.Assign(test.Name);
    EXPECT_EQ(file.Reset(), test.Error) << test.Name;
  }
  if (geteuid() != 0) {
    TTextFile file;
    file.Assign("locked");
    EXPECT_EQ(file.Reset(), EACCES);
  }
}

TEST(TextFile, ResetRewindsToTheFileAsItIsNowAndClosesTheOldDescriptor) {
  TTempDir directory;
  WriteFile("list", "first\r\nsecond\r\n");
  TTextFile file;
  file.Assign("list");
  ASSERT_EQ(file.Reset(), 0);
  EXPECT_EQ(FirstLine(file), "first");
  std::size_t descriptors = OpenDescriptors();
  WriteFile("list", "changed\r\n");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(file.Reset(), 0);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(FirstLine(file), "changed");
}

// Every Reset reads the standard input again from where it stood when it was
// first read: a regular file through pread, a pipe from the bytes kept. Each
// case runs in a process of its own, as the standard input is read once per
// process.
TEST(TextFileDeathTest, StandardInputIsReadAgainFromItsStart) {
  TTempDir directory;
  WriteFile("input", "skip\r\none\r\ntwo\r\n");
  for (bool pipe : {false, true}) {
    EXPECT_EXIT(
        {
          if (pipe) {
            FILE* input = popen("cat input", "r");
            if (input == nullptr || dup2(fileno(input), STDIN_FILENO) < 0) _exit(2);
          } else if (freopen("input", "rb", stdin) == nullptr) {
            _exit(2);
          }
          // A file on the standard input starts where it stands.
          if (!pipe && lseek(STDIN_FILENO, 6, SEEK_SET) != 6) _exit(3);
          auto lines = [] {
            TTextFile file;
            file.Assign("");
            std::string all;
            if (file.Reset() != 0) return all;
            while (!file.Eof()) all += FirstLine(file) + "|";
            return all;
          };
          std::string expected = pipe ? "skip|one|two|" : "one|two|";
          if (lines() != expected || lines() != expected) _exit(4);
          // The copy of a pipe costs its bytes; a file is read where it lies.
          if (KeptCopySize(StandardInputStream()) != (pipe ? 16u : 0u)) _exit(5);
          // The standard input stays open, and a file's position is past
          // what was read, as plain reads would leave it.
          if (fcntl(STDIN_FILENO, F_GETFD) == -1) _exit(6);
          if (!pipe && lseek(STDIN_FILENO, 0, SEEK_CUR) != 16) _exit(7);
          _exit(0);
        },
        testing::ExitedWithCode(0), "")
        << (pipe ? "pipe" : "file");
  }
}

}  // namespace

namespace {

// A piped standard input of 300 KiB, past the kept copy's first 256 KiB
// chunk: read in pieces that straddle the chunk's end, by line and again,
// it gives its bytes exactly and the copy costs exactly them.
TEST(TextFileDeathTest, APipedStandardInputPastOneChunkIsKeptExactly) {
  TTempDir directory;
  std::string input;
  for (int i = 0; input.size() < 300 * 1024; ++i)
    input +=
        "LINE" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
  WriteFile("input", input);
  EXPECT_EXIT(
      {
        // Written 1000 bytes at a time, so that the reads do not end on the
        // chunk's end.
        FILE* pipe = popen("dd if=input bs=1000 status=none", "r");
        if (pipe == nullptr || dup2(fileno(pipe), STDIN_FILENO) < 0) _exit(2);
        TTextFile file;
        file.Assign("");
        std::string lines;
        if (file.Reset() != 0) _exit(3);
        while (!file.Eof()) lines += FirstLine(file) + "\r\n";
        if (lines != input) _exit(4);
        // Pieces of 1000 bytes: one of them holds the chunk's last bytes.
        std::string again;
        char piece[1000];
        for (long count;
             (count = ReadKeptAt(StandardInputStream(), again.size(), piece, sizeof piece)) > 0;)
          again.append(piece, static_cast<std::size_t>(count));
        if (again != input) _exit(5);
        if (KeptCopySize(StandardInputStream()) != input.size()) _exit(6);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// Of a piped stream only what the line rules can give is kept: a line's
// first 255 bytes and its end, nothing after a Ctrl-Z. So a line of a
// megabyte costs 255 bytes, and the copy reads the same lines again.
TEST(TextFileDeathTest, APipeKeepsOnlyWhatItsLinesCanGive) {
  TTempDir directory;
  WriteFile("input", std::string(300, 'a') + "\r\n" + std::string(1 << 20, 'b') + "\r\n\nx\r\x1a" +
                         "after\r\n");
  EXPECT_EXIT(
      {
        FILE* pipe = popen("cat input", "r");
        if (pipe == nullptr || dup2(fileno(pipe), STDIN_FILENO) < 0) _exit(2);
        for (int reading = 0; reading < 2; ++reading) {
          TTextFile file;
          file.Assign("");
          std::string lines;
          if (file.Reset() != 0) _exit(3);
          while (!file.Eof()) lines += FirstLine(file) + "|";
          if (lines != std::string(255, 'a') + "|" + std::string(255, 'b') + "|\nx|") _exit(4);
        }
        if (KeptCopySize(StandardInputStream()) != 255 + 2 + 255 + 2 + 3 + 1) _exit(5);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
