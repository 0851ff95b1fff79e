#include "runtime/strings/stored_string.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace {

// Only the pages wholly inside the bytes go: a page the bytes share with
// their neighbours (a heap block's header, the next block) keeps every byte.
TEST(ReleasePages, GivesBackOnlyTheWholePagesInsideTheBytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapped =
      mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapped);
  for (std::size_t i = 0; i < 4 * page; ++i) bytes[i] = 0xAB;
  // From 100 bytes into the first page to 100 bytes into the last.
  ReleasePages(bytes + 100, 3 * page);
  auto kept = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (bytes[i] != 0xAB) return false;
    return true;
  };
  auto zeros = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (bytes[i] != 0) return false;
    return true;
  };
  EXPECT_TRUE(kept(0, page));
  // Private pages come back empty.
  EXPECT_TRUE(zeros(page, 3 * page));
  EXPECT_TRUE(kept(3 * page, 4 * page));
  // Bytes within one page, and none at all, give nothing back.
  ReleasePages(bytes + 10, page - 20);
  ReleasePages(bytes, 0);
  EXPECT_TRUE(kept(0, page));
  munmap(mapped, 4 * page);
}

}  // namespace
