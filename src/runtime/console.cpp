#include "runtime/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/ends.h"

namespace {

Console::TWriter Writer = nullptr;
int OutputFd = -1;
std::uint8_t Attribute = 0x07;
TTerminalKind Kind;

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

// Collects output in a fixed buffer, sending it whenever it fills up.
class TConsoleBuffer {
 public:
  void Append(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no data to copy
    if (Used + bytes.size() > sizeof Bytes) Flush();
    std::copy_n(bytes.data(), bytes.size(), Bytes + Used);
    Used += bytes.size();
  }
  void Flush() {
    Send({Bytes, Used}, "Write");
    Used = 0;
  }

  char Bytes[1024];
  std::size_t Used = 0;
};

}  // namespace

namespace Console {

void SetWriter(TWriter writer) {
  Writer = writer;
}

bool HasWriter() {
  return Writer != nullptr;
}

void SetOutput(int fd) {
  OutputFd = fd;
  Writer = fd >= 0 ? WriteToOutput : nullptr;
}

void SetKind(const TTerminalKind& kind) {
  Kind = kind;
}

void SetTextColor(std::uint8_t foreground) {
  Attribute = static_cast<std::uint8_t>((Attribute & 0xF0) | (foreground & 0x0F));
}

void SetTextBackground(std::uint8_t background) {
  // Background 1 over 0x07 gives 0x17.
  Attribute = static_cast<std::uint8_t>((Attribute & 0x0F) | ((background & 0x0F) << 4));
}

std::uint8_t TextAttr() {
  return Attribute;
}

void Write(std::string_view bytes) {
  WriteLine({bytes}, "");
}

void WriteLine(std::initializer_list<std::string_view> parts, std::string_view end) {
  // The screen's own output may have changed autowrap and the pen since the
  // last write: both go out before every text. The G0 character set is
  // ASCII between the screen's frames and after a child (the tty resets it
  // on taking the terminal back); line drawing is switched on as glyphs
  // need it and off again at the end. One line is one write, so the
  // terminal never shows half of it.
  // Nothing here allocates: the fatal-error report of exhausted memory
  // comes through this path.
  TConsoleBuffer out;
  out.Append("\x1b[?7h");
  char sgr[MaxSgrLength];
  out.Append({sgr, FormatSgr(sgr, Attribute, Kind.Colours)});
  TCharSet charSet = TCharSet::Ascii;
  for (std::string_view part : parts) {
    for (unsigned char byte : part) {
      const TGlyph& glyph = Kind.Glyphs[byte];
      out.Append(SelectCharSet(glyph, charSet));
      out.Append({glyph.Bytes, glyph.Length});
    }
  }
  out.Append(LeaveGraphics(charSet));
  out.Append(end);
  out.Flush();
}

void DefaultColours() {
  Send("\x1b[0m", "DefaultColours");
}

void TextMode() {
  Send("\x1b[0m\x1b[?7h\x1b[?25h\x1b[2J\x1b[H", "TextMode");
}

}  // namespace Console
