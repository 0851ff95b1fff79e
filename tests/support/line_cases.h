#pragma once

#include <string>
#include <vector>

#include "line_model.h"
#include "runtime/strings/short_string.h"

/// Bytes in and the lines every reader of them must give.
struct TLineCase {
  const char* Name;
  std::string Input;
  std::vector<std::string> Lines;
  int LoneLineFeeds = 0;  // LFs that are ordinary bytes, as --check counts them
};

/// A catalogue line of `length` bytes: an 11-byte launch name, then `fill`.
inline std::string LineOfLength(std::size_t length, char fill) {
  return "LONG       " + std::string(length - 11, fill);
}

/// The table of line cases that every reader of text-file input is run
/// through: each kind of line end, Ctrl-Z, the 255-byte cut, NUL bytes. The
/// CR of the "16-byte block" cases is the 16th byte, so blocks of 16 split
/// it from what follows.
inline const std::vector<TLineCase>& LineCases() {
  using namespace std::string_literals;
  const std::string x254 = LineOfLength(254, 'x');
  static const std::vector<TLineCase> cases = {
      {"empty input", "", {}},
      {"CR LF and CR alone end lines", "a\r\nb\rc\r\n", {"a", "b", "c"}},
      {"LF alone is an ordinary byte", "a\nb\r\n", {"a\nb"}, 1},
      {"only one LF after CR belongs to the end", "a\r\n\nb", {"a", "\nb"}, 1},
      {"two CRs give an empty line", "a\r\rb", {"a", "", "b"}},
      {"last line without a line end", "a\r\nlast", {"a", "last"}},
      {"Ctrl-Z inside a line ends the file",
       "ab\x1A"
       "cd\r\nef\r\n",
       {"ab"}},
      {"Ctrl-Z at the start of a line",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"Ctrl-Z right after CR before LF", "a\r\x1A\n", {"a"}},
      {"NUL and high bytes pass", "\0\xFF\x80\r\n"s, {"\0\xFF\x80"s}},
      {"line over 255 is cut and its rest skipped",
       std::string(300, 'x') + "\r\nnext",
       {std::string(255, 'x'), "next"}},
      {"line of exactly 255", std::string(255, 'y') + "\r\n", {std::string(255, 'y')}},
      // The same cases with titles, for the readers of catalogues.
      {"titles: CR alone",
       "A          Alpha\rB          Beta\r",
       {"A          Alpha", "B          Beta"}},
      {"titles: CR LF",
       "A          Alpha\r\nB          Beta\r\n",
       {"A          Alpha", "B          Beta"}},
      {"titles: a lone LF inside a title",
       "A          Al\npha\r\nB          Beta",
       {"A          Al\npha", "B          Beta"},
       1},
      {"titles: LF LF after a CR",
       "A          Alpha\r\n\nB          Beta\r\n",
       {"A          Alpha", "\nB          Beta"},
       1},
      {"titles: CR ending a 16-byte block, its LF in the next",
       "A          Alph\r\nB          Beta\r\n",
       {"A          Alph", "B          Beta"}},
      {"titles: Ctrl-Z starting a 16-byte block, between CR and LF",
       "A          Alph\r\x1A\nB          Beta\r\n",
       {"A          Alph"}},
      {"titles: Ctrl-Z in the middle of a title",
       "A          Alpha\r\nB          Be\x1Ata\r\nC          Gamma\r\n",
       {"A          Alpha", "B          Be"}},
      {"titles: Ctrl-Z at the start of a line",
       "A          Alpha\r\n\x1A"
       "B          Beta\r\n",
       {"A          Alpha"}},
      {"titles: NUL bytes",
       "A          \0Alpha\0\r\nB          \0\r\n"s,
       {"A          \0Alpha\0"s, "B          \0"s}},
      // The 255-byte line is the 254-byte one and a "y", the 256-byte one
      // that and a "z": two distinct titles.
      {"titles: lines of 254, 255 and 256 bytes",
       x254 + "\r\n" + x254 + "y\r\n" + x254 + "yz\r\nA          Alpha",
       {x254, x254 + "y", x254 + "y", "A          Alpha"}},
      {"titles: a line of 300 bytes, then the last line without an end",
       LineOfLength(300, 'w') + "\r\nA          Alpha",
       {LineOfLength(255, 'w'), "A          Alpha"}},
  };
  return cases;
}

/// Every line a text reader or file gives (Eof, ReadLn) up to its end.
template <class TReader>
std::vector<std::string> LinesOf(TReader& reader) {
  std::vector<std::string> lines;
  ShortString line;
  while (!reader.Eof()) {
    reader.ReadLn(line);
    lines.push_back(line.Str());
  }
  return lines;
}
