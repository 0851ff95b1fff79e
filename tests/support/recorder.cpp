// A stand-in child program for launch tests: appends one record per run to
// the file named by RECORDER_LOG, "[argv0][argv1]...\n", with '[', ']', '\'
// and bytes outside printable ASCII written as \xHH.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* logName = std::getenv("RECORDER_LOG");
  if (logName == nullptr) return 2;
  std::string record;
  for (int i = 0; i < argc; ++i) {
    record += '[';
    for (const char* p = argv[i]; *p != '\0'; ++p) {
      unsigned char byte = static_cast<unsigned char>(*p);
      if (byte < 0x20 || byte >= 0x7F || byte == '[' || byte == ']' || byte == '\\') {
        static constexpr char Hex[] = "0123456789ABCDEF";
        record += "\\x";
        record += Hex[byte >> 4];
        record += Hex[byte & 15];
      } else {
        record += static_cast<char>(byte);
      }
    }
    record += ']';
  }
  record += '\n';
  int log = open(logName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0 || write(log, record.data(), record.size()) != static_cast<ssize_t>(record.size()))
    return 3;
  return 0;
}
