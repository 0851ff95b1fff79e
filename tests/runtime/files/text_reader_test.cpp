#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "line_cases.h"
#include "runtime/files/device_errors.h"
#include "runtime/files/line_rules.h"
#include "runtime/files/line_splitter.h"
#include "runtime/files/text_file.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

// Hands out its bytes in blocks of at most ChunkSize, and fails with Error
// on read number FailAt (counting from 1) when that is set.
class TMemorySource : public TByteSource {
 public:
  TMemorySource(std::string bytes, std::size_t chunkSize)
      : Bytes(std::move(bytes)), ChunkSize(chunkSize) {}
  long Read(char* buffer, std::size_t size) override {
    ++Reads;
    if (Reads == FailAt) {
      errno = Error;
      return -1;
    }
    std::size_t count = std::min({size, ChunkSize, Bytes.size() - Offset});
    Bytes.copy(buffer, count, Offset);
    Offset += count;
    return static_cast<long>(count);
  }
  std::string Bytes;
  std::size_t ChunkSize;
  std::size_t Offset = 0;
  int Reads = 0;
  int FailAt = 0;
  int Error = 0;
};

// The plain model that the loader's tests and the fuzzer check against
// gives the table's lines too.
TEST(LineModel, GivesTheLinesOfTheTable) {
  for (const TLineCase& test : LineCases())
    EXPECT_EQ(ModelLines(test.Input), test.Lines) << test.Name;
}

TEST(TextReader, LineRulesInAnyBlockSize) {
  for (const TLineCase& test : LineCases()) {
    for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(16),
                              TTextReader::BlockSize}) {
      TMemorySource source(test.Input, chunk);
      TTextReader reader;
      reader.Attach(&source);
      EXPECT_EQ(LinesOf(reader), test.Lines) << test.Name << ", blocks of " << chunk;
    }
  }
}

// The splitter that the catalogue's loader uses keeps the same rules over
// blocks of any size.
TEST(LineSplitter, SameLinesAsTheReaderInAnyBlockSize) {
  for (const TLineCase& test : LineCases()) {
    for (std::size_t block :
         {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(16), std::size_t(4096)}) {
      TLineSplitter splitter;
      std::vector<std::string> lines;
      auto keep = [&](std::string_view line) { lines.emplace_back(line); };
      for (std::size_t at = 0; at < test.Input.size(); at += block)
        if (!splitter.Feed(test.Input.data() + at, std::min(block, test.Input.size() - at), keep))
          break;
      splitter.Finish(keep);
      EXPECT_EQ(lines, test.Lines) << test.Name << ", blocks of " << block;
    }
  }
}

// The line end search reads 16 bytes at a time where it can: the first of
// two CRs at every pair of places, and none, in spans of every length and
// start, against a byte-by-byte answer.
TEST(LineRules, FindLineEndGivesTheFirstCarriageReturnAtEveryPlace) {
  std::string bytes(56, 'x');
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t start = 0; start < 16; ++start) {
      const char* at = bytes.data() + start;
      EXPECT_EQ(FindLineEnd(at, at + size), nullptr) << size << " from " << start;
      for (std::size_t first = 0; first < size; ++first) {
        for (std::size_t second : {first, first + 1, first + 9, size - 1}) {
          if (second < first || second >= size) continue;
          std::string span(size, 'x');
          span[first] = span[second] = LineEndByte;
          bytes.replace(start, size, span);
          EXPECT_EQ(FindLineEnd(at, at + size), at + first)
              << size << " from " << start << ", CRs at " << first << " and " << second;
          bytes.replace(start, size, std::string(size, 'x'));
        }
      }
    }
  }
}

TEST(TextReader, ReadingPastTheEndGivesEmptyLinesAndEofConsumesNothing) {
  TMemorySource source("one\r\ntwo", 1);
  TTextReader reader;
  reader.Attach(&source);
  ShortString line;
  EXPECT_FALSE(reader.Eof());
  EXPECT_FALSE(reader.Eof());
  reader.ReadLn(line);
  EXPECT_EQ(line.Str(), "one");
  reader.ReadLn(line);
  EXPECT_EQ(line.Str(), "two");
  EXPECT_TRUE(reader.Eof());
  line = "stale";
  reader.ReadLn(line);
  EXPECT_EQ(line.Str(), "");
  EXPECT_TRUE(reader.Eof());
}

TEST(TextReader, LineDoesNotWaitForInputBeyondItsCarriageReturn) {
  // An interactive standard input: the next read would block, so reading the
  // line must not look for the LF before the next operation.
  TMemorySource source("abc\r", 64);
  source.FailAt = 2;
  source.Error = EBADF;
  TTextReader reader;
  reader.Attach(&source);
  ShortString line;
  reader.ReadLn(line);
  EXPECT_EQ(line.Str(), "abc");
  EXPECT_EQ(source.Reads, 1);
}

// Questions the retry handler was asked in the current test.
int RetryCalls = 0;

bool RetryOnce(int) {
  return ++RetryCalls == 1;
}

TEST(TextReader, CriticalDeviceErrorIsRetriedWhileTheHandlerSaysSo) {
  RetryCalls = 0;
  SetCriticalErrorHandler(RetryOnce);
  TMemorySource source("a\r\nb", 64);
  source.FailAt = 1;
  source.Error = EIO;
  TTextReader reader;
  reader.Attach(&source);
  EXPECT_EQ(LinesOf(reader), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(RetryCalls, 1);
  SetCriticalErrorHandler(nullptr);
}

struct TReadErrorCase {
  int Error;
  TCriticalErrorHandler Handler;
  const char* Report;
};

bool NeverRetry(int) {
  return false;
}

TEST(TextReaderDeathTest, ReadErrorIsFatalWithItsNumber) {
  const TReadErrorCase cases[] = {
      {EBADF, nullptr, "Runtime error 009 at Eof.\r\n"},
      {EIO, nullptr, "Runtime error 005 at Eof.\r\n"},
      {EIO, NeverRetry, "Runtime error 005 at Eof.\r\n"},
  };
  for (const TReadErrorCase& test : cases) {
    TTempDir directory;
    TMemorySource source("a\r\n", 64);
    source.FailAt = 1;
    source.Error = test.Error;
    TTextReader reader;
    reader.Attach(&source);
    EXPECT_EXIT(
        {
          ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
          SetCriticalErrorHandler(test.Handler);
          reader.Eof();
        },
        testing::ExitedWithCode(test.Error), "");
    EXPECT_NE(ReadFile("console.log").find(test.Report), std::string::npos)
        << ReadFile("console.log");
  }
}

}  // namespace
