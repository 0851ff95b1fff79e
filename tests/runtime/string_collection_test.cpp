/*
 * Fills collections through Insert and reads them back by index to check sorted order, dropped
 * repeats, the length cut and reads out of range. The small tests compare with answers written by
 * hand, while the last feeds the same random strings to a std::set and expects equal contents.
 * Contents turns a collection into a vector for these comparisons.
 */
#include "runtime/string_collection.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/short_string.h"

namespace {

std::vector<std::string> Contents(const TStringCollection& collection) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < collection.Count(); ++i) out.emplace_back(collection.At(i));
  return out;
}

TEST(StringCollection, AscendingUnsignedByteOrderWithoutRepeats) {
  TStringCollection titles;
  // Bytes compare as unsigned, so 0xE9 (233) comes after '~' (126); as a signed char it would be
  // -23 and sort first.
  for (const char* title : {"apple", "Zebra", " blank first", "Puzzle", "Puzzle ", "puzzle",
                            "9 lives", "\xE9t\xE9", "Puzzle", "app", "~tilde", "apple"})
    titles.Insert(title);
  EXPECT_EQ(Contents(titles),
            (std::vector<std::string>{" blank first", "9 lives", "Puzzle", "Puzzle ", "Zebra",
                                      "app", "apple", "puzzle", "~tilde", "\xE9t\xE9"}));
}

TEST(StringCollection, OutsideTheRangeAtGivesAnEmptyView) {
  TStringCollection titles;
  EXPECT_EQ(titles.Count(), 0u);
  EXPECT_TRUE(titles.At(0).empty());
  titles.Insert("only");
  EXPECT_TRUE(titles.At(1).empty());
  // The largest index there is: a range check that added one to it would wrap round to 0.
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
    // The 6 characters include the NUL written in the literal, and the modulus keeps the index off
    // the terminator after them.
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
  EXPECT_EQ(Contents(titles), expected);
}

}  // namespace
