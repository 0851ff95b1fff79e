/*
 * Turns a lone known option into a text and an exit status. The whole answer is gathered in memory
 * first, by CheckSetup for --check, and then written to stdout in one piece.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "app/check_setup.h"

namespace {

constexpr std::string_view Usage =
    "Usage: game-launcher [--help | --version | --check]\n"
    "Shows the games of the catalogue named in config.ini, in the current directory,\n"
    "on the whole terminal and starts the one picked with Enter; F10 ends it.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "  --check    read config.ini and the catalogue as a start would, explain every\n"
    "             problem found, one a line, and end with status 1 if there was one\n"
    "\n"
    "Any other command line is ignored. See game-launcher(6).\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  // argc counts the program name too, so `--check --help` gives 3 and is no answer.
  if (argc != 2) return std::nullopt;
  std::string_view option = argv[1];
  if (option != "--help" && option != "--version" && option != "--check") return std::nullopt;
  // A stream is made only for an answer: a start without an option uses none.
  std::ostringstream out;
  int status = 0;
  if (option == "--help")
    out << Usage;
  else if (option == "--version")
    out << "game-launcher " LAUNCHER_FULL_VERSION "\n";
  else
    status = CheckSetup(out, ::isatty(STDIN_FILENO) == 1);
  std::string text = out.str();
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fwrite may only fill stdio's buffer, so a full disk can first show at the flush; either
  // failure turns status 0 into 1.
  return std::fflush(stdout) == 0 && written ? status : 1;
}
