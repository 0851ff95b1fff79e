/*
 * Checks how a text file object is named, opened and read, using real files and the process's own
 * standard input. A name goes in with Assign, Reset opens it and gives 0 or an errno value, and
 * ReadLn then takes the lines.
 */
#include "runtime/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "temp_dir.h"

namespace {

std::string FirstLine(TTextFile& file) {
  ShortString line;
  file.ReadLn(line);
  return line.Str();
}

// The iterator's own descriptor is counted too, so the number is only good for comparing with
// another call.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST(TextFile, NameIsCutAt79BytesOrAtANul) {
  TTempDir directory;
  // The longer name has 79 + 7 = 86 bytes and the other a NUL at index 5, so they must open name79
  // and "short".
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
  // Root opens a file whatever its permission bits, so EACCES can only be expected of other users.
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

TEST(TextFile, StandardInputIsReadOnAndNeverRewound) {
  TTempDir directory;
  WriteFile("input", "one\r\ntwo\r\nthree\r\n");
  // freopen replaces the process's standard input, so a duplicate keeps the old one for the tests
  // that follow.
  int savedInput = dup(STDIN_FILENO);
  {
    FILE* input = freopen("input", "rb", stdin);
    ASSERT_NE(input, nullptr);
    TTextFile file;
    file.Assign("");
    ASSERT_EQ(file.Reset(), 0);
    EXPECT_EQ(FirstLine(file), "one");
    ASSERT_EQ(file.Reset(), 0);
    EXPECT_EQ(FirstLine(file), "two");
  }
  // The file object is gone, yet the standard input must still be open.
  EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1);
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
}

}  // namespace
