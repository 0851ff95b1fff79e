/*
 * Builds the variable list for a program under test and encodes code points as UTF-8.
 */
#include "program_environment.h"

#include <map>

// POSIX has the program declare it; <unistd.h> does only with _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

std::vector<std::string> ProgramEnvironment(std::string_view term,
                                            const std::vector<std::string>& extra) {
  // The map holds the latest entry for a name, the vector the place where the name first appeared.
  // A TERM in extra therefore replaces the one made from term but keeps its position.
  std::map<std::string, std::string> byName;
  std::vector<std::string> order;
  auto add = [&](const std::string& entry) {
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

// The first byte tells the length and each later byte carries six bits. U+20AC takes the
// three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
