#include "terminal/terminal_holder.h"

#include <algorithm>
#include <atomic>

namespace {

// The word: the holder in the low two bits, then whether console text went
// out last, whether origin mode waits for the next picture, and the count
// of cooked bytes still to be read above them.
constexpr unsigned HolderBits = 3;
constexpr unsigned ConsoleLastBit = 4;
constexpr unsigned OriginPendingBit = 8;
constexpr unsigned CookedShift = 4;
constexpr unsigned MaxCookedBytes = ~0u >> CookedShift;

std::atomic<unsigned> Word{static_cast<unsigned>(THolder::Nobody)};
static_assert(std::atomic<unsigned>::is_always_lock_free);

THolder HolderOf(unsigned word) {
  return static_cast<THolder>(word & HolderBits);
}

unsigned CookedOf(unsigned word) {
  return word >> CookedShift;
}

// Replaces the word by what `change` makes of it, unless it gives false.
template <class TChange>
bool Move(TChange change) {
  unsigned word = Word.load();
  unsigned next;
  do {
    next = word;
    if (!change(next)) return false;
  } while (!Word.compare_exchange_weak(word, next));
  return true;
}

}  // namespace

namespace TerminalHolder {

THolder Now() {
  return HolderOf(Word.load());
}

void TakenOver(unsigned cookedBytes) {
  Move([&](unsigned& word) {
    word = (word & ConsoleLastBit) | OriginPendingBit |
           std::min(cookedBytes, MaxCookedBytes) << CookedShift |
           static_cast<unsigned>(THolder::Launcher);
    return true;
  });
}

bool LetGo(THolder next) {
  return Move([&](unsigned& word) {
    if (HolderOf(word) != THolder::Launcher) return false;
    word = (next == THolder::Game ? 0 : word & ConsoleLastBit) | static_cast<unsigned>(next);
    return true;
  });
}

bool TakeBackFromStop() {
  return Move([](unsigned& word) {
    if (HolderOf(word) != THolder::Stopped) return false;
    word = (word & ~HolderBits) | static_cast<unsigned>(THolder::Nobody);
    return true;
  });
}

void ConsoleWrote() {
  Word.fetch_or(ConsoleLastBit);
}

void PictureWrote() {
  Word.fetch_and(~ConsoleLastBit);
}

bool ConsoleWroteLast() {
  return (Word.load() & ConsoleLastBit) != 0;
}

bool TakeOriginPending() {
  return (Word.fetch_and(~OriginPendingBit) & OriginPendingBit) != 0;
}

unsigned TakeCookedBytes(unsigned count) {
  unsigned taken = 0;
  Move([&](unsigned& word) {
    taken = std::min(CookedOf(word), count);
    word -= taken << CookedShift;
    return taken != 0;
  });
  return taken;
}

}  // namespace TerminalHolder
