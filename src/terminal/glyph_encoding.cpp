/*
 * Builds the table of bytes to send for each screen byte, and tracks the shift state those bytes
 * depend on. The LineDrawing flag set while building is what SelectCharSet later reads. Both shift
 * functions update the caller's TCharSets at once, so the bytes they return must be sent, in
 * order, or the record no longer matches the terminal.
 */
#include "terminal/glyph_encoding.h"

#include <cstring>

#include "runtime/strings/cp437.h"
#include "terminal/control_sequences.h"

namespace {

bool IsControl(int byte) {
  return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0);
}

TGlyph SingleByte(unsigned char byte, bool lineDrawing) {
  TGlyph glyph;
  glyph.Bytes[0] = static_cast<char>(byte);
  glyph.Length = 1;
  glyph.LineDrawing = lineDrawing;
  return glyph;
}

}  // namespace

TGlyphEncoding TGlyphEncoding::Utf8() {
  TGlyphEncoding encoding;
  for (int byte = 0; byte < 256; ++byte) {
    TGlyph& glyph = encoding.Glyphs[byte];
    const char* utf8 = Cp437Utf8(static_cast<unsigned char>(byte));
    glyph.Length = static_cast<std::uint8_t>(std::strlen(utf8));
    // The NUL is not copied; the zeroed Bytes supply it, so a form may take three bytes at most.
    std::memcpy(glyph.Bytes, utf8, glyph.Length);
  }
  return encoding;
}

TGlyphEncoding TGlyphEncoding::ForCodeset(const TCodesetBytes& codeset) {
  TGlyphEncoding encoding;
  for (int byte = 0; byte < 256; ++byte) {
    auto cp437 = static_cast<unsigned char>(byte);
    int own = codeset[cp437];
    char graphics = Cp437DecGraphics(cp437);
    // An own byte of 0x9B, a control, falls through to graphics or ASCII, as does -1.
    if (own >= 0 && own < 256 && !IsControl(own))
      encoding.Glyphs[cp437] = SingleByte(static_cast<unsigned char>(own), false);
    else if (graphics != 0)
      encoding.Glyphs[cp437] = SingleByte(static_cast<unsigned char>(graphics), true);
    else
      encoding.Glyphs[cp437] = SingleByte(static_cast<unsigned char>(Cp437Ascii(cp437)), false);
  }
  return encoding;
}

std::string_view SelectCharSet(const TGlyph& glyph, TCharSets& sets) {
  if (!glyph.LineDrawing) {
    // Unknown differs from In, so SI is sent then too.
    if (sets.Shift == TCharSets::In) return {};
    sets.Shift = TCharSets::In;
    return Vt::ShiftIn;
  }
  if (!sets.G1Graphics) {
    sets.G1Graphics = true;
    sets.Shift = TCharSets::Out;
    return Vt::Join<Vt::G1Graphics, Vt::ShiftOut>;
  }
  if (sets.Shift == TCharSets::Out) return {};
  sets.Shift = TCharSets::Out;
  return Vt::ShiftOut;
}

std::string_view LeaveGraphics(TCharSets& sets) {
  if (sets.Shift != TCharSets::Out) return {};
  sets.Shift = TCharSets::In;
  return Vt::ShiftIn;
}
