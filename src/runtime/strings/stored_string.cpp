/*
 * Supplies the memory strings are kept in: malloc blocks whose failed requests are retried through
 * the new-handler, page-aligned buffers whose whole pages can go back early, and a pool that packs
 * strings into fixed blocks.
 */
#include "runtime/strings/stored_string.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

void MemoryCannotBeHad() {
  std::new_handler handler = std::get_new_handler();
  if (handler == nullptr) throw std::bad_alloc();
  handler();
}

void ResizeBytes(TBytes& bytes, std::size_t size) {
  void* resized;
  // Size 0 asks for 1 byte, since realloc may return null for 0 and the loop would take that for a
  // failure.
  while ((resized = std::realloc(bytes.get(), size == 0 ? 1 : size)) == nullptr)
    MemoryCannotBeHad();
  // realloc has already disposed of the old block; reset alone would free it again.
  static_cast<void>(bytes.release());
  bytes.reset(static_cast<unsigned char*>(resized));
}

namespace {

std::size_t PageSize() {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

TBytes PageAlignedBytes(std::size_t size) {
  std::size_t page = PageSize();
  // aligned_alloc wants a size that is a whole number of pages.
  std::size_t pages = (std::max<std::size_t>(size, 1) + page - 1) / page;
  void* bytes;
  while ((bytes = std::aligned_alloc(page, pages * page)) == nullptr) MemoryCannotBeHad();
  return TBytes(static_cast<unsigned char*>(bytes));
}

void ReleasePages(void* bytes, std::size_t size) {
#if defined(MADV_DONTNEED)
  std::size_t page = PageSize();
  // The bytes before the first page start, and the whole pages after it.
  std::size_t before = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
  if (size <= before) return;
  // With 4096-byte pages, 10000 bytes starting 100 into a page skip 3996 and give back one page of
  // the remaining 6004.
  std::size_t pages = (size - before) / page * page;
  if (pages != 0) madvise(static_cast<unsigned char*>(bytes) + before, pages, MADV_DONTNEED);
#else
  static_cast<void>(bytes);
  static_cast<void>(size);
#endif
}

const unsigned char* TStoredStringPool::Store(std::string_view text) {
  // Counts the length byte too. A tail too short for the string stays unused.
  if (Room < 1 + text.size()) {
    Blocks.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[BlockSize]));
    Free = Blocks.back().get();
    Room = BlockSize;
  }
  unsigned char* stored = Free;
  std::size_t written = WriteStored(stored, text);
  Free += written;
  Room -= written;
  return stored;
}
