#include "terminal/glyph_encoding.h"

#include <cstring>

#include "runtime/cp437.h"
#include "terminal/control_sequences.h"

namespace {

bool IsControl(int byte) {
  return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0);
}

// A one-byte glyph; only GL bytes 0x5F-0x7E differ between the two sets.
TGlyph SingleByte(unsigned char byte, TGlyph::TNeeds set) {
  TGlyph glyph;
  glyph.Bytes[0] = static_cast<char>(byte);
  glyph.Length = 1;
  glyph.Needs = byte >= 0x5F && byte <= 0x7E ? set : TGlyph::Any;
  return glyph;
}

}  // namespace

TGlyphEncoding TGlyphEncoding::Utf8() {
  TGlyphEncoding encoding;
  for (int byte = 0; byte < 256; ++byte) {
    TGlyph& glyph = encoding.Glyphs[byte];
    const char* utf8 = Cp437Utf8(static_cast<unsigned char>(byte));
    glyph.Length = static_cast<std::uint8_t>(std::strlen(utf8));
    std::memcpy(glyph.Bytes, utf8, glyph.Length);
    if (glyph.Length == 1)
      glyph.Needs = SingleByte(static_cast<unsigned char>(utf8[0]), TGlyph::Ascii).Needs;
  }
  return encoding;
}

TGlyphEncoding TGlyphEncoding::ForCodeset(const TCodesetBytes& codeset) {
  TGlyphEncoding encoding;
  for (int byte = 0; byte < 256; ++byte) {
    auto cp437 = static_cast<unsigned char>(byte);
    int own = codeset[cp437];
    char graphics = Cp437DecGraphics(cp437);
    if (own >= 0 && own < 256 && !IsControl(own))
      encoding.Glyphs[cp437] = SingleByte(static_cast<unsigned char>(own), TGlyph::Ascii);
    else if (graphics != 0)
      encoding.Glyphs[cp437] = SingleByte(static_cast<unsigned char>(graphics), TGlyph::Graphics);
    else
      encoding.Glyphs[cp437] =
          SingleByte(static_cast<unsigned char>(Cp437Ascii(cp437)), TGlyph::Ascii);
  }
  return encoding;
}

std::string_view SelectCharSet(const TGlyph& glyph, TCharSet& current) {
  if (glyph.Needs == TGlyph::Ascii && current != TCharSet::Ascii) {
    current = TCharSet::Ascii;
    return Vt::G0Ascii;
  }
  if (glyph.Needs == TGlyph::Graphics && current != TCharSet::Graphics) {
    current = TCharSet::Graphics;
    return Vt::G0Graphics;
  }
  return {};
}

std::string_view LeaveGraphics(TCharSet& current) {
  if (current != TCharSet::Graphics) return {};
  current = TCharSet::Ascii;
  return Vt::G0Ascii;
}
