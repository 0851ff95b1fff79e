#include "terminal/sgr_colours.h"

#include <cstring>

#include "terminal/control_sequences.h"

namespace {

// PC colour order (blue first) to ANSI order (red first) within each half.
constexpr unsigned AnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text mode palette, as 0xRRGGBB.
constexpr std::uint32_t VgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

class TSgrWriter {
 public:
  explicit TSgrWriter(char* out) : Out(out) {}

  void Text(std::string_view text) { Length += text.copy(Out + Length, text.size()); }
  void Text(char c) { Out[Length++] = c; }

  void Number(unsigned value) {
    if (value >= 100) Out[Length++] = static_cast<char>('0' + value / 100);
    if (value >= 10) Out[Length++] = static_cast<char>('0' + value / 10 % 10);
    Out[Length++] = static_cast<char>('0' + value % 10);
  }

  void Colour(std::uint8_t colour, bool background, TColourMode mode) {
    colour &= 0x0F;
    if (mode == TColourMode::Sixteen) {
      // 30-37 and 90-97 for the foreground, ten more for the background.
      unsigned base = Vt::SgrForeground + ((colour & 8) != 0 ? Vt::SgrBright : 0) +
                      (background ? Vt::SgrBackground : 0);
      Number(AnsiOrder[colour & 7] + base);
      return;
    }
    Text(background ? Vt::SgrRgbBackground : Vt::SgrRgbForeground);
    std::uint32_t rgb = VgaRgb[colour];
    Number(rgb >> 16);
    Text(Vt::SgrSeparator);
    Number(rgb >> 8 & 0xFF);
    Text(Vt::SgrSeparator);
    Number(rgb & 0xFF);
  }

  std::size_t Length = 0;

 private:
  char* Out;
};

}  // namespace

TColourMode ColourModeFor(const char* colorTerm) {
  if (colorTerm == nullptr) return TColourMode::Sixteen;
  bool full = std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0;
  return full ? TColourMode::TrueColour : TColourMode::Sixteen;
}

std::size_t FormatSgr(char* out, std::uint8_t attribute, TColourMode mode) {
  TSgrWriter sgr(out);
  sgr.Text(Vt::Csi);
  sgr.Colour(attribute & 0x0F, false, mode);
  sgr.Text(Vt::SgrSeparator);
  sgr.Colour(attribute >> 4, true, mode);
  sgr.Text(Vt::SgrEnd);
  return sgr.Length;
}

std::size_t FormatSgrChange(char* out, int from, std::uint8_t to, TColourMode mode) {
  if (from == to) return 0;
  bool foreground = from < 0 || (from & 0x0F) != (to & 0x0F);
  bool background = from < 0 || (from & 0xF0) != (to & 0xF0);
  // Terminals that show 90-97 by setting bold (the Linux console) keep it
  // through 30-37: a dark foreground after a bright one resets intensity,
  // or everything when both halves change anyway (one byte shorter).
  bool dims = from >= 0 && (from & 0x08) != 0 && (to & 0x08) == 0;
  bool reset = from < 0 || (dims && background);
  TSgrWriter sgr(out);
  sgr.Text(Vt::Csi);
  if (reset) {
    sgr.Text(Vt::SgrResetParameter);
  } else if (dims) {
    sgr.Text(Vt::SgrNormalIntensityParameter);
  }
  if (foreground) sgr.Colour(to & 0x0F, false, mode);
  if (foreground && background) sgr.Text(Vt::SgrSeparator);
  if (background) sgr.Colour(to >> 4, true, mode);
  sgr.Text(Vt::SgrEnd);
  return sgr.Length;
}

std::string SgrForAttribute(std::uint8_t attribute, TColourMode mode) {
  char out[MaxSgrLength];
  return std::string(out, FormatSgr(out, attribute, mode));
}
