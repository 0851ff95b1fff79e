#pragma once

#include <string>
#include <string_view>

/// A fresh temporary directory that is the current directory while the
/// object lives; removed with its contents afterwards.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& Path() const { return Directory; }

 private:
  std::string Directory;
  std::string Previous;
};

/// Writes a file in one go, replacing what it held.
void WriteFile(const std::string& name, std::string_view contents);
/// Creates an empty file opened for appending (close-on-exec), as console
/// output or a child's log that several writers share in order.
int OpenAppendFile(const std::string& name);
/// The whole contents of a file, empty when it cannot be read.
std::string ReadFile(const std::string& name);
