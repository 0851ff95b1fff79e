// Loaded into a program under test with LD_PRELOAD: a posix_spawn that
// starts a child writes the child's pid to the file named by
// SIGNALLED_SPAWN_PID, then raises the signal numbered SIGNALLED_SPAWN on
// the calling thread, as if it came the moment the child started.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, char* const argv[],
                           char* const envp[]) {
  using TSpawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                         const posix_spawnattr_t*, char* const[], char* const[]);
  static auto next = reinterpret_cast<TSpawn>(dlsym(RTLD_NEXT, "posix_spawn"));
  int result = next(pid, path, actions, attributes, argv, envp);
  const char* name = std::getenv("SIGNALLED_SPAWN_PID");
  const char* number = std::getenv("SIGNALLED_SPAWN");
  if (result != 0 || name == nullptr || number == nullptr) return result;
  int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string text = std::to_string(*pid) + "\n";
  [[maybe_unused]] ssize_t n = write(file, text.data(), text.size());
  close(file);
  raise(std::atoi(number));
  return result;
}
