#include "terminal/input_charset.h"

TInputCharset TInputCharset::ForCodeset(const TCodesetBytes& codeset) {
  TInputCharset charset;
  charset.IsUtf8 = false;
  // Only glyphs from 0x80 count: those below are ASCII or PC symbols that a
  // typed byte from 0x80 (a pilcrow, say) does not stand for as a key.
  for (int cp437 = 0x80; cp437 < 256; ++cp437) {
    int own = codeset[cp437];
    if (own >= 0x80 && own < 256) charset.Cp437Bytes[own - 0x80] = static_cast<std::uint8_t>(cp437);
  }
  return charset;
}
