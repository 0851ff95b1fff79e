/*
 * Appends each string behind its length byte, opening a new block when the current one cannot take
 * it whole.
 */
#include "runtime/stored_string.h"

#include <cstring>

const unsigned char* TStoredStringPool::Store(std::string_view text) {
  // A 255-byte string takes 256 bytes, so even the first 4 KiB block has room.
  if (Room < 1 + text.size()) {
    if (Room != 0) *Free = 0;
    std::size_t size = SizeOfBlock(Blocks.size());
    Blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
    Free = Blocks.back().get();
    Room = size;
  }
  unsigned char* stored = Free;
  stored[0] = static_cast<unsigned char>(text.size());
  std::memcpy(stored + 1, text.data(), text.size());
  Free += 1 + text.size();
  Room -= 1 + text.size();
  return stored;
}
