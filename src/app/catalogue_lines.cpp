#include "app/catalogue_lines.h"

#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "app/launched_program.h"
#include "app/shown_text.h"
#include "catalogue/catalogue.h"
#include "launch/start_game.h"
#include "runtime/children/child_program.h"
#include "runtime/files/text_file.h"

namespace {

// A launch name with a tab, or with a blank before more of it: a name not
// padded to 11 columns, whose end the title has taken.
bool Unpadded(std::string_view launchName) {
  // Anything but a blank at or after the first blank or tab: a tab counts.
  std::size_t blank = launchName.find_first_of(" \t");
  return blank != std::string_view::npos &&
         launchName.find_first_not_of(' ', blank) != std::string_view::npos;
}

}  // namespace

TCatalogueLines ReadCatalogueLines(TBytesAt& bytes, const TLauncherSettings& settings,
                                   TProgramRunner runner) {
  TCatalogueLines lines;
  const char* variable = std::getenv("PATH");
  std::string path = variable != nullptr ? variable : DefaultPath();
  std::map<std::pair<std::string, std::string>, bool> found;
  std::set<std::string> unfound;
  TBytesAtSource source(bytes);
  TTextReader reader;
  reader.Attach(&source);
  ShortString line;
  while (!reader.Eof()) {
    reader.ReadLn(line);
    long number = ++lines.Count;
    // Blanks and tabs past the cut only separate words: nothing is lost.
    ShortString command = CommandLineFor(settings, line.View());
    std::size_t used = command.View().find_last_not_of(" \t");
    if (used != std::string_view::npos && used >= MaxCommandTailLength)
      lines.LongCommands.push_back(number);
    std::string_view title = LineTitle(line.View());
    if (title.empty()) {
      lines.Short.push_back(number);
      continue;
    }
    lines.Titles.emplace(title);
    std::string_view launchName = LineLaunchName(line.View());
    if (Unpadded(launchName)) {
      if (lines.Unpadded.empty())
        lines.UnpaddedExample = "line " + std::to_string(number) + " lists the title " +
                                Quoted(title) + " and runs " + Quoted(launchName);
      lines.Unpadded.push_back(number);
    }
    if (auto launched = LaunchedProgram(runner, CommandWords(command.View()), path)) {
      auto known = found.try_emplace({launched->Name, launched->Path});
      if (known.second) known.first->second = ProgramFound(launched->Name, launched->Path);
      std::string name(launchName.substr(0, launchName.find_last_not_of(' ') + 1));
      if (!known.first->second && unfound.insert(name).second) lines.Unfound.push_back(name);
    }
  }
  return lines;
}
