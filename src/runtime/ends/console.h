#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

/// Console text output: straight onto the terminal at its cursor, in the
/// attribute set last, through the sink the terminal layer installs (which
/// shows every byte as its code page 437 glyph, so no byte of a text reaches
/// the terminal as a control character). Lines end with an explicit CR LF.
namespace Console {
/// Where console text goes. Each call writes everything in one write and
/// returns false (errno set) on failure; none allocates, as the fatal-error
/// report of exhausted memory comes through here.
class TSink {
 public:
  /// The parts one after the other in `attribute`, then `end` as it stands.
  virtual bool Text(std::initializer_list<std::string_view> parts, std::string_view end,
                    std::uint8_t attribute) = 0;
  /// The terminal's default colours (SGR 0).
  virtual bool DefaultColours() = 0;
  /// Attributes reset, cursor shown, screen cleared, cursor home.
  virtual bool TextMode() = 0;

 protected:
  ~TSink() = default;
};

/// Console text goes to `sink`; null: nowhere.
void SetSink(TSink* sink);
/// True once console text goes somewhere.
bool HasSink();
void SetTextColor(std::uint8_t foreground);
void SetTextBackground(std::uint8_t background);
std::uint8_t TextAttr();
void Write(std::string_view bytes);
/// The parts one after the other, then `end` as it stands (CR LF: a whole
/// line), in one write.
void WriteLine(std::initializer_list<std::string_view> parts, std::string_view end = "\r\n");
/// The terminal's default colours (SGR 0) for what follows the last text,
/// as after the fatal-error report; the attribute set last stays for the
/// next text.
void DefaultColours();
/// The 80x25 colour text mode switch: attributes reset, cursor shown,
/// screen cleared, cursor home.
void TextMode();
}  // namespace Console
