#include "runtime/files/bytes_at.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "temp_dir.h"

namespace {

std::string Contents(TBytesAt& bytes) {
  char buffer[16];
  long count = bytes.ReadAt(0, buffer, sizeof buffer);
  return count < 0 ? "error" : std::string(buffer, static_cast<std::size_t>(count));
}

// games.cat names another file now, put in place whole.
void RenameOver(const char* from) {
  ASSERT_EQ(std::rename(from, "games.cat"), 0);
}

// A file held by its name is the one the name names: a file renamed over it
// or a symlink pointed elsewhere is a change, and once noted the new file is
// the one read. What cannot be read by position, and a name that names
// nothing, leave the file read as it was, and no longer count as changes.
TEST(FileBytesAt, WhatTheNameNamesNowIsTheFileRead) {
  struct {
    const char* Name;
    bool Linked;  // games.cat a symlink to old.cat
    void (*Change)();
    bool Changed;
    const char* ReadAfter;
  } cases[] = {
      {"unchanged", false, [] {}, false, "OLD"},
      {"a file renamed over it", false,
       [] {
         WriteFile("new.cat", "NEW");
         RenameOver("new.cat");
       },
       true, "NEW"},
      {"its symlink pointed elsewhere", true,
       [] {
         WriteFile("new.cat", "NEW");
         ASSERT_EQ(symlink("new.cat", "link"), 0);
         RenameOver("link");
       },
       true, "NEW"},
      {"written in place through its symlink", true, [] { WriteFile("games.cat", "NOW"); }, true,
       "NOW"},
      // Its link count, and so its change time, is what changed.
      {"removed", false, [] { ASSERT_EQ(std::remove("games.cat"), 0); }, true, "OLD"},
      {"a FIFO renamed over it", false,
       [] {
         ASSERT_EQ(mkfifo("fifo", 0600), 0);
         RenameOver("fifo");
       },
       true, "OLD"},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.Name);
    TTempDir directory;
    WriteFile(change.Linked ? "old.cat" : "games.cat", "OLD");
    if (change.Linked) {
      ASSERT_EQ(symlink("old.cat", "games.cat"), 0);
    }
    int fd = open("games.cat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    TFileBytesAt bytes(fd, "games.cat");
    bytes.NoteVersion();
    EXPECT_FALSE(bytes.ChangedSinceNoted());
    ASSERT_NO_FATAL_FAILURE(change.Change());
    EXPECT_EQ(bytes.ChangedSinceNoted(), change.Changed);
    bytes.NoteVersion();
    EXPECT_FALSE(bytes.ChangedSinceNoted());
    EXPECT_EQ(Contents(bytes), change.ReadAfter);
    EXPECT_EQ(bytes.Size(), 3);
  }
}

}  // namespace
