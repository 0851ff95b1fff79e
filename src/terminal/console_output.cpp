#include "terminal/console_output.h"

#include <algorithm>

#include "runtime/ends/console.h"
#include "terminal/control_sequences.h"
#include "terminal/tty_write.h"

namespace {

ConsoleOutput::TWriter Writer = nullptr;
int OutputFd = -1;
TTerminalKind Kind;

bool WriteToOutput(std::string_view bytes) {
  return WriteFully(OutputFd, bytes);
}

// Collects output in a fixed buffer, sending it whenever it fills up; the
// first failed write fails the rest.
class TConsoleBuffer {
 public:
  void Append(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no data to copy
    if (Used + bytes.size() > sizeof Bytes) Flush();
    std::copy_n(bytes.data(), bytes.size(), Bytes + Used);
    Used += bytes.size();
  }
  bool Flush() {
    Written = Written && Writer({Bytes, Used});
    Used = 0;
    return Written;
  }

 private:
  char Bytes[1024];
  std::size_t Used = 0;
  bool Written = true;
};

class TTerminalSink final : public Console::TSink {
 public:
  bool Text(std::initializer_list<std::string_view> parts, std::string_view end,
            std::uint8_t attribute) override {
    // The screen's own output may have changed autowrap and the pen since
    // the last write: both go out before every text. The terminal is
    // shifted in between the screen's frames and after a child (the tty
    // shifts in on taking the terminal back); G1 is designated and shifted
    // out around line-drawing glyphs, as the frames do. One line is one
    // write, so the terminal never shows half of it.
    TConsoleBuffer out;
    out.Append(Vt::AutowrapOn);
    // The pen is unknown here: it goes out reset, then both halves.
    char sgr[MaxSgrLength];
    out.Append({sgr, FormatSgrChange(sgr, -1, attribute, Kind.Colours)});
    TCharSets sets{TCharSets::In, false};
    for (std::string_view part : parts) {
      for (unsigned char byte : part) {
        const TGlyph& glyph = Kind.Glyphs[byte];
        out.Append(SelectCharSet(glyph, sets));
        out.Append({glyph.Bytes, glyph.Length});
      }
    }
    out.Append(LeaveGraphics(sets));
    out.Append(end);
    return out.Flush();
  }
  bool DefaultColours() override { return Writer(Vt::ResetAttributes); }
  bool TextMode() override {
    return Writer(Vt::Join<Vt::ResetAttributes, Vt::AutowrapOn, Vt::ShowCursor, Vt::ClearScreen,
                           Vt::CursorHome>);
  }
};

TTerminalSink Sink;

}  // namespace

namespace ConsoleOutput {

void SetWriter(TWriter writer) {
  Writer = writer;
  Console::SetSink(writer != nullptr ? &Sink : nullptr);
}

void SetOutput(int fd) {
  OutputFd = fd;
  SetWriter(fd >= 0 ? WriteToOutput : nullptr);
}

void SetKind(const TTerminalKind& kind) {
  Kind = kind;
}

}  // namespace ConsoleOutput
