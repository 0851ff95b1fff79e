#include "runtime/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/cp437.h"
#include "runtime/ends.h"

namespace {

Console::TWriter Writer = nullptr;
int OutputFd = -1;
std::uint8_t Attribute = 0x07;

bool WriteToOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(OutputFd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0 || errno != EINTR) {
      if (written == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

// Writes every byte or ends the process with the fatal-error report.
void Send(std::string_view bytes, std::string_view where) {
  if (Writer != nullptr && !Writer(bytes)) FatalError(errno, where);
}

}  // namespace

namespace Console {

void SetWriter(TWriter writer) {
  Writer = writer;
}

void SetOutput(int fd) {
  OutputFd = fd;
  Writer = fd >= 0 ? WriteToOutput : nullptr;
}

void SetTextColor(std::uint8_t foreground) {
  Attribute = static_cast<std::uint8_t>((Attribute & 0xF0) | (foreground & 0x0F));
}

void SetTextBackground(std::uint8_t background) {
  Attribute = static_cast<std::uint8_t>((Attribute & 0x0F) | ((background & 0x0F) << 4));
}

std::uint8_t TextAttr() {
  return Attribute;
}

void Write(std::string_view bytes) {
  // The screen's own output may have changed both since the last write:
  // autowrap on and the attribute set last go out before every text.
  // Nothing here allocates: the fatal-error report of exhausted memory
  // comes through this path.
  static constexpr std::string_view AutowrapOn = "\x1b[?7h";
  char buffer[1024];
  std::memcpy(buffer, AutowrapOn.data(), AutowrapOn.size());
  std::size_t used = AutowrapOn.size() + FormatSgr(buffer + AutowrapOn.size(), Attribute);
  for (unsigned char byte : bytes) {
    const char* glyph = Cp437Utf8(byte);
    std::size_t length = std::strlen(glyph);
    if (used + length > sizeof buffer) {
      Send({buffer, used}, "Write");
      used = 0;
    }
    std::copy_n(glyph, length, buffer + used);
    used += length;
  }
  Send({buffer, used}, "Write");
}

void WriteLn() {
  Send("\r\n", "WriteLn");
}

void DefaultColours() {
  Send("\x1b[0m", "DefaultColours");
}

void TextMode() {
  Send("\x1b[0m\x1b[?7h\x1b[?25h\x1b[2J\x1b[H", "TextMode");
}

}  // namespace Console
