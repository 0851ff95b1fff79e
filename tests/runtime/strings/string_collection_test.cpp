#include "runtime/strings/string_collection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/files/read_watch.h"
#include "runtime/strings/short_string.h"
#include "runtime/strings/smallest_strings.h"
#include "runtime/strings/sorted_set_builder.h"
#include "strings_of.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

TEST(StringCollection, AscendingUnsignedByteOrderWithoutRepeats) {
  TStringCollection titles;
  for (const char* title : {"apple", "Zebra", " blank first", "Puzzle", "Puzzle ", "puzzle",
                            "9 lives", "\xE9t\xE9", "Puzzle", "app", "~tilde", "apple"})
    titles.Insert(title);
  EXPECT_EQ(StringsOf(titles),
            (std::vector<std::string>{" blank first", "9 lives", "Puzzle", "Puzzle ", "Zebra",
                                      "app", "apple", "puzzle", "~tilde", "\xE9t\xE9"}));
}

TEST(StringCollection, OutsideTheRangeAtGivesAnEmptyView) {
  TStringCollection titles;
  EXPECT_EQ(titles.Count(), 0u);
  EXPECT_TRUE(titles.At(0).empty());
  titles.Insert("only");
  EXPECT_TRUE(titles.At(1).empty());
  EXPECT_TRUE(titles.At(static_cast<std::size_t>(-1)).empty());
}

TEST(StringCollection, StringsAreCutAt255Bytes) {
  TStringCollection titles;
  titles.Insert(std::string(300, 'a'));
  titles.Insert(std::string(255, 'a'));
  ASSERT_EQ(titles.Count(), 1u);
  EXPECT_EQ(titles.At(0), std::string(255, 'a'));
}

// Many repeats, long shared prefixes (the first 24 bytes tie), zero and
// high bytes, and reads between inserts, against a reference set ordered as
// ShortString orders.
TEST(StringCollection, MatchesAReferenceSetOverRandomInsertsAndReads) {
  std::mt19937 random(7);
  const std::string prefixes[] = {"", "The Legend of the Hidden Crystal ", "The Legend",
                                  std::string("\0\0", 2), "\xFF\xFE"};
  std::set<ShortString> reference;
  TStringCollection titles;
  for (int i = 0; i < 60000; ++i) {
    std::string title = prefixes[random() % 5];
    std::size_t length = random() % 12;
    for (std::size_t k = 0; k < length; ++k) title += static_cast<char>("aAb \0\x80"[random() % 6]);
    reference.insert(ShortString(title));
    titles.Insert(title);
    if (i % 20000 == 0) {
      EXPECT_EQ(titles.Count(), reference.size());
    }
  }
  std::vector<std::string> expected;
  expected.reserve(reference.size());
  for (const ShortString& title : reference) expected.push_back(title.Str());
  EXPECT_EQ(StringsOf(titles), expected);
}

// The order the range builder gives for `texts`, added by three threads
// in rounds of 7000 strings into 40 ranges, and how many ranges it made.
struct TBuilt {
  std::size_t Ranges;
  std::vector<std::string> Strings;
};
TBuilt BuildInRounds(const std::vector<std::string>& sample,
                     const std::vector<std::string>& texts) {
  constexpr unsigned Threads = 3;
  TSortedSetBuilder builder(std::vector<std::string_view>(sample.begin(), sample.end()), 40,
                            Threads);
  std::size_t ranges = builder.Ranges();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i % 7000 == 0)
      for (unsigned thread = 0; thread < Threads; ++thread) builder.StartRound(thread);
    builder.Add(static_cast<unsigned>(i % Threads), texts[i]);
    if (i % 7000 == 6999 || i + 1 == texts.size())
      for (std::size_t range = 0; range < ranges; ++range) builder.MergeRange(range);
  }
  for (std::size_t range = 0; range < ranges; ++range) builder.SortRange(0, range);
  builder.SortsDone(0);
  TStringCollection titles;
  titles.BeginBuild({});
  builder.Finish(titles);
  return {ranges, StringsOf(titles)};
}

std::vector<std::string> Distinct(const std::vector<std::string>& texts) {
  std::set<std::string> reference(texts.begin(), texts.end());
  return {reference.begin(), reference.end()};
}

