#include "runtime/strings/stored_string.h"

#include <new>

void MemoryCannotBeHad() {
  std::new_handler handler = std::get_new_handler();
  if (handler == nullptr) throw std::bad_alloc();
  handler();
}

void ResizeBytes(TBytes& bytes, std::size_t size) {
  void* resized;
  while ((resized = std::realloc(bytes.get(), size == 0 ? 1 : size)) == nullptr)
    MemoryCannotBeHad();
  static_cast<void>(bytes.release());
  bytes.reset(static_cast<unsigned char*>(resized));
}

const unsigned char* TStoredStringPool::Store(std::string_view text) {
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
