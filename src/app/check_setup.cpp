#include "app/check_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "launch/start_game.h"
#include "runtime/bytes_at.h"
#include "runtime/child_program.h"
#include "runtime/kept_stream.h"
#include "runtime/line_rules.h"
#include "runtime/text_file.h"

namespace {

// Converts LF and CR LF line ends alike to CR LF.
constexpr const char* ConvertCommand = "sed -i 's/\\r*$/\\r/' ";
// Line numbers listed in one problem line before the rest is only counted.
constexpr std::size_t ListedLines = 10;

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "the current directory";
  return buffer.data();
}

// A value in double quotes, control bytes as \xHH so that they cannot act on
// the terminal.
std::string Quoted(std::string_view value) {
  std::string text = "\"";
  for (char byte : value) {
    auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      text += escaped;
    } else {
      text += byte;
    }
  }
  return text + "\"";
}

std::string LineList(const std::vector<long>& lines) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < lines.size() && i < ListedLines; ++i)
    text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
  if (lines.size() > ListedLines)
    text += " and " + std::to_string(lines.size() - ListedLines) + " others";
  return text;
}

struct TLineEnds {
  long CarriageReturns = 0;
  long LoneLineFeeds = 0;
  int Error = 0;
};

// Counts the CRs and the LFs that do not follow a CR, up to a Ctrl-Z: the
// LFs that the line rules take as ordinary bytes.
TLineEnds CountLineEnds(TBytesAt& source) {
  TLineEnds ends;
  char buffer[TTextReader::BlockSize];
  TLineBytes lines;
  for (std::uint64_t offset = 0;;) {
    long count = source.ReadAt(offset, buffer, sizeof buffer);
    if (count < 0) {
      ends.Error = errno;
      return ends;
    }
    if (count == 0) return ends;
    std::size_t counted = InputLength(buffer, static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < counted; ++i) {
      TLineBytes::TKind kind = lines.Next(buffer[i]);
      if (kind == TLineBytes::End) ++ends.CarriageReturns;
      if (kind != TLineBytes::EndLF && buffer[i] == '\n') ++ends.LoneLineFeeds;
    }
    if (counted != static_cast<std::size_t>(count)) return ends;
    offset += static_cast<std::uint64_t>(count);
  }
}

class TSetupCheck {
 public:
  TSetupCheck(std::ostream& out, bool standardInputIsTerminal)
      : Out(out), StandardInputIsTerminal(standardInputIsTerminal) {}

  int Run() {
    if (!CheckSettings()) {
      Out << "Nothing read: the launcher would end at once.\n";
      return 1;
    }
    CheckProgram();
    std::string catalogue = CheckCatalogue();
    Out << "Settings: LaunchPrefix " << Quoted(Settings.LaunchPrefix.View()) << ", ExecProgram "
        << Quoted(Settings.ExecProgram.View()) << ", ExecArguments "
        << Quoted(Settings.ExecArguments.View()) << ", CatalogueName "
        << Quoted(Settings.CatalogueName.View()) << "; " << catalogue << ".\n";
    return Problems == 0 ? 0 : 1;
  }

 private:
  void Problem(const std::string& text) {
    Out << text << "\n";
    ++Problems;
  }

  // The line ends of a file by name, or of the standard input for an empty
  // name, opened as a start opens the catalogue (a stream read once and
  // kept); a file that cannot be opened has been reported already.
  void CheckLineEnds(const std::string& name, const std::string& shown) {
    TOpenedFile opened = OpenKeepingStreams(name.c_str());
    if (opened.Error != 0) return;
    TLineEnds ends = CountLineEnds(*OpenedBytesAt(opened));
    if (ends.Error != 0) {
      Problem(shown + " cannot be read: " + std::strerror(ends.Error) + ".");
    } else if (ends.LoneLineFeeds != 0) {
      std::string what =
          ends.CarriageReturns == 0
              ? " ends its lines with LF alone, so it reads as one single line"
              : " has " + std::to_string(ends.LoneLineFeeds) +
                    (ends.LoneLineFeeds == 1 ? " line end of LF alone, which reads"
                                             : " line ends of LF alone, which read") +
                    " as part of a line";
      std::string target = name.empty() ? "FILE" : name;
      Problem(shown + what + "; lines must end in CR or CR LF: convert it with " + ConvertCommand +
              target + " (or unix2dos " + target + ").");
    }
  }