// Built by the range builder over rounds, with several threads' buffers and
// many ranges, the order matches a reference set: long shared prefixes
// (whole ranges of one key), NUL and high bytes, repeats across rounds. When
// every sampled string shares a long beginning, the ranges come from the
// bytes after it, and strings without it still find their place.
TEST(StringCollection, TheRangeBuilderMatchesAReferenceSet) {
  std::mt19937 random(5);
  const std::string prefixes[] = {"", "Title 00", "The Legend of the Hidden Crystal ",
                                  std::string("\0\0", 2), "\xFF\xFE"};
  const std::string& shared = prefixes[2];
  auto suffix = [&] {
    std::string text;
    for (std::size_t k = random() % 10; k != 0; --k) text += "aAb \0\x80"[random() % 6];
    return text;
  };
  for (bool oneBeginning : {false, true}) {
    SCOPED_TRACE(oneBeginning ? "one shared beginning" : "mixed beginnings");
    std::vector<std::string> texts;
    for (int i = 0; i < 30000; ++i) {
      std::string text = (oneBeginning ? shared : prefixes[random() % 5]) + suffix();
      if (!text.empty()) texts.push_back(text);
    }
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < texts.size(); i += 97) sample.push_back(texts[i]);
    // Strings the sample has not seen, before, inside and after the shared
    // beginning.
    for (const std::string& other :
         {std::string("A"), shared.substr(0, 10), shared.substr(0, 31) + '\x01',
          shared.substr(0, 31) + '\xFF', std::string("\xFF"), shared})
      texts.push_back(other);
    TBuilt built = BuildInRounds(sample, texts);
    EXPECT_GT(built.Ranges, 20u);
    EXPECT_EQ(built.Strings, Distinct(texts));
  }
}

// Strings repeated too seldom for a range to look up every string are
// stored again, and the copies dropped when the range is sorted; strings
// of one size that share long beginnings are all kept. One string repeated
// thousands of times among them is kept once.
TEST(StringCollection, TheRangeBuilderDropsRareRepeatsWhenSorting) {
  std::mt19937 random(7);
  std::vector<std::string> texts;
  texts.reserve(30000);
  for (int i = 0; i < 30000; ++i) texts.push_back("Game " + std::to_string(random() % 100000000));
  std::vector<std::string> sample;
  for (std::size_t i = 0; i < texts.size(); i += 97) sample.push_back(texts[i]);
  // Repeats in the same round as the first copy and in a later one.
  for (std::size_t i = 0; i < 60; ++i) {
    std::size_t original = i * 491;
    if (i % 2 == 0) {
      texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(original + 3), texts[original]);
    } else {
      texts.push_back(texts[original]);
    }
  }
  TBuilt built = BuildInRounds(sample, texts);
  EXPECT_EQ(built.Strings, Distinct(texts));
  std::vector<std::string> oneOften;
  oneOften.reserve(texts.size() + texts.size() / 4 + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i % 4 == 0) oneOften.push_back("Game 5");
    oneOften.push_back(texts[i]);
  }
  built = BuildInRounds(sample, oneOften);
  EXPECT_EQ(built.Strings, Distinct(oneOften));
}

// Round buffers keep every string whether a round fits their first size or
// the size of the round before, or outgrows it many times, past the first
// megabyte of a thread's buffer room: two threads, rounds of 0.6, 3, 0.6
// and 0.6 MB of distinct 150-byte strings, the third added by one thread
// alone, so that the other's buffers start the fourth with no size.
TEST(StringCollection, TheRangeBuilderKeepsRoundsLargerThanItsBuffers) {
  std::vector<std::string> texts;
  for (int i = 0; i < 32000; ++i) {
    std::string text = std::to_string(i * 7919 % 32000);
    texts.push_back(text + std::string(150 - text.size(), 'a' + i % 26));
  }
  std::vector<std::string> sample(texts.begin(), texts.begin() + 400);
  for (std::uint64_t roundBytes : {std::uint64_t(4096), std::uint64_t(5'000'000)}) {
    SCOPED_TRACE(roundBytes);
    TSortedSetBuilder builder(std::vector<std::string_view>(sample.begin(), sample.end()), 4, 2,
                              4'800'000, roundBytes);
    const std::size_t roundEnds[] = {4000, 24000, 28000, 32000};
    std::size_t i = 0;
    for (std::size_t round = 0; round < std::size(roundEnds); ++round) {
      for (unsigned thread : {0u, 1u}) builder.StartRound(thread);
      for (; i < roundEnds[round]; ++i)
        builder.Add(round == 2 ? 0 : static_cast<unsigned>(i % 2), texts[i]);
      for (std::size_t range = 0; range < builder.Ranges(); ++range)
        builder.MergeRange(range, round + 1 == std::size(roundEnds));
    }
    for (std::size_t range = 0; range < builder.Ranges(); ++range) builder.SortRange(1, range);
    TStringCollection titles;
    titles.BeginBuild({});
    builder.Finish(titles);
    EXPECT_EQ(StringsOf(titles), Distinct(texts));
  }
}

