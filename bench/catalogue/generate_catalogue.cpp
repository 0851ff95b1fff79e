// Writes a benchmark catalogue to standard output: LINES lines (default
// 1,000,000) of about 40 bytes, an 11-byte launch name and a title drawn from
// a pool of half as many titles, so about half the lines repeat a title.
// The seed is fixed: every run writes the same file.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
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
    out += titles[random() % titles.size()];
    out += "\r\n";
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
