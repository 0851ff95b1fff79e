#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

/// A string of up to 255 bytes as stored: a length byte, then the bytes.
inline std::string_view StoredText(const unsigned char* stored) {
  return {reinterpret_cast<const char*>(stored + 1), stored[0]};
}

/// Stores strings of up to 255 bytes in blocks that never move, so a stored
/// string stays valid as long as the pool; only the last block has room left.
/// Blocks grow from 4 KiB to 64 KiB, so a small pool wastes little; a block
/// left with room ends in a zero length byte, so the strings can be walked.
struct TStoredStringPool {
  static constexpr std::size_t BlockSize = 64 * 1024;

  /// The size of block `index`.
  static std::size_t SizeOfBlock(std::size_t index) {
    return index >= 4 ? BlockSize : BlockSize >> (4 - index);
  }

  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  unsigned char* Free = nullptr;
  std::size_t Room = 0;

  /// Copies the string in; returns its stored form.
  const unsigned char* Store(std::string_view text);

  /// Calls visit(block, offset, stored) for each string in the order stored;
  /// for pools of strings of 1 byte or more.
  template <class TVisit>
  void ForEach(TVisit&& visit) const {
    for (std::size_t block = 0; block < Blocks.size(); ++block) {
      const unsigned char* bytes = Blocks[block].get();
      std::size_t used = SizeOfBlock(block) - (block + 1 == Blocks.size() ? Room : 0);
      for (std::size_t at = 0; at < used && bytes[at] != 0; at += 1 + bytes[at])
        visit(block, at, bytes + at);
    }
  }
};
