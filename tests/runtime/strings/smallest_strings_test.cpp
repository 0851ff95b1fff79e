/*
 * Checks a bounded set that keeps the smallest distinct strings offered and reports whether any
 * found no place. The first test runs a table of cases, each on a new set, with the strings
 * offered in the order listed. The second spreads random strings over three sets, merges them with
 * Absorb and compares the outcome with a std::set given the same strings.
 */
#include "runtime/strings/smallest_strings.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "strings_of.h"

namespace {

TEST(SmallestStrings, KeepsTheSmallestDistinctInByteOrder) {
  // The length is given because the literal alone would end at the NUL and become a second "A".
  const std::string nul("A\0B", 3);
  struct {
    const char* Name;
    std::vector<std::string> Offered;
    std::size_t Places;
    std::vector<std::string> Kept;
    // True once a distinct string was refused or pushed out: d, c, b, a into 2 places drops d,
    // then c. Repeats do not count.
    bool Overflowed;
  } cases[] = {
      {"a prefix sorts before the longer string",
       {"Puzzles", "Puzzle", "Puzzle "},
       2,
       {"Puzzle", "Puzzle "},
       true},
      {"NUL and bytes 128 to 255 are unsigned bytes",
       {"\xE9t\xE9", nul, "A", "\x80", "Zebra"},
       4,
       {"A", nul, "Zebra", "\x80"},
       true},
      {"fewer distinct strings than places, repeats counted once",
       {"b", "a", "b", "a", "c"},
       42,
       {"a", "b", "c"},
       false},
      {"exactly as many as places", {"c", "b", "a", "a"}, 3, {"a", "b", "c"}, false},
      {"ties in the first 8 bytes are decided by the rest",
       {"The Legend of Zelda", "The Legend of Avalon", "The Legend", "The Legend of Zelda II"},
       3,
       {"The Legend", "The Legend of Avalon", "The Legend of Zelda"},
       true},
      {"with all places taken, a tied smaller string still comes in",
       {"The Legend of Zelda", "The Legend of Zelda II", "The Legend of Avalon"},
       2,
       {"The Legend of Avalon", "The Legend of Zelda"},
       true},
      {"with all places taken, a repeat of the last is no overflow",
       {"The Legend of B", "The Legend of A", "The Legend of B"},
       2,
       {"The Legend of A", "The Legend of B"},
       false},
      {"a smaller string pushes the largest out", {"d", "c", "b", "a"}, 2, {"a", "b"}, true},
      {"strings are cut at 255",
       {std::string(300, 'x'), std::string(255, 'x')},
       2,
       {std::string(255, 'x')},
       false},
  };
  for (const auto& test : cases) {
    TSmallestStrings smallest(test.Places);
    for (const std::string& text : test.Offered) smallest.Offer(text);
    EXPECT_EQ(StringsOf(smallest), test.Kept) << test.Name;
    EXPECT_EQ(smallest.Overflowed(), test.Overflowed) << test.Name;
  }
}

// Split over several parts and absorbed, as the loader's threads do, the
// result is the first strings of a reference set.
TEST(SmallestStrings, PartsAbsorbedMatchAReferenceSet) {
  std::mt19937 random(11);
  // std::string compares its characters as unsigned bytes, so the default order serves; with at
  // most 19 bytes, no text here reaches the cut at 255.
  std::set<std::string> reference;
  std::vector<TSmallestStrings> parts(3, TSmallestStrings(42));
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 2 ? "The Legend of " : "";
    for (std::size_t k = random() % 6; k != 0; --k) text += "aB \0\xFF"[random() % 5];
    if (text.empty()) continue;
    reference.insert(text);
    parts[random() % 3].Offer(text);
  }
  TSmallestStrings whole(42);
  // A string among the 42 smallest of all has fewer than 42 below it in its own part too, so that
  // part still holds it.
  for (const TSmallestStrings& part : parts) whole.Absorb(part);
  std::vector<std::string> expected(reference.begin(), std::next(reference.begin(), 42));
  EXPECT_EQ(StringsOf(whole), expected);
  EXPECT_TRUE(whole.Overflowed());
}

}  // namespace
