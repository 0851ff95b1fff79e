#include "terminal/terminal_kind.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/strings/cp437.h"

bool IsUtf8Codeset(std::string_view codeset) {
  std::string letters;
  for (char c : codeset)
    if (c != '-' && c != '_')
      letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return letters == "utf8";
}

bool IsDumbTerminal(const char* term) {
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

std::string LocaleCodeset() {
  std::string codeset = "ANSI_X3.4-1968";
  // Only the name is wanted: the rest of the program keeps the C locale, so
  // that no library call starts to read bytes in the user's character set.
  if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

TCodesetBytes ProbeCodeset(const std::string& codeset) {
  TCodesetBytes bytes;
  bytes.fill(-1);
  iconv_t converter = iconv_open(codeset.c_str(), "UTF-32LE");
  // iconv_open fails with (iconv_t)-1: an all-ones pointer.
  if (reinterpret_cast<std::uintptr_t>(converter) == ~std::uintptr_t{0}) return bytes;
  for (int byte = 0; byte < 256; ++byte) {
    std::uint32_t code = Cp437CodePoint(static_cast<unsigned char>(byte));
    unsigned char in[4] = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8),
                           static_cast<unsigned char>(code >> 16), 0};
    char out[8];
    char* inPtr = reinterpret_cast<char*>(in);
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // initial shift state
    // Only an exact conversion counts: a glibc count of irreversible ones
    // means a substitute.
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == 0 &&
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == 0 && outPtr - out == 1)
      bytes[byte] = static_cast<unsigned char>(out[0]);
  }
  iconv_close(converter);
  return bytes;
}

TTerminalKind ProbeTerminalKind() {
  TTerminalKind kind;
  std::string codeset = LocaleCodeset();
  if (!IsUtf8Codeset(codeset)) {
    TCodesetBytes bytes = ProbeCodeset(codeset);
    kind.Glyphs = TGlyphEncoding::ForCodeset(bytes);
    kind.Input = TInputCharset::ForCodeset(bytes);
  }
  kind.Colours = ColourModeFor(std::getenv("COLORTERM"));
  return kind;
}
