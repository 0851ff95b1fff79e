// DOSBox from Debian started from the launcher, headless (SDL's dummy video
// and audio drivers), on two DOS programs the test makes.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "launcher_run.h"

namespace {

// A DOS .COM program that writes "ran" into NAME.TXT and ends with status 0.
std::string ComProgram(const std::string& name) {
  std::string file = name + ".TXT";
  file += '\0';
  constexpr int FileAt = 0x100 + 30, Length = 3;
  const int textAt = FileAt + static_cast<int>(file.size());
  const unsigned char code[] = {0xB4,
                                0x3C,
                                0x31,
                                0xC9,  // AH=3Ch create, CX=0 attributes
                                0xBA,
                                FileAt & 0xFF,
                                FileAt >> 8,
                                0xCD,
                                0x21,  // DX=the name; INT 21h
                                0x89,
                                0xC3,
                                0xB4,
                                0x40,
                                0xB9,
                                Length,
                                0,  // BX=the handle; AH=40h write, CX
                                0xBA,
                                static_cast<unsigned char>(textAt & 0xFF),  // DX=the text
                                static_cast<unsigned char>(textAt >> 8),
                                0xCD,
                                0x21,  // INT 21h
                                0xB4,
                                0x3E,
                                0xCD,
                                0x21,  // AH=3Eh close
                                0xB8,
                                0x00,
                                0x4C,
                                0xCD,
                                0x21};  // AX=4C00h end, status 0
  static_assert(sizeof code == 30);
  return std::string(reinterpret_cast<const char*>(code), sizeof code) + file + "ran";
}

using TDosBox = TLauncherRun;

// As the README's DOSBox settings say: dosbox -exit and the program's file,
// which DOSBox mounts the folder of as C: and runs; it ends after it and the
// launcher shows the list again.
TEST_F(TDosBox, RunsEachDosProgramAndComesBackToTheList) {
  if (::access("/usr/bin/dosbox", X_OK) != 0)
    GTEST_SKIP() << "DOSBox is not installed (/usr/bin/dosbox): apt-get install dosbox";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // DOSBox writes its settings file under HOME on its first run.
  setenv("HOME", Dir.Path().c_str(), 1);
  for (const char* name : {"GAME1", "GAME2"})
    WriteFile(std::string(name) + ".COM", ComProgram(name));
  WriteFile("config.ini", SettingsText("/usr/bin/dosbox", "-exit"));
  WriteFile("games.cat",
            CatalogueLine("GAME1.COM", "First Game") + CatalogueLine("GAME2.COM", "Second Game"));
  ASSERT_NO_FATAL_FAILURE(Browse());
  for (const char* name : {"GAME1", "GAME2"}) {
    std::size_t before = Pty->Output().size();
    Pty->Send(name == std::string("GAME1") ? std::string(KeyEnter)
                                           : std::string(KeyDown) + std::string(KeyEnter));
    // The echo: the program, then the command line (the arguments first).
    ASSERT_TRUE(WaitForOutput(std::string("/usr/bin/dosbox-exit ") + name + ".COM", before))
        << Pty->Output().substr(before);
    ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
    EXPECT_EQ(ReadFile(std::string(name) + ".TXT"), "ran");
  }
  ExitWithF10();
}

}  // namespace