  bool CheckSettings() {
    TTextFile file;
    std::string name;
    if (int error = OpenSettingsFile(file, name)) {
      if (error == ENOENT)
        Problem("config.ini: not found in " + CurrentDirectory() +
                "; start the launcher in the directory that holds config.ini.");
      else
        Problem("config.ini: cannot be opened in " + CurrentDirectory() + ": " +
                std::strerror(error) + "; the launcher would say it is not found.");
      return false;
    }
    ReadSettingsFrom(file, Settings);
    CheckLineEnds(name, name);
    return true;
  }

  void CheckProgram() {
    // The path the launch runs: its first 79 bytes, up to a NUL.
    std::string path = TextFileName(Settings.ExecProgram.View());
    std::string shown = "ExecProgram (line 5 of config.ini) " + Quoted(path);
    struct stat status {};
    if (path.empty()) {
      Problem(
          "ExecProgram (line 5 of config.ini) is empty; put the path of the program that "
          "starts the games there.");
    } else if (::stat(path.c_str(), &status) != 0) {
      Problem(shown + ": " + std::strerror(errno) + "; give the program's path (absolute, or " +
              "relative to " + CurrentDirectory() + "): there is no PATH search.");
    } else if (!S_ISREG(status.st_mode)) {
      Problem(shown + " is not a regular file; give the path of the program itself.");
    } else if (::access(path.c_str(), X_OK) != 0) {
      Problem(shown + " is not executable; make it so with chmod +x " + path + ".");
    }
  }

  // Returns the summary of the catalogue.
  std::string CheckCatalogue() {
    std::string name = TextFileName(Settings.CatalogueName.View());
    std::string shown =
        name.empty() ? std::string("The catalogue on standard input") : "Catalogue " + Quoted(name);
    if (name.empty() && StandardInputIsTerminal) {
      Problem(
          "CatalogueName (line 11 of config.ini) is empty, so the catalogue is read from "
          "standard input, which is the terminal; name the catalogue on line 11, or give it "
          "as game-launcher < CATALOGUE.");
      return "catalogue not read";
    }
    TTextFile catalogue(TTextFile::KeepStreams);
    catalogue.Assign(name);
    if (int error = catalogue.Reset()) {
      Problem(shown + " (line 11 of config.ini): " + std::strerror(error) + " (looked for from " +
              CurrentDirectory() + "); the launcher would say it is not found.");
      return "catalogue not read";
    }
    CheckLineEnds(name, shown);

    std::set<std::string> titles;
    std::vector<long> shortLines;
    std::vector<long> longCommands;
    long number = 0;
    ShortString line;
    while (!catalogue.Eof()) {
      catalogue.ReadLn(line);
      ++number;
      std::string_view title = LineTitle(line.View());
      if (title.empty())
        shortLines.push_back(number);
      else
        titles.emplace(title);
      // Blanks and tabs past the cut only separate words: nothing is lost.
      ShortString command = CommandLineFor(Settings, line.View());
      std::size_t used = command.View().find_last_not_of(" \t");
      if (used != std::string_view::npos && used >= MaxCommandTailLength)
        longCommands.push_back(number);
    }
    std::string where = shown + ": ";
    if (!shortLines.empty())
      Problem(where + LineList(shortLines) + (shortLines.size() == 1 ? " holds" : " hold") +
              " no title: a line is an 11-column launch name, then the title from column 12.");
    if (!longCommands.empty())
      Problem(where + LineList(longCommands) +
              (longCommands.size() == 1 ? " gives a command line" : " give command lines") +
              " of more than " + std::to_string(MaxCommandTailLength) +
              " bytes, which the program gets cut; " +
              "shorten ExecArguments (line 8) or LaunchPrefix (line 2).");
    return (name.empty() ? std::string("standard input") : Quoted(name)) + ": " +
           std::to_string(number) + (number == 1 ? " line, " : " lines, ") +
           std::to_string(titles.size()) +
           (titles.size() == 1 ? " distinct title" : " distinct titles");
  }

  std::ostream& Out;
  bool StandardInputIsTerminal;
  TLauncherSettings Settings;
  int Problems = 0;
};

}  // namespace

int CheckSetup(std::ostream& out, bool standardInputIsTerminal) {
  return TSetupCheck(out, standardInputIsTerminal).Run();
}
