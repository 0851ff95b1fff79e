/*
 * Runs the example script listfull-to-catalogue through the shell on a small listing, then
 * compares the catalogue and the notes on standard error byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace {

// Output of mame -listfull as it comes: a heading, names padded to a column,
// descriptions in quotes.
constexpr const char* Listfull =
    "Name:             Description:\n"
    "005               \"005\"\n"
    "100lions          \"100 Lions (10219211, NSW/ACT)\"\n"
    "abcdefghijkl      \"A Name Of Twelve\"\n"
    "sf2ce             \"Street Fighter II': Champion Edition (street fighter 2' 920513 etc)\"\n"
    "\n"
    "quotes            \"A \"Quoted\" Word\"\r\n"
    "abcdefghijk       \"Eleven\"\n";

// Names are padded to 11 bytes, so one of exactly 11 runs straight into its title, and one of 12
// would spill into it.
TEST(TMameCatalogue, GivesElevenColumnNamesAndCrLfLinesAndLeavesOutLongerNames) {
  TTempDir dir;
  WriteFile("listfull.txt", Listfull);
  std::string command = "sh " EXAMPLES_DIR
                        "/mame/listfull-to-catalogue < listfull.txt > "
                        "games.cat 2> notes.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile("notes.txt");
  // The heading and the empty line give no output, only the outer quotes go, and a CR already in
  // the input is not doubled.
  EXPECT_EQ(ReadFile("games.cat"),
            "005        005\r\n"
            "100lions   100 Lions (10219211, NSW/ACT)\r\n"
            "sf2ce      Street Fighter II': Champion Edition (street fighter 2' 920513 etc)\r\n"
            "quotes     A \"Quoted\" Word\r\n"
            "abcdefghijkEleven\r\n");
  EXPECT_EQ(ReadFile("notes.txt"),
            "listfull-to-catalogue: abcdefghijkl is longer than 11 characters; left out\n");
}

}  // namespace
