#include "runtime/strings/string_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/strings/smallest_strings.h"

namespace {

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
      EXPECT_TRUE(SameBytes(bytes, copy.data(), size));
      EXPECT_EQ(HashBytes(std::string_view(bytes, size)), HashBytes(copy));
      EXPECT_EQ(CommonLength(bytes, copy.data(), size), size);
      for (std::size_t at = 0; at < size; ++at) {
        std::string other = copy;
        other[at] = static_cast<char>(other[at] ^ 0x01);
        EXPECT_FALSE(SameBytes(bytes, other.data(), size)) << "differs at " << at;
        EXPECT_NE(HashBytes(std::string_view(bytes, size)), HashBytes(other))
            << "differs at " << at;
        EXPECT_EQ(CommonLength(bytes, other.data(), size), at);
      }
    }
  }
}

// The size counts: strings that are zeros of other lengths hash apart.
TEST(StringWords, StringsOfZerosHashApartByTheirSize) {
  const std::string zeros(64, '\0');
  for (std::size_t size = 0; size < zeros.size(); ++size)
    EXPECT_NE(HashBytes(std::string_view(zeros.data(), size)),
              HashBytes(std::string_view(zeros.data(), size + 1)))
        << size;
}

#if defined(__SIZEOF_INT128__)
// The product from 32-bit halves, which machines without a 128-bit product
// use, against the 128-bit one: carries out of each half reach the top.
TEST(StringWords, ProductByHalvesAgreesWithTheWideProduct) {
  const std::uint64_t values[] = {0,
                                  1,
                                  0xFFFFFFFFull,
                                  0x100000000ull,
                                  0xFFFFFFFFFFFFFFFFull,
                                  0xFFFFFFFF00000000ull,
                                  0x8000000080000000ull,
                                  0xA0761D6478BD642Full,
                                  0xE7037ED1A0B428DBull};
  for (std::uint64_t a : values)
    for (std::uint64_t b : values)
      EXPECT_EQ(FoldedProductByHalves(a, b), FoldedProduct(a, b)) << a << " * " << b;
}
#endif

// The hash is the same number on every width and byte order, so a table
// built on one machine behaves alike on all of them.
TEST(StringWords, HashesAreTheSameOnEveryMachine) {
  const std::string bytes = "Zork I: The Great Underground Empire, and the long way back";
  const struct {
    std::size_t Size;
    std::uint64_t Hash;
  } cases[] = {{0, 0x42BC986DC5EEC4D3ull},  {3, 0xF54D0A24ED70ECC0ull},
               {7, 0xA023023932D06FF6ull},  {12, 0xD76B99199B9F6A05ull},
               {16, 0x81AE37325FF0AADAull}, {40, 0x8A98DE64A2EE9E79ull},
               {59, 0x5E98ED2BA5AE7E6Eull}};
  for (const auto& c : cases)
    EXPECT_EQ(HashBytes(std::string_view(bytes.data(), c.Size)), c.Hash) << c.Size;
}

}  // namespace
