#include "catalogue/title_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "line_model.h"
#include "temp_dir.h"

namespace {

// A catalogue of random lines: titles from a small pool with shared
// prefixes, NUL and high bytes, every kind of line end, lines over 255 bytes
// and lines without a title.
std::string RandomCatalogue(unsigned seed, int lines) {
  std::mt19937 random(seed);
  const std::string prefixes[] = {"Title 00", "The Legend of ", std::string("\0\x01", 2), "\xFF",
                                  "Z"};
  const char* const ends[] = {"\r\n", "\r", "\r\n\n", "\r\r\n"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string name = "NAME" + std::to_string(i % 1000);
    name.resize(11, ' ');
    text += name;
    switch (random() % 20) {
      case 0: text += std::string(300, 'L'); break;
      case 1: text.resize(text.size() - 5); break;  // no title
      default:
        text += prefixes[random() % 5];
        for (std::size_t k = random() % 4; k != 0; --k) text += "ab \0\x80"[random() % 5];
    }
    text += ends[random() % 4];
  }
  return text;
}

std::vector<std::string> Entries(const TStringCollection& titles, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) out.emplace_back(titles.At(i));
  return out;
}

struct TPlanCase {
  const char* Name;
  TLoadPlan Plan;
};

// Shares that split lines, blocks of a few bytes, rounds and key ranges of
// a few lines: the first page at once and then the whole list are those of
// the model.
TEST(TitleLoader, FirstPageAndWholeListMatchTheModelWhateverThePieces) {
  const TPlanCase plans[] = {
      {"one thread, the machine's blocks", {1, 64 * 1024, 1, 2 << 20, 256 << 10}},
      {"four threads, blocks of 7 bytes", {4, 7, 1, 50, 64}},
      {"fifteen threads, blocks of 100 bytes", {15, 100, 1, 3000, 500}},
      {"more threads than lines' worth of bytes", {15, 4096, 1 << 20, 1 << 20, 1 << 20}},
  };
  TTempDir directory;
  struct {
    const char* Name;
    std::string Catalogue;
  } catalogues[] = {
      {"random lines", RandomCatalogue(1, 3000)},
      {"a Ctrl-Z late in the file", RandomCatalogue(2, 2000) + "\x1A" + RandomCatalogue(3, 500)},
      {"a Ctrl-Z inside a line",
       RandomCatalogue(4, 1500) + "CTRLZ      Cut\x1A here\r\n" + RandomCatalogue(5, 500)},
      {"fewer than 42 distinct titles", "A          One\r\nB          Two\r\nC          One"},
      {"no titles", "SHORT\r\n\r\n"},
  };
  for (const auto& catalogue : catalogues) {
    WriteFile("games.cat", catalogue.Catalogue);
    std::vector<std::string> model = ModelTitles(catalogue.Catalogue);
    for (const TPlanCase& plan : plans) {
      std::string what = std::string(catalogue.Name) + ", " + plan.Name;
      int fd = open("games.cat", O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      TStringCollection titles;
      LoadCatalogueTitles(std::make_unique<TFileBytesAt>(fd), plan.Plan, FirstPageLength, titles,
                          "test");
      std::size_t page = std::min(model.size(), FirstPageLength);
      ASSERT_GE(titles.ReadyCount(), page) << what;
      EXPECT_EQ(Entries(titles, page),
                std::vector<std::string>(model.begin(), model.begin() + page))
          << what;
      // With all titles on the first page there is nothing left to build.
      if (model.size() <= FirstPageLength) {
        EXPECT_TRUE(titles.Complete()) << what;
      }
      ASSERT_EQ(titles.Count(), model.size()) << what;
      EXPECT_EQ(Entries(titles, model.size()), model) << what;
    }
  }
}

// A catalogue cut short while the whole list is being built: the list ends
// where the bytes ended for the build, in order, and nothing fails. The line
// that the cut falls into may give the beginning of its title.
TEST(TitleLoader, ACatalogueTruncatedDuringTheBuildGivesAnOrderedList) {
  TTempDir directory;
  std::string catalogue = RandomCatalogue(7, 60000);
  WriteFile("games.cat", catalogue);
  std::vector<std::string> model = ModelTitles(catalogue);
  int fd = open("games.cat", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  TStringCollection titles;
  LoadCatalogueTitles(std::make_unique<TFileBytesAt>(fd), {4, 4096, 1, 1 << 12, 1 << 12},
                      FirstPageLength, titles, "test");
  ASSERT_EQ(truncate("games.cat", static_cast<off_t>(catalogue.size() / 3)), 0);
  std::vector<std::string> loaded = Entries(titles, titles.Count());
  EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));
  EXPECT_EQ(std::adjacent_find(loaded.begin(), loaded.end()), loaded.end());
  std::size_t cut = 0;
  for (const std::string& title : loaded) {
    if (std::binary_search(model.begin(), model.end(), title)) continue;
    ++cut;
    EXPECT_TRUE(std::any_of(model.begin(), model.end(), [&](const std::string& whole) {
      return whole.starts_with(title);
    })) << title;
  }
  EXPECT_LE(cut, 1u);
}

}  // namespace
