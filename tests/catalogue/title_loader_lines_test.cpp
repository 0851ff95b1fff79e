#include <fcntl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/title_loader.h"
#include "line_cases.h"
#include "strings_of.h"
#include "temp_dir.h"

namespace {

// Every line case loaded by one thread in the machine's blocks, and by many
// threads whose shares begin at bytes all over the file and read it in
// blocks of a few bytes; with a page of 42 titles (the first pass alone)
// and of one (the build after it).
TEST(TitleLoader, GivesTheTitlesOfEveryLineCase) {
  const TLoadPlan plans[] = {
      {1, 64 * 1024, 1, 2 << 20, 256 << 10},
      {15, 1, 1, 8, 8, 1},
      {4, 16, 1, 16, 16, 2},
      {15, 7, 1, 1, 1, 1},
  };
  TTempDir directory;
  for (const TLineCase& test : LineCases()) {
    WriteFile("games.cat", test.Input);
    std::vector<std::string> expected = TitlesOfLines(test.Lines);
    for (const TLoadPlan& plan : plans) {
      for (std::size_t page : {FirstPageLength, std::size_t(1)}) {
        TStringCollection titles;
        LoadCatalogueTitles(std::make_unique<TFileBytesAt>(open("games.cat", O_RDONLY | O_CLOEXEC)),
                            plan, page, titles, "test");
        EXPECT_EQ(StringsOf(titles), expected)
            << test.Name << ", " << plan.Threads << " threads, blocks of " << plan.BlockSize
            << ", a page of " << page;
      }
    }
  }
}

}  // namespace
