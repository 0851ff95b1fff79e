#include "runtime/strings/string_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/strings/smallest_strings.h"

namespace {

using THash = std::uint64_t (*)(std::string_view);

// The hash that this machine uses, and the one of machines without a
// 128-bit product, which every machine can compute.
const THash Hashes[] = {HashBytes, HashBytesByHalves};

// Every size from 0 to 100 and every start within a word, so that each
// overlapping load and each tail is reached, and the hash's two chains for
// long strings, against byte-by-byte answers.
TEST(StringWords, WordLoadsAgreeWithByteByByteAnswersAtEverySizeAndStart) {
  std::string buffer(128, '\0');
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>(0x80 + 3 * i);
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t size = 0; size <= 100; ++size) {
      SCOPED_TRACE("start " + std::to_string(start) + ", size " + std::to_string(size));
      const char* bytes = buffer.data() + start;
      std::uint64_t little = 0;
      for (std::size_t i = 0; i < size && i < 8; ++i)
        little |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
      EXPECT_EQ(LittleWord(bytes, size), little);
      EXPECT_EQ(OrderKey(std::string_view(bytes, size)), __builtin_bswap64(little));

      std::string copy(bytes, size);
      std::string guarded(size + 16, '-');
      CopyShort(guarded.data() + 8, bytes, size);
      EXPECT_EQ(guarded, "--------" + copy + "--------");
      EXPECT_TRUE(SameBytes(bytes, copy.data(), size));
      for (THash hash : Hashes) EXPECT_EQ(hash(std::string_view(bytes, size)), hash(copy));
      EXPECT_EQ(CommonLength(bytes, copy.data(), size), size);
      for (std::size_t at = 0; at < size; ++at) {
        std::string other = copy;
        other[at] = static_cast<char>(other[at] ^ 0x01);
        EXPECT_FALSE(SameBytes(bytes, other.data(), size)) << "differs at " << at;
        for (THash hash : Hashes)
          EXPECT_NE(hash(std::string_view(bytes, size)), hash(other)) << "differs at " << at;
        EXPECT_EQ(CommonLength(bytes, other.data(), size), at);
      }
    }
  }
}

// The size counts: strings that are zeros of other lengths hash apart.
TEST(StringWords, StringsOfZerosHashApartByTheirSize) {
  const std::string zeros(64, '\0');
  for (THash hash : Hashes)
    for (std::size_t size = 0; size < zeros.size(); ++size)
      EXPECT_NE(hash(std::string_view(zeros.data(), size)),
                hash(std::string_view(zeros.data(), size + 1)))
          << size;
}

// Tables take a string's home slot from the hash's top bits, a tag from its
// lowest byte and a sample from the 4 bits above that. Families of strings
// that differ little spread evenly over each: a chi-square statistic over
// the values of each field, below a bound that an even spread stays under
// (about five standard deviations above its mean).
TEST(StringWords, SimilarStringsSpreadEvenlyOverHomesTagsAndSamples) {
  std::vector<std::vector<std::string>> families(4);
  for (unsigned i = 0; i < 65536; ++i) {
    families[0].push_back("Super Adventure Quest " + std::to_string(i));
    std::string counted = "The Legend of 000000 Part II";
    for (unsigned rest = i, at = 19; rest != 0; rest /= 10, --at)
      counted[at] = static_cast<char>('0' + rest % 10);
    families[1].push_back(counted);
    families[2].push_back({static_cast<char>(i), static_cast<char>(i >> 8)});
  }
  const std::string base = "A long title that runs past two blocks: the chains meet";
  for (std::size_t at = 0; at < base.size(); ++at) {
    for (unsigned change = 1; change < 256; ++change) {
      std::string other = base;
      other[at] = static_cast<char>(other[at] ^ change);
      families[3].push_back(other);
    }
  }
  const struct {
    const char* Name;
    unsigned Values;
    std::function<unsigned(std::uint64_t)> Field;
    double Bound;
  } fields[] = {{"home", 1024, [](std::uint64_t hash) { return unsigned(hash >> 54); }, 1250},
                {"tag", 256, [](std::uint64_t hash) { return unsigned(hash & 0xFF); }, 375},
                {"sample", 16, [](std::uint64_t hash) { return unsigned(hash >> 8 & 15); }, 45},
                {"home and tag", 256,
                 [](std::uint64_t hash) { return unsigned(hash >> 60 << 4 | (hash & 15)); }, 375}};
  for (THash hash : Hashes) {
    for (std::size_t family = 0; family < families.size(); ++family) {
      for (const auto& field : fields) {
        std::vector<double> counts(field.Values);
        for (const std::string& text : families[family]) ++counts[field.Field(hash(text))];
        double expected = double(families[family].size()) / field.Values, chiSquare = 0;
        for (double count : counts) chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chiSquare, field.Bound) << "family " << family << ", " << field.Name;
      }
    }
  }
}

// The hashes are the same numbers on every byte order, so that a table
// behaves alike on all machines: each hash's own, and the wide one's where
// the machine has a 128-bit product.
TEST(StringWords, HashesAreTheSameOnEveryByteOrder) {
  const std::string bytes = "Zork I: The Great Underground Empire, and the long way back";
  const struct {
    std::size_t Size;
    std::uint64_t Hash;
  } byHalves[] = {{0, 0xE61B8FA1A88F4755ull},  {3, 0x95EED223ABBAF0BAull},
                  {7, 0x9FC75BE86EA486C0ull},  {12, 0x4301CEC4E18F55D7ull},
                  {16, 0xD877099E8256858Dull}, {40, 0xF151D309339DFF90ull},
                  {59, 0x3D2148179D903BE9ull}};
  for (const auto& c : byHalves)
    EXPECT_EQ(HashBytesByHalves(std::string_view(bytes.data(), c.Size)), c.Hash) << c.Size;
#if defined(__SIZEOF_INT128__)
  const struct {
    std::size_t Size;
    std::uint64_t Hash;
  } wide[] = {{0, 0x42BC986DC5EEC4D3ull},  {3, 0xF54D0A24ED70ECC0ull},  {7, 0xA023023932D06FF6ull},
              {12, 0xD76B99199B9F6A05ull}, {16, 0x81AE37325FF0AADAull}, {40, 0x8A98DE64A2EE9E79ull},
              {59, 0x5E98ED2BA5AE7E6Eull}};
  for (const auto& c : wide)
    EXPECT_EQ(HashBytes(std::string_view(bytes.data(), c.Size)), c.Hash) << c.Size;
#endif
}

}  // namespace
