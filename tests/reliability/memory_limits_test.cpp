#include <cstdio>
#include <string>

#include "launcher_run.h"

namespace {

constexpr std::string_view KeyCtrlPgDn = "\x1b[6;5~";

// `lines` lines of `distinct` titles "Game 0000000 of the series", each
// title on several lines, in an order unlike the sorted one.
std::string RepeatingCatalogue(int lines, int distinct) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 40);
  char title[40];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(title, sizeof title, "Game %07d of the series",
                  static_cast<int>(static_cast<long long>(i) * 7919 % distinct));
    text += CatalogueLine("GAME", title);
  }
  return text;
}

std::string LastTitle(int distinct) {
  char title[40];
  std::snprintf(title, sizeof title, "Game %07d of the series", distinct - 1);
  return title;
}

class TMemoryLimits : public TLauncherRun {
 protected:
  // Runs the launcher with its address space limited to `kib` KiB through
  // the whole list (its last page), then F10: true when it listed; else it
  // has ended with the report of error 203 and the terminal given back.
  bool ListsOrReportsWithin(long kib, const std::string& lastTitle) {
    TPtyOptions options;
    options.Argv = {"/bin/sh", "-c",
                    "ulimit -v " + std::to_string(kib) + " && exec " LAUNCHER_PATH};
    options.TimeoutMs = 30000;
    StartWith(options);
    Pty->WaitUntil([&] { return Pty->RowText(24).find("F10 Exit") != std::string::npos; });
    Pty->Send("x");
    Pty->WaitUntil([&] { return Pty->RowText(1).find(" GAMES ") != std::string::npos; });
    Pty->Send(KeyCtrlPgDn);
    if (Pty->WaitUntil([&] { return Pty->ScreenText().find(lastTitle) != std::string::npos; })) {
      ExitWithF10();
      return true;
    }
    EXPECT_TRUE(Pty->WaitForExit()) << "neither listed nor ended\n" << Pty->ScreenText();
    EXPECT_EQ(Pty->ExitStatus(), 203) << Pty->Output().substr(0, 2000);
    EXPECT_NE(Pty->Output().find("Runtime error 203 at "), std::string::npos);
    EXPECT_EQ(Pty->Output().find("terminate called"), std::string::npos);
    ExpectGivenBack();
    return false;
  }
};

// Memory running out in any phase of a load, on any thread (the first
// page, the rounds, the merge, the sort, the order, the list itself) ends
// with the report of error 203 and the terminal given back; with enough,
// the list comes whole. Limits swept from where the launcher barely starts
// to where the biggest catalogue lists.
TEST_F(TMemoryLimits, EveryLimitListsOrEndsWithTheReport) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps more than any limit swept";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer maps more than any limit swept";
#endif
#endif
  struct {
    int Lines;
    int Distinct;
    long FromMiB, ToMiB, StepMiB;
  } catalogues[] = {
      {600'000, 400'000, 30, 330, 20},
      {3'000'000, 2'000'000, 60, 480, 30},
  };
  for (const auto& catalogue : catalogues) {
    SCOPED_TRACE(catalogue.Lines);
    WriteFile(Dir.Path() + "/config.ini", SettingsText("/bin/true", ""));
    WriteFile(Dir.Path() + "/games.cat", RepeatingCatalogue(catalogue.Lines, catalogue.Distinct));
    int runs = 0, listed = 0;
    for (long mib = catalogue.FromMiB; mib <= catalogue.ToMiB; mib += catalogue.StepMiB, ++runs) {
      SCOPED_TRACE(std::to_string(mib) + " MiB");
      bool lists = ListsOrReportsWithin(mib * 1024, LastTitle(catalogue.Distinct));
      if (HasFailure()) return;
      listed += lists ? 1 : 0;
      std::printf("%d lines, %ld MiB: %s\n", catalogue.Lines, mib, lists ? "listed" : "error 203");
    }
    // The sweep reaches both ends.
    EXPECT_GT(listed, 0);
    EXPECT_LT(listed, runs);
  }
}

}  // namespace
