/*
 * Examines the settings, the program that starts the games and the catalogue, and writes a line
 * for each problem found and, when the settings could be read, a closing summary. CheckSetup hands
 * over to a TSetupCheck, whose Run goes through the three in that order. The order matters:
 * reading the settings fills the fields that the program and catalogue checks work from, and the
 * program's soundness decides whether the catalogue's programs are looked up. Unreadable settings
 * end the run, while later problems are gathered, so one run can report several.
 */
#include "app/check_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue_lines.h"
#include "app/checked_file.h"
#include "app/launched_program.h"
#include "app/shown_text.h"
#include "config/settings.h"
#include "runtime/children/child_program.h"
#include "runtime/files/bytes_at.h"
#include "runtime/files/line_rules.h"
#include "runtime/files/text_file.h"

namespace {

// Converts LF and CR LF line ends alike to CR LF.
constexpr const char* ConvertCommand = "sed -i 's/\\r*$/\\r/' ";
// Line numbers listed in one problem line before the rest is only counted.
constexpr std::size_t ListedLines = 10;

// getcwd fails when the path does not fit in the 4096 bytes or the directory is gone; the fallback
// words still read well inside the messages that embed the result.
std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "the current directory";
  return Quoted(buffer.data());
}

// The first ten items, then how many others.
template <class TItem, class TShow>
std::string ShortList(const std::vector<TItem>& items, TShow show) {
  std::string text;
  // With 12 items this lists ten and the tail below adds " and 2 others"; with exactly ten there
  // is no tail. `show` must return a std::string, because the separator before it is a plain
  // character pointer.
  for (std::size_t i = 0; i < items.size() && i < ListedLines; ++i)
    text += (i == 0 ? "" : ", ") + show(items[i]);
  if (items.size() > ListedLines)
    text += " and " + std::to_string(items.size() - ListedLines) + " others";
  return text;
}

// Expects at least one line number: an empty list would give a bare "lines ". ReportLines tests
// for that before each call.
std::string LineList(const std::vector<long>& lines) {
  return (lines.size() == 1 ? "line " : "lines ") +
         ShortList(lines, [](long line) { return std::to_string(line); });
}

// Error is the errno of a failed read, 0 when there was none. After a failure the two counts cover
// just the blocks read before it.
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
  // Lives outside the loop because it carries state from byte to byte: a CR that ends one block
  // must still pair with an LF that opens the next.
  TLineBytes lines;
  for (std::uint64_t offset = 0;;) {
    long count = source.ReadAt(offset, buffer, sizeof buffer);
    if (count < 0) {
      ends.Error = errno;
      return ends;
    }
    if (count == 0) return ends;
    // A result shorter than `count` means that a Ctrl-Z lies in this block; the test after the
    // inner loop then stops, since input ends there.
    std::size_t counted = InputLength(buffer, static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < counted; ++i) {
      TLineBytes::TKind kind = lines.Next(buffer[i]);
      // For the bytes "a CR LF b LF", the CR is an End and counts as one carriage return, the LF
      // after it is an EndLF and counts as nothing, and the last LF follows "b", so it counts as a
      // lone one.
      if (kind == TLineBytes::End) ++ends.CarriageReturns;
      if (kind != TLineBytes::EndLF && buffer[i] == '\n') ++ends.LoneLineFeeds;
    }
    if (counted != static_cast<std::size_t>(count)) return ends;
    // Advances by what arrived, not by the buffer size, so a short read skips no bytes.
    offset += static_cast<std::uint64_t>(count);
  }
}

// Holds the state of one check. Settings and Program pass results from step to step, and Problems
// adds up, so an object serves a single Run.
class TSetupCheck {
 public:
  TSetupCheck(std::ostream& out, bool standardInputIsTerminal)
      : Out(out), StandardInputIsTerminal(standardInputIsTerminal) {}

  int Run() {
    if (!CheckSettings()) return 1;
    bool programSound = CheckProgram();
    // Called before the summary is begun, since it may write problem lines of its own, which would
    // otherwise land in the middle of that line.
    std::string catalogue = CheckCatalogue(programSound);
    Out << "Settings: LaunchPrefix " << Quoted(Settings.LaunchPrefix.View()) << ", ExecProgram "
        << Quoted(Settings.ExecProgram.View()) << ", ExecArguments "
        << Quoted(Settings.ExecArguments.View()) << ", CatalogueName "
        << Quoted(Settings.CatalogueName.View()) << "; " << catalogue << ".\n";
    return Problems == 0 ? 0 : 1;
  }

