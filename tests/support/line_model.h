#pragma once

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

/// A plain model of the text-file line rules: Ctrl-Z ends the input, CR ends
/// a line and takes one LF after it along, a line keeps its first 255 bytes.
inline std::vector<std::string> ModelLines(std::string text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, std::min<std::size_t>(end - at, 255)));
    at = end + 1;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

/// The distinct non-empty titles (byte 12 on) of lines, in unsigned byte
/// order.
inline std::vector<std::string> TitlesOfLines(const std::vector<std::string>& lines) {
  std::set<std::string> titles;
  for (const std::string& line : lines)
    if (line.size() > 11) titles.insert(line.substr(11));
  return {titles.begin(), titles.end()};
}

/// The distinct non-empty titles of a catalogue's lines.
inline std::vector<std::string> ModelTitles(const std::string& catalogue) {
  return TitlesOfLines(ModelLines(catalogue));
}
