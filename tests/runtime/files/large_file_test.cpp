#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/files/bytes_at.h"
#include "runtime/files/kept_stream.h"
#include "temp_dir.h"

namespace {

// A catalogue past 4 GiB on every width: opened, its size known and its last
// bytes read by their offset. The file is sparse, so it takes no room.
TEST(LargeFile, AFileOver4GiBIsOpenedSizedAndReadAtItsEnd) {
  TTempDir dir;
  // Through the C++ library, whose files are large on every width whatever
  // this build's own offsets are.
  WriteFile("large.cat", "");
  std::filesystem::resize_file("large.cat", std::uintmax_t{5} << 30);
  std::ofstream("large.cat", std::ios::app | std::ios::binary) << "Last\r\n";
  if (std::filesystem::file_size("large.cat") != 5368709126U)
    GTEST_SKIP() << "the filesystem holds no file this large";

  TOpenedFile opened = OpenKeepingStreams("large.cat");
  ASSERT_EQ(opened.Error, 0);
  std::unique_ptr<TBytesAt> bytes = OpenedBytesAt(opened);
  EXPECT_EQ(bytes->Size(), 5368709126LL);
  char tail[8] = {};
  EXPECT_EQ(bytes->ReadAt(5368709120ULL, tail, sizeof tail), 6);
  EXPECT_STREQ(tail, "Last\r\n");
}

}  // namespace