 private:
  // Every call makes Run return 1, so use it for faults and write mere information to Out
  // directly.
  void Problem(const std::string& text) {
    Out << text << "\n";
    ++Problems;
  }

  // A file that was opened but gives no bytes to check: false, reported;
  // `endless` says what a file that never ends does to a start.
  bool Readable(const TCheckedFile& file, const std::string& shown, const std::string& endless,
                const std::string& fix) {
    // The branches choose the message; the result depends on Bytes alone. The shift by 20 turns
    // the bound from bytes into MiB.
    if (file.Error != 0)
      Problem(shown + " cannot be read: " + std::strerror(file.Error) + ".");
    else if (file.Terminal)
      Problem(shown + " is a terminal, where the launcher would wait for lines typed in; " + fix +
              ".");
    else if (file.Endless)
      Problem(shown + " does not end: more than " + std::to_string(CheckedStreamBound >> 20) +
              " MiB arrived and still no end, " + endless + "; " + fix + ".");
    return file.Bytes != nullptr;
  }

  // The line ends of a file; `name` is what a command converting it names.
  void CheckLineEnds(TBytesAt& bytes, const std::string& name, const std::string& shown) {
    TLineEnds ends = CountLineEnds(bytes);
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
      // An empty name means standard input, which has no path to put in the command, so the word
      // FILE stands in.
      std::string target = name.empty() ? "FILE" : ShellWord(name);
      Problem(shown + what + "; lines must end in CR or CR LF: convert it with " + ConvertCommand +
              target + " (or unix2dos " + target + ").");
    }
  }

  // Reads config.ini once, through the descriptor it opened: false when
  // nothing could be read.
  bool CheckSettings() {
    std::string name;
    // A negative result is an errno with its sign turned, hence the comparison with -ENOENT and
    // strerror(-fd).
    int fd = OpenSettingsDescriptor(name);
    if (fd < 0) {
      if (fd == -ENOENT)
        Problem("config.ini: not found in " + CurrentDirectory() +
                "; start the launcher in the directory that holds config.ini.");
      else
        Problem("config.ini: cannot be opened in " + CurrentDirectory() + ": " +
                std::strerror(-fd) + "; the launcher would say it is not found.");
      Out << "Nothing read: the launcher would end at once.\n";
      return false;
    }
    TCheckedFile file = ReadChecked(fd);
    if (!Readable(file, name, "and the check reads no further", "make config.ini a file"))
      return false;
    TBytesAtSource source(*file.Bytes);
    TTextReader reader;
    reader.Attach(&source);
    ReadSettingsFrom(reader, Settings);
    CheckLineEnds(*file.Bytes, name, name);
    return true;
  }

  // True when ExecProgram is an executable regular file.
  bool CheckProgram() {
    // Set even when the checks below fail. They run from the general to the particular: an empty
    // name would only get a puzzling error from stat, and a directory can pass the X_OK test, so
    // the file type is tested first.
    Program = TextFileName(Settings.ExecProgram.View());
    std::string shown = "ExecProgram (line 5 of config.ini) " + Quoted(Program);
    struct stat status {};
    if (Program.empty()) {
      Problem(
          "ExecProgram (line 5 of config.ini) is empty; put the path of the program that "
          "starts the games there.");
    } else if (::stat(Program.c_str(), &status) != 0) {
      Problem(shown + ": " + std::strerror(errno) + "; give the program's path (absolute, or " +
              "relative to " + CurrentDirectory() + "): there is no PATH search.");
    } else if (!S_ISREG(status.st_mode)) {
      Problem(shown + " is not a regular file; give the path of the program itself.");
    } else if (::access(Program.c_str(), X_OK) != 0) {
      Problem(shown + " is not executable; make it so with chmod +x " + ShellWord(Program) + ".");
    } else {
      return true;
    }
    return false;
  }

  // Reports each kind of fault once, however many lines have it: 500 lines without a title add one
  // to Problems, not 500.
  void ReportLines(const TCatalogueLines& lines, const std::string& shown, TProgramRunner runner) {
    std::string where = shown + ": ";
    if (!lines.Short.empty())
      Problem(where + LineList(lines.Short) + (lines.Short.size() == 1 ? " holds" : " hold") +
              " no title: a line is an 11-column launch name, then the title from column 12.");
    if (!lines.Unpadded.empty())
      Problem(where + LineList(lines.Unpadded) +
              (lines.Unpadded.size() == 1 ? " holds a launch name" : " hold launch names") +
              " not padded with blanks to 11 columns (a tab, or a blank before more of the "
              "name), so the title begins inside it: " +
              lines.UnpaddedExample + "; pad each launch name with blanks to 11 columns.");
    if (!lines.LongCommands.empty())
      Problem(where + LineList(lines.LongCommands) +
              (lines.LongCommands.size() == 1 ? " gives a command line" : " give command lines") +
              " of more than " + std::to_string(MaxCommandTailLength) +
              " bytes, which the program gets cut; " +
              "shorten ExecArguments (line 8) or LaunchPrefix (line 2).");
    if (!lines.Unfound.empty()) {
      // Unfound can hold names only when a runner was recognised, so anything but Shell here is a
      // program that looks up its own argument.
      bool shell = runner == TProgramRunner::Shell;
      Problem(where +
              (lines.Unfound.size() == 1 ? "the program of launch name "
                                         : "the programs of launch names ") +
              ShortList(lines.Unfound, [](const std::string& name) { return Quoted(name); }) +
              (lines.Unfound.size() == 1 ? " is" : " are") + " not found where " + Quoted(Program) +
              (shell ? " looks up the first word of its command" : " looks up its program") +
              " (a name with a slash as it is, else in PATH); install the games, or correct "
              "LaunchPrefix (line 2) or ExecArguments (line 8).");
    }
  }

  // Returns the summary of the catalogue.
  std::string CheckCatalogue(bool programSound) {
    std::string name = TextFileName(Settings.CatalogueName.View());
    std::string shown =
        name.empty() ? std::string("The catalogue on standard input") : "Catalogue " + Quoted(name);
    const char* fix = "name the catalogue on line 11, or give it as game-launcher < CATALOGUE";
    if (name.empty() && StandardInputIsTerminal) {
      Problem(
          "CatalogueName (line 11 of config.ini) is empty, so the catalogue is read from "
          "standard input, which is the terminal; " +
          std::string(fix) + ".");
      return "catalogue not read";
    }
    TCheckedFile file = ReadChecked(name);
    // Must come before Readable, whose messages suit a file that did open.
    if (!file.Opened) {
      Problem(shown + " (line 11 of config.ini): " + std::strerror(file.Error) +
              " (looked for from " + CurrentDirectory() +
              "); the launcher would say it is not found.");
      return "catalogue not read";
    }
    if (!Readable(file, shown, "so the launcher would never finish reading it", fix))
      return "catalogue not read";
    CheckLineEnds(*file.Bytes, name, shown);
    // The lines' programs are looked up only for an ExecProgram that runs.
    TProgramRunner runner = programSound ? RunnerOf(Program) : TProgramRunner::None;
    TCatalogueLines lines = ReadCatalogueLines(*file.Bytes, Settings, runner);
    ReportLines(lines, shown, runner);
    // Three lines titled A, A and B give "3 lines, 2 distinct titles": Titles is a set, while
    // Count includes repeats and lines with no title.
    return (name.empty() ? std::string("standard input") : Quoted(name)) + ": " +
           std::to_string(lines.Count) + (lines.Count == 1 ? " line, " : " lines, ") +
           std::to_string(lines.Titles.size()) +
           (lines.Titles.size() == 1 ? " distinct title" : " distinct titles");
  }

  std::ostream& Out;
  bool StandardInputIsTerminal;
  // Filled by CheckSettings; the later steps rely on it having returned true.
  TLauncherSettings Settings;
  // The path the launch runs: ExecProgram's first 79 bytes, up to a NUL.
  std::string Program;
  int Problems = 0;
};

}  // namespace

// Returns 0 when no problem was found, else 1. Each call builds a fresh object, so the count
// starts from zero.
int CheckSetup(std::ostream& out, bool standardInputIsTerminal) {
  return TSetupCheck(out, standardInputIsTerminal).Run();
}
