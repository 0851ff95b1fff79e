/*
 * Keeps the current text attribute and passes output to the installed sink; a failed sink call
 * ends the process through FatalError with the errno it left.
 */
#include "runtime/ends/console.h"

#include <cerrno>

#include "runtime/ends/ends.h"

namespace {

Console::TSink* Sink = nullptr;
std::uint8_t Attribute = 0x07;

// Ends the process with the fatal-error report when the sink failed.
void Check(bool written, std::string_view where) {
  if (!written) FatalError(errno, where);
}

}  // namespace

namespace Console {

void SetSink(TSink* sink) {
  Sink = sink;
}

bool HasSink() {
  return Sink != nullptr;
}

void SetTextColor(std::uint8_t foreground) {
  // Only the low nibble changes: 0x17 with foreground 0x0C becomes 0x1C.
  Attribute = static_cast<std::uint8_t>((Attribute & 0xF0) | (foreground & 0x0F));
}

void SetTextBackground(std::uint8_t background) {
  // The mask drops bits above the nibble: 0x07 with background 0x11 becomes 0x17.
  Attribute = static_cast<std::uint8_t>((Attribute & 0x0F) | ((background & 0x0F) << 4));
}

std::uint8_t TextAttr() {
  return Attribute;
}

void Write(std::string_view bytes) {
  WriteLine({bytes}, "");
}

void WriteLine(std::initializer_list<std::string_view> parts, std::string_view end) {
  // Without a sink the text is dropped and counts as no failure.
  if (Sink != nullptr) Check(Sink->Text(parts, end, Attribute), "Write");
}

void DefaultColours() {
  if (Sink != nullptr) Check(Sink->DefaultColours(), "DefaultColours");
}

void TextMode() {
  if (Sink != nullptr) Check(Sink->TextMode(), "TextMode");
}

}  // namespace Console
