#pragma once

#include <compare>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

/// A byte string of 0 to 255 bytes. Anything that would make it longer is cut
/// at 255. Equality is length and bytes; ordering compares unsigned bytes,
/// and a prefix sorts before the longer string.
class ShortString {
 public:
  static constexpr std::size_t MaxLength = 255;

  ShortString() = default;
  ShortString(std::string_view bytes) { Assign(bytes); }
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  std::size_t Length() const { return Used; }
  bool Empty() const { return Used == 0; }
  const char* Data() const { return Bytes; }
  std::string_view View() const { return {Bytes, Used}; }
  std::string Str() const { return std::string(View()); }
  unsigned char operator[](std::size_t index) const {
    return static_cast<unsigned char>(Bytes[index]);
  }

  void Assign(std::string_view bytes) {
    Used = bytes.size() < MaxLength ? bytes.size() : MaxLength;
    if (Used != 0) std::memcpy(Bytes, bytes.data(), Used);
  }
  /// Appends as many bytes as fit.
  void Append(std::string_view bytes) {
    std::size_t room = MaxLength - Used;
    std::size_t count = bytes.size() < room ? bytes.size() : room;
    if (count != 0) std::memcpy(Bytes + Used, bytes.data(), count);
    Used += count;
  }
  ShortString& operator+=(std::string_view bytes) {
    Append(bytes);
    return *this;
  }
  ShortString& operator+=(const ShortString& other) { return *this += other.View(); }

  friend ShortString operator+(ShortString left, std::string_view right) {
    left.Append(right);
    return left;
  }
  friend ShortString operator+(ShortString left, const ShortString& right) {
    left.Append(right.View());
    return left;
  }
  // Without it a string literal on the right would be ambiguous.
  friend ShortString operator+(ShortString left, const char* right) {
    left.Append(right);
    return left;
  }
  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.View() == b.View();
  }
  // std::string_view compares char as unsigned char, shorter prefix first;
  // through compare, which every C++ library has (libc++ 14 has no <=> on it).
  friend std::strong_ordering operator<=>(const ShortString& a, const ShortString& b) {
    return a.View().compare(b.View()) <=> 0;
  }

 private:
  std::size_t Used = 0;
  char Bytes[MaxLength] = {};
};