// During a build the first entries can be read at once; the rest, and the
// count, wait until another thread has ended the build.
TEST(StringCollection, DuringABuildTheFirstEntriesAreReadyAndTheRestIsWaitedFor) {
  TStringCollection titles;
  titles.BeginBuild({"a", "b"});
  EXPECT_FALSE(titles.Complete());
  EXPECT_EQ(titles.ReadyCount(), 2u);
  EXPECT_EQ(titles.At(1), "b");
  std::thread builder([&] {
    TSortedSetBuilder whole({}, 1, 1);
    for (const char* text : {"c", "a", "b", "a"}) whole.Add(0, text);
    whole.MergeRange(0);
    whole.SortRange(0, 0);
    whole.Finish(titles);
  });
  EXPECT_EQ(titles.Count(), 3u);
  EXPECT_EQ(titles.At(2), "c");
  builder.join();
  EXPECT_TRUE(titles.Complete());
  EXPECT_EQ(titles.ReadyCount(), 3u);
}

// A held build is taken only once it says it still holds: dropped, it is
// waited for again and the next end is what is read; a collection that
// goes away unread lets the held build go without asking it.
TEST(StringCollection, AHeldBuildIsTakenOnceItStillHolds) {
  auto end = [](TStringCollection& titles, const std::vector<const char*>& texts) {
    titles.HoldUntilTaken();
    TSortedSetBuilder whole({}, 1, 1);
    for (const char* text : texts) whole.Add(0, text);
    whole.MergeRange(0);
    whole.SortRange(0, 0);
    whole.Finish(titles);
  };
  int asked = 0;
  {
    TStringCollection titles;
    titles.BeginBuild({"a"});
    std::thread builder([&] {
      end(titles, {"b", "a"});
      if (titles.WhenTaken([&] { return ++asked > 1; })) return;
      end(titles, {"c", "a", "b"});
      titles.WhenTaken([&] { return ++asked > 1; });
    });
    EXPECT_EQ(StringsOf(titles), (std::vector<std::string>{"a", "b", "c"}));
    builder.join();
    EXPECT_EQ(asked, 2);
  }
  std::thread builder;
  {
    TStringCollection titles;
    titles.BeginBuild({"a"});
    builder = std::thread([&] {
      end(titles, {"a"});
      EXPECT_TRUE(titles.WhenTaken([&] { return ++asked > 0; }));
    });
  }
  builder.join();
  EXPECT_EQ(asked, 2);
}

// The wait for a build is never deaf: it runs the read watch (which may end
// the process on F10) while it waits.
TEST(StringCollection, TheWaitForABuildRunsTheReadWatch) {
  static TStringCollection* titles;
  static int watched;
  static std::atomic<bool> finished;
  TStringCollection collection;
  titles = &collection;
  watched = 0;
  finished = false;
  static auto finish = [] {
    if (finished.exchange(true)) return;
    TSortedSetBuilder whole({}, 1, 1);
    for (const char* text : {"b", "a"}) whole.Add(0, text);
    whole.MergeRange(0);
    whole.SortRange(0, 0);
    whole.Finish(*titles);
  };
  collection.BeginBuild({"a"});
  SetReadWatch(
      [](void*) {
        if (++watched == 3) finish();
      },
      nullptr);
  // Should the wait never run the watch, the build still ends.
  std::promise<void> waited;
  std::thread fallback([done = waited.get_future()] {
    if (done.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) finish();
  });
  EXPECT_EQ(collection.Count(), 2u);
  waited.set_value();
  SetReadWatch(nullptr, nullptr);
  EXPECT_EQ(watched, 3);
  fallback.join();
}

TEST(StringCollectionDeathTest, AFailedBuildIsAFatalErrorOnceWaitedFor) {
  TTempDir directory;
  EXPECT_EXIT(
      {
        ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
        TStringCollection titles;
        titles.BeginBuild({"a"});
        titles.FailBuild(5, "LoadTitles");
        titles.Count();
      },
      testing::ExitedWithCode(5), "");
  EXPECT_NE(ReadFile("console.log").find("Runtime error 005 at LoadTitles.\r\n"),
            std::string::npos);
}

}  // namespace
