#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/strings/string_words.h"

/// A string of up to 255 bytes as stored: a length byte, then the bytes.
inline std::string_view StoredText(const unsigned char* stored) {
  return {reinterpret_cast<const char*>(stored + 1), stored[0]};
}

/// Writes a string of up to 255 bytes in its stored form at `at`; returns
/// the bytes written.
inline std::size_t WriteStored(unsigned char* at, std::string_view text) {
  at[0] = static_cast<unsigned char>(text.size());
  CopyShort(reinterpret_cast<char*>(at + 1), text.data(), text.size());
  return 1 + text.size();
}

/// Makes elements without a value, as `new T` does: a large array's pages
/// are then first touched, and faulted in, by whichever threads fill it.
template <class T>
struct TUnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUnsetAllocator<U>;
  };
  // Only the construction without arguments is this allocator's own: any
  // other is std::allocator_traits' placement new.
  template <class U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
};

/// Each string's 4-byte place in its block, in the order of the strings.
using TPlaces = std::vector<std::uint32_t, TUnsetAllocator<std::uint32_t>>;

/// Bytes from malloc, which can grow and shrink where they are.
struct TFreeBytes {
  void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using TBytes = std::unique_ptr<unsigned char[], TFreeBytes>;

/// What operator new does when memory cannot be had: runs the new-handler
/// (the launcher's ends the process with the report of error 203), and
/// throws std::bad_alloc only when there is none. When the handler returns,
/// the request may be tried again.
void MemoryCannotBeHad();

/// Makes `bytes` `size` long, keeping what fits; asks MemoryCannotBeHad
/// until it can.
void ResizeBytes(TBytes& bytes, std::size_t size);

/// `size` bytes that begin at a page's start; asks MemoryCannotBeHad until
/// it can have them. The kernel copies a read into a buffer at a cache
/// line's start up to twice as fast as into one 16 bytes past it, where
/// a plain heap block begins.
TBytes PageAlignedBytes(std::size_t size);

/// Gives the whole pages within the `size` bytes at `bytes` back to the
/// system, their contents lost: for memory read no more, whose block is
/// freed later or at once. Unlike unmapping a block of its own, this holds
/// no other thread's page faults back while the pages go.
void ReleasePages(void* bytes, std::size_t size);

/// Stores strings of up to 255 bytes in blocks that never move, so a stored
/// string stays valid as long as the pool; only the last block has room left.
struct TStoredStringPool {
  static constexpr std::size_t BlockSize = 64 * 1024;

  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  unsigned char* Free = nullptr;
  std::size_t Room = 0;

  /// Copies the string in; returns its stored form.
  const unsigned char* Store(std::string_view text);
};
