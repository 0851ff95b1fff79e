/*
 * Checks how ReadSettings turns config.ini into the four strings of TLauncherSettings. A table of
 * file texts covers line ends, short files, long values and Ctrl-Z; two further tests cover a
 * failed open and the choice between names that differ in case. Each test makes its TTempDir
 * first, since ReadSettings takes only the record to fill and finds the file by itself.
 */
#include "config/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// The last line gets an end too; a case that needs a last line without one appends it by hand.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Lines 1 to 12 named after their number, values on 2, 5, 8 and 11.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line" + std::to_string(i));
  return lines;
}

// The expected values follow the file text in the order of their lines: 2, 5, 8, 11.
struct TSettingsCase {
  const char* Name;
  std::string File;
  std::string LaunchPrefix, ExecProgram, ExecArguments, CatalogueName;
};

const std::string Long300 = std::string(300, 'p');

const TSettingsCase SettingsCases[] = {
    {"twelve lines and more never read", Lines(Numbered(12)) + "line13\r\n\x1A", "line2", "line5",
     "line8", "line11"},
    {"eleven lines", Lines(Numbered(11)), "line2", "line5", "line8", "line11"},
    {"last line without an end", Lines(Numbered(10)) + "line11", "line2", "line5", "line8",
     "line11"},
    {"three lines", Lines(Numbered(3)), "line2", "", "", ""},
    {"empty file", "", "", "", "", ""},
    {"blanks at both ends stay",
     Lines({"", "  pre ", "", "", "\t/bin/x ", "", "", " -a ", "", "", " c.txt "}), "  pre ",
     "\t/bin/x ", " -a ", " c.txt "},
    {"300-byte value is cut and the layout holds",
     Lines({"", "", "", "", Long300, "", "", "args", "", "", "cat"}), "", std::string(255, 'p'),
     "args", "cat"},
    {"CR alone ends lines", Lines(Numbered(12), "\r"), "line2", "line5", "line8", "line11"},
    {"LF alone is one single line", Lines(Numbered(12), "\n"), "", "", "", ""},
    {"Ctrl-Z at the start of line 7", Lines(Numbered(6)) + "\x1Aline7\r\n" + Lines(Numbered(5)),
     "line2", "line5", "", ""},
};

TEST(ReadSettings, ValuesComeFromLines2_5_8And11) {
  for (const TSettingsCase& test : SettingsCases) {
    TTempDir directory;
    WriteFile("config.ini", test.File);
    // The old values show that a line absent from the file sets its string to empty rather than
    // leaving it as it was.
    TLauncherSettings settings{"old", "old", "old", "old"};
    ASSERT_TRUE(ReadSettings(settings)) << test.Name;
    EXPECT_EQ(settings.LaunchPrefix.Str(), test.LaunchPrefix) << test.Name;
    EXPECT_EQ(settings.ExecProgram.Str(), test.ExecProgram) << test.Name;
    EXPECT_EQ(settings.ExecArguments.Str(), test.ExecArguments) << test.Name;
    EXPECT_EQ(settings.CatalogueName.Str(), test.CatalogueName) << test.Name;
  }
}

TEST(ReadSettings, AnOpenFailureGivesFalseAndLeavesTheRecordUntouched) {
  TTempDir directory;
  auto untouched = [] {
    TLauncherSettings settings{"a", "b", "c", "d"};
    bool read = ReadSettings(settings);
    return !read && settings.LaunchPrefix.Str() == "a" && settings.ExecProgram.Str() == "b" &&
           settings.ExecArguments.Str() == "c" && settings.CatalogueName.Str() == "d";
  };
  EXPECT_TRUE(untouched()) << "missing";
  // Now the name exists but is no readable file; the result must be the same as for a missing one.
  mkdir("config.ini", 0755);
  EXPECT_TRUE(untouched()) << "a directory";
}

TEST(ReadSettings, NameIsMatchedExactlyFirstThenIgnoringCase) {
  TTempDir directory;
  WriteFile("CONFIG.INI", Lines({"", "upper"}));
  WriteFile("Config.Ini", Lines({"", "mixed"}));
  TLauncherSettings settings;
  ASSERT_TRUE(ReadSettings(settings));
  EXPECT_EQ(settings.LaunchPrefix.Str(), "upper");  // the first in byte order
  // The other two files are still there, and this name is the last of the three in byte order, so
  // only the exact match can make it win.
  WriteFile("config.ini", Lines({"", "exact"}));
  ASSERT_TRUE(ReadSettings(settings));
  EXPECT_EQ(settings.LaunchPrefix.Str(), "exact");
}

}  // namespace
