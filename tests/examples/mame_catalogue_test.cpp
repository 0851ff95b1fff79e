#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace {

// Output of mame -listfull as it comes: a heading, names padded to a column,
// descriptions in quotes, in UTF-8.
constexpr const char* Listfull =
    "Name:             Description:\n"
    "005               \"005\"\n"
    "100lions          \"100 Lions (10219211, NSW/ACT)\"\n"
    "abcdefghijkl      \"A Name Of Twelve\"\n"
    "sf2ce             \"Street Fighter II': Champion Edition (street fighter 2' 920513 etc)\"\n"
    "\n"
    "quotes            \"A \"Quoted\" Word\"\r\n"
    "attache           \"Attach\xC3\xA9 \xC2\xA3"
    "6-X\"\n"
    "fm16beta          \"FM-16\xCE\xB2 \xE2\x80\x99"
    "Tis\"\n"
    "broken            \"Bad \xFF Byte\"\n"
    "averyverylongname \"Another Long One\"\n"
    "abcdefghijk       \"Eleven\"\n";

// Runs the script as the README says, with `arguments` after it; the exit
// status.
int Convert(const std::string& arguments) {
  std::string command = "sh " EXAMPLES_DIR "/mame/listfull-to-catalogue " + arguments +
                        " < listfull.txt > games.cat 2> notes.txt";
  return std::system(command.c_str());
}

// Titles in code page 437 (é 0x82, £ 0x9C; what it lacks as ASCII or ?; a
// byte that is no UTF-8 dropped), CR LF ends, names over 11 columns left out
// and counted.
TEST(TMameCatalogue, WritesElevenColumnNamesAndCodePage437TitlesAndCountsTheLongNames) {
  TTempDir dir;
  WriteFile("listfull.txt", Listfull);
  ASSERT_EQ(Convert(""), 0) << ReadFile("notes.txt");
  EXPECT_EQ(ReadFile("games.cat"),
            "005        005\r\n"
            "100lions   100 Lions (10219211, NSW/ACT)\r\n"
            "sf2ce      Street Fighter II': Champion Edition (street fighter 2' 920513 etc)\r\n"
            "quotes     A \"Quoted\" Word\r\n"
            "attache    Attach\x82 \x9C"
            "6-X\r\n"
            "fm16beta   FM-16? 'Tis\r\n"
            "broken     Bad  Byte\r\n"
            "abcdefghijkEleven\r\n");
  EXPECT_EQ(ReadFile("notes.txt"),
            "listfull-to-catalogue: 8 machines kept; 2 left out, their short names longer than "
            "11 characters\n");
}

// With mame -verifyroms output: the good and best-available sets (clones
// with their parent in brackets) stay, bad and missing ones go.
TEST(TMameCatalogue, KeepsOnlyTheMachinesWhoseSetsMameVerified) {
  TTempDir dir;
  WriteFile("listfull.txt", Listfull);
  WriteFile("verified.txt",
            "romset 005 is good\n"
            "romset sf2ce [sf2] is best available\n"
            "romset quotes is bad\n"
            "romset attache [005] is good\n"
            "romset abcdefghijkl is good\n"
            "4 romsets found, 3 were OK.\n");
  ASSERT_EQ(Convert("verified.txt"), 0) << ReadFile("notes.txt");
  EXPECT_EQ(ReadFile("games.cat"),
            "005        005\r\n"
            "sf2ce      Street Fighter II': Champion Edition (street fighter 2' 920513 etc)\r\n"
            "attache    Attach\x82 \x9C"
            "6-X\r\n");
  EXPECT_EQ(ReadFile("notes.txt"),
            "listfull-to-catalogue: 3 machines kept; 2 left out, their short names longer than "
            "11 characters; 5 left out, their sets not verified good\n");
  EXPECT_NE(Convert("missing.txt"), 0);
  EXPECT_EQ(ReadFile("notes.txt"),
            "listfull-to-catalogue: cannot read missing.txt (the output of mame -verifyroms)\n");
}

}  // namespace
