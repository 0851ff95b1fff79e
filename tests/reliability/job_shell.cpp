// Runs a program as a job, as an interactive shell does: in a process group
// of its own in the terminal's foreground, below this process, which leads
// the session. When the job stops, takes the terminal back, shows
// "JOB STOPPED" and waits for a line before it gives the terminal back and
// continues the job. Writes the job's pid to job.pid in the current
// directory, outlives a vanished terminal, and when the job has ended writes
// "shell$ " as a shell's prompt and ends with the job's status (128 + the
// signal when a signal ended it). With -w first, it shows "JOB ENDED
// <status>" (or "JOB ENDED BY SIGNAL <number>") instead and waits for a
// line before it ends, so that the terminal outlives the job.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Whether a signal ended the job.
bool Signalled = false;

void Write(int fd, const std::string& text) {
  [[maybe_unused]] ssize_t n = write(fd, text.data(), text.size());
}

void WaitForLine() {
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n') {}
}

// The job's status, 128 + the signal when a signal ended it.
int WaitForJob(pid_t job) {
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return 126;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    Signalled = WIFSIGNALED(status);
    if (Signalled) return 128 + WTERMSIG(status);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    Write(STDOUT_FILENO, "JOB STOPPED\r\n");
    WaitForLine();
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool linger = argc > 1 && std::string(argv[1]) == "-w";
  if (linger) {
    --argc;
    ++argv;
  }
  if (argc < 2) return 126;
  for (int ignored : {SIGHUP, SIGTTOU, SIGINT, SIGQUIT, SIGTSTP}) signal(ignored, SIG_IGN);
  pid_t job = fork();
  if (job < 0) return 126;
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    for (int ignored : {SIGHUP, SIGTTOU, SIGINT, SIGQUIT, SIGTSTP}) signal(ignored, SIG_DFL);
    // Written before the program starts, so that whoever sees the program
    // finds its pid.
    int pidFile = open("job.pid", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Write(pidFile, std::to_string(getpid()) + "\n");
    close(pidFile);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  int status = WaitForJob(job);
  if (linger) {
    tcsetpgrp(STDIN_FILENO, getpgrp());
    std::string how =
        Signalled ? "BY SIGNAL " + std::to_string(status - 128) : std::to_string(status);
    Write(STDOUT_FILENO, "JOB ENDED " + how + "\r\n");
    WaitForLine();
  } else {
    Write(STDOUT_FILENO, "shell$ ");
  }
  return status;
}
