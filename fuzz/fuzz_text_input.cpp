// Feeds arbitrary bytes to ReadSettings as config.ini and to LoadTitles as
// the catalogue, checked against a plain model of the line rules: the four
// values are lines 2, 5, 8 and 11, and the titles are exactly the distinct
// non-empty titles of the lines, strictly ascending. The first input byte
// puts a long line in front, so that line ends meet the reader's block
// boundary.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/settings.h"

namespace {

constexpr std::size_t MaxLine = 255;

// Lines by the text-file rules: Ctrl-Z ends the input, CR ends a line and
// takes one LF after it along, a line keeps its first 255 bytes.
std::vector<std::string> ModelLines(std::string text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, std::min(end - at, MaxLine)));
    at = end + 1;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

void WriteWhole(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

std::string Directory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz_text_input.XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) abort();
  Directory = pattern;
  atexit([] {
    unlink("config.ini");
    unlink("catalogue");
    rmdir(Directory.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A first line that ends up to 300 bytes before the 64 KB block boundary.
  std::string text(TTextReader::BlockSize - 1 - data[0] % 300 * (data[0] & 1), 'x');
  text += '\r';
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> lines = ModelLines(text);
  lines.resize(std::max<std::size_t>(lines.size(), 12));

  WriteWhole("config.ini", text);
  TLauncherSettings settings;
  if (!ReadSettings(settings)) abort();
  if (settings.LaunchPrefix.View() != lines[1] || settings.ExecProgram.View() != lines[4] ||
      settings.ExecArguments.View() != lines[7] || settings.CatalogueName.View() != lines[10])
    abort();

  WriteWhole("config.ini", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\ncatalogue\r\n");
  WriteWhole("catalogue", text);
  LoadTitles();
  std::set<std::string> titles;
  for (const std::string& line : ModelLines(text))
    if (line.size() > LaunchNameLength) titles.insert(line.substr(LaunchNameLength));
  if (GameTitles->Count() != titles.size()) abort();
  std::size_t index = 0;
  for (const std::string& title : titles)  // a std::set is strictly ascending by unsigned bytes
    if (GameTitles->At(index++) != title) abort();
  return 0;
}
