// Writes a benchmark catalogue to standard output: LINES lines (default
// 1,000,000), each an 11-byte launch name and a title. SHAPE (default real)
// is one of: real (about 40 bytes, drawn from a pool of half as many titles,
// so about half the lines repeat one), distinct (every title once), prefix8
// and prefix16 (distinct titles that share their first 8 or 16 bytes), long
// (distinct titles of over 200 bytes). The seed is fixed: every run writes
// the same file.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::string shape = argc > 2 ? argv[2] : "real";
  const std::string prefix = shape == "prefix8"    ? "Shared: "
                             : shape == "prefix16" ? "Shared, longer: "
                                                   : "";
  if (shape != "real" && shape != "distinct" && prefix.empty() && shape != "long") {
    std::fprintf(stderr, "unknown shape %s\n", shape.c_str());
    return 2;
  }
  static const char* const Words[] = {
      "The",    "Legend",  "of",      "Quest",   "Space",  "Dark",   "Star",    "Castle", "Dungeon",
      "Racer",  "Empire",  "Ninja",   "Dragon",  "Lost",   "City",   "Island",  "Night",  "Fire",
      "Ice",    "War",     "Kingdom", "Pirate",  "Galaxy", "Robot",  "Knight",  "Tower",  "Secret",
      "Shadow", "Thunder", "Magic",   "Warrior", "Hero",   "Return", "Attack",  "Escape", "Mystery",
      "Golden", "Crystal", "Storm",   "Blade",   "Zone",   "Force",  "Command", "Strike", "Fury",
      "Doom",   "Realm",   "Saga",    "II",      "III"};
  constexpr std::size_t WordCount = sizeof Words / sizeof Words[0];
  std::mt19937_64 random(20240601);
  std::vector<std::string> titles(static_cast<std::size_t>(lines / 2 + 1));
  for (std::string& title : titles) {
    int count = 3 + static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
      if (i != 0) title += ' ';
      title += Words[random() % WordCount];
    }
    title += ' ';
    title += std::to_string(random() % 1000);
  }
  std::string out;
  for (long line = 0; line < lines; ++line) {
    char name[16];
    std::snprintf(name, sizeof name, "G%07ld   ", line % 10000000);
    out += name;
    if (shape == "real") {
      out += titles[random() % titles.size()];
    } else {
      // The line's number, after words, keeps every title distinct.
      out += prefix;
      std::size_t length = shape == "long" ? 200 : 0;
      std::size_t start = out.size();
      out += titles[random() % titles.size()];
      while (out.size() - start < length) out += " " + titles[random() % titles.size()];
      out += " #" + std::to_string(line);
    }
    out += "\r\n";
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
