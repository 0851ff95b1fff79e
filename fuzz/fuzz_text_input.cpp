// Feeds arbitrary bytes to ReadSettings as config.ini and to LoadTitles as
// the catalogue, checked against a plain model of the line rules: the four
// values are lines 2, 5, 8 and 11, and the titles are exactly the distinct
// non-empty titles of the lines, strictly ascending, the first page among
// them at once. The first input byte puts a long line in front, so that line
// ends meet the reader's block boundary.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/title_loader.h"
#include "config/settings.h"
#include "line_model.h"

namespace {

void WriteWhole(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

std::string Directory;

// The first page is there at once and is the first titles; the whole list
// is exactly the model's.
void ExpectTitles(const TStringCollection& loaded, const std::vector<std::string>& titles) {
  std::size_t ready = loaded.ReadyCount();
  if (ready != std::min(titles.size(), FirstPageLength) && ready != titles.size()) abort();
  for (std::size_t i = 0; i < ready; ++i)
    if (loaded.At(i) != titles[i]) abort();
  if (loaded.Count() != titles.size()) abort();
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (loaded.At(i) != titles[i]) abort();
}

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
  const std::vector<std::string> titles = ModelTitles(text);
  LoadTitles();
  ExpectTitles(*GameTitles, titles);
  // Again on three threads with small blocks, shares, rounds and ranges, so
  // that lines and Ctrl-Z fall across all of them.
  int fd = open("catalogue", O_RDONLY | O_CLOEXEC);
  if (fd < 0) abort();
  TLoadPlan plan{3, 4096, 1, 8192, 2048};
  TStringCollection pieces;
  LoadCatalogueTitles(std::make_unique<TFileBytesAt>(fd), plan, FirstPageLength, pieces, "fuzz");
  ExpectTitles(pieces, titles);
  return 0;
}
