#include "runtime/string_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/smallest_strings.h"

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

}  // namespace
