/*
 * Merges a program's environment and starts the program on a given terminal. The caller passes the
 * merged list to the start, which forks, sets up the child and returns its process id without
 * waiting for it.
 */
#include "program_start.h"

#include <signal.h>
#include <unistd.h>
#include <utmp.h>

#include <map>
#include <stdexcept>

// POSIX has the program declare it; <unistd.h> does only with _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

std::vector<std::string> ProgramEnvironment(std::string_view term,
                                            const std::vector<std::string>& extra) {
  std::map<std::string, std::string> byName;
  std::vector<std::string> order;
  auto add = [&](const std::string& entry) {
    // An entry without '=' counts as a name as a whole, since substr then takes everything.
    std::string name = entry.substr(0, entry.find('='));
    if (!byName.count(name)) order.push_back(name);
    byName[name] = entry;
  };
  for (char** e = environ; *e != nullptr; ++e) add(*e);
  add("TERM=" + std::string(term));
  for (const std::string& entry : extra) add(entry);
  std::vector<std::string> merged;
  merged.reserve(order.size());
  for (const std::string& name : order) merged.push_back(byName[name]);
  return merged;
}

pid_t StartOnTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& workDir, int terminal) {
  if (argv.empty()) throw std::invalid_argument("StartOnTerminal: empty argv");
  // Everything the child needs is prepared before fork.
  std::vector<char*> args, envp;
  // These pointers borrow the strings of argv and env, which stay alive until execve has copied
  // them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Makes a new session with this terminal as its controlling one and puts it on descriptors 0
    // to 2.
    if (login_tty(terminal) != 0) _exit(126);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    // An ignored signal stays ignored across execve, so the defaults are set by hand.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and buffered output inherited
    // from the parent.
    _exit(127);
  }
  return child;
}
