/*
 * Gives a test a directory of its own by making it the process's current directory, so that
 * relative names passed to the file helpers land there.
 */
#include "temp_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TTempDir::TTempDir() : Previous(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "launcher-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, in place.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Directory = pattern;
  std::filesystem::current_path(Directory);
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  // Leaves the directory before removing it. The error_code overloads report failure without
  // throwing, as a destructor must not throw.
  std::filesystem::current_path(Previous, ignored);
  std::filesystem::remove_all(Directory, ignored);
}

void WriteFile(const std::string& name, std::string_view contents) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

int OpenAppendFile(const std::string& name) {
  return open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}
