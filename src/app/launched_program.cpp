/*
 * Works out, without running anything, which program a launch through env or a shell would start,
 * and whether it can be found. RunnerOf classifies the runner, CommandWords splits the arguments,
 * LaunchedProgram picks the name and the PATH that applies, and ProgramFound takes those two and
 * searches the disk. The words are views into the caller's command line, which must outlive them,
 * while the result holds its own copies. Arguments that leave the program unknown give nothing
 * rather than a guess.
 */
#include "app/launched_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "runtime/children/child_program.h"

namespace {

constexpr std::array<std::string_view, 9> Shells = {"sh",   "bash", "dash", "ash", "ksh",
                                                    "mksh", "zsh",  "yash", "posh"};

// Words a shell takes as its own before any program: reserved words and the
// builtins a launch could name.
constexpr std::array<std::string_view, 41> ShellOwnWords = {
    "!",    "{",    "}",       "[",        ".",      ":",      "alias", "bg",    "break",
    "case", "cd",   "command", "continue", "do",     "done",   "echo",  "elif",  "else",
    "esac", "eval", "exec",    "exit",     "export", "false",  "fg",    "fi",    "for",
    "if",   "jobs", "printf",  "pwd",      "read",   "return", "set",   "shift", "test",
    "then", "trap", "true",    "unset",    "while"};

// env's options that start the program with an empty environment; GNU env
// also takes a long option's beginning, here from "--ignore-e" on, where
// it no longer matches --ignore-signal.
bool ClearsEnvironment(std::string_view word) {
  constexpr std::string_view Long = "--ignore-environment";
  return word == "-i" || word == "-" || (word.size() >= 10 && Long.starts_with(word));
}

bool OneOf(std::string_view word, const auto& words) {
  for (std::string_view known : words)
    if (word == known) return true;
  return false;
}

// Walks env's arguments from the left, keeping `path` as the program would see it. With "-u PATH
// doom" the path becomes the default one and "doom" is the program; with "PATH=/games doom" it is
// looked up in /games.
std::optional<TLaunchedProgram> EnvProgram(const std::vector<std::string_view>& words,
                                           std::string path) {
  std::size_t at = 0;
  for (; at < words.size(); ++at) {
    std::string_view word = words[at];
    if (ClearsEnvironment(word)) {
      path = DefaultPath();
    } else if (word == "-u" && at + 1 < words.size()) {
      if (words[++at] == "PATH") path = DefaultPath();
    } else if (word == "--") {
      ++at;
      break;
    } else if (word.starts_with("-")) {
      // A "-u" with no word after it ends up here too.
      return std::nullopt;
    } else if (std::size_t equals = word.find('='); equals != std::string_view::npos) {
      if (word.substr(0, equals) == "PATH") path = word.substr(equals + 1);
    } else {
      break;
    }
  }
  // Without a program env only prints the environment, so there is nothing to look up.
  if (at >= words.size()) return std::nullopt;
  return TLaunchedProgram{std::string(words[at]), path};
}

std::optional<TLaunchedProgram> ShellProgram(const std::vector<std::string_view>& words,
                                             std::string_view path) {
  bool command = false;
  std::size_t at = 0;
  for (; at < words.size(); ++at) {
    std::string_view word = words[at];
    if (word == "--") {
      ++at;
      break;
    }
    // The first word that is no option ends the options: in "run.sh -c" the shell runs a script,
    // and the -c belongs to that script.
    if (word.size() < 2 || (word[0] != '-' && word[0] != '+')) break;
    if (word.starts_with("--")) continue;  // a long option of bash
    // Options may be clustered, so "-lc" counts as well.
    if (word[0] == '-' && word.find('c') != std::string_view::npos) command = true;
    // -o and -O take the option's name as the next word.
    if (word.find_first_of("oO") != std::string_view::npos) ++at;
  }
  // Skipping an option's name can carry `at` past the end, hence >= here. For "-o pipefail -c
  // doom", `at` goes 0, 2, 3 and stops at "doom".
  if (!command || at >= words.size()) return std::nullopt;
  std::string_view text = words[at];
  // An operator ends the name even without a blank: "doom;ls" gives "doom", and ">log" gives an
  // empty name, which is refused below.
  std::string_view first = text.substr(0, text.find_first_of(";&|<>()\n"));
  if (first.empty() || first.find_first_of("$`\\\"'*?[~=#") != std::string_view::npos ||
      OneOf(first, ShellOwnWords))
    return std::nullopt;
  return TLaunchedProgram{std::string(first), std::string(path)};
}

}  // namespace

TProgramRunner RunnerOf(std::string_view execProgram) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string_view name = execProgram.substr(execProgram.rfind('/') + 1);
  if (name == "env") return TProgramRunner::Env;
  return OneOf(name, Shells) ? TProgramRunner::Shell : TProgramRunner::None;
}

std::vector<std::string_view> CommandWords(std::string_view commandLine) {
  commandLine = commandLine.substr(0, MaxCommandTailLength);
  std::vector<std::string_view> words;
  for (std::size_t at = 0;;) {
    at = commandLine.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) return words;
    // The last word has no blank after it; npos is then cut to the line's end.
    std::size_t end = std::min(commandLine.find_first_of(" \t", at), commandLine.size());
    words.push_back(commandLine.substr(at, end - at));
    at = end;
  }
}

std::optional<TLaunchedProgram> LaunchedProgram(TProgramRunner runner,
                                                const std::vector<std::string_view>& words,
                                                std::string_view path) {
  switch (runner) {
    case TProgramRunner::Env: return EnvProgram(words, std::string(path));
    case TProgramRunner::Shell: return ShellProgram(words, path);
    case TProgramRunner::None: break;
  }
  return std::nullopt;
}

bool ProgramFound(std::string_view name, std::string_view path) {
  auto executable = [](const std::string& file) {
    struct stat status {};
    // Directories usually pass the X_OK test too, so the regular file test is what keeps them out.
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string_view::npos) return executable(std::string(name));
  for (std::size_t at = 0;;) {
    std::size_t end = std::min(path.find(':', at), path.size());
    std::string_view directory = path.substr(at, end - at);
    if (executable((directory.empty() ? std::string(".") : std::string(directory)) + "/" +
                   std::string(name)))
      return true;
    // Tested after the lookup, so an empty path or a trailing colon still gets its turn as the
    // current directory: "/bin:" tries /bin, then ".".
    if (end == path.size()) return false;
    at = end + 1;
  }
}

std::string DefaultPath() {
  std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
  std::string path(size, '\0');
  if (size == 0) return "/bin:/usr/bin";
  ::confstr(_CS_PATH, path.data(), size);
  // confstr counts the closing NUL in its size, which must not stay in the string.
  path.resize(size - 1);
  return path;
}
