#pragma once

/// Who holds the terminal. Its own modes and what the launcher knows of its
/// output belong to the one who holds it.
enum class THolder : unsigned {
  Nobody,    ///< before the first take-over, and once the launcher let it go
  Launcher,  ///< in the launcher's modes, from a take-over on
  Game,      ///< handed over to a game, in the game's modes, until the take-over after it
  Stopped,   ///< handed back to the shell at a stop, to be taken again at the continue
};

/// The holder and what goes with the launcher's holding, in one word that
/// signal and exit handlers read and change: lock-free, allocating nothing.
/// Each move replaces the whole of what the last holding knew.
namespace TerminalHolder {

THolder Now();

/// The launcher has taken the terminal (at start-up, after a game, at the
/// continue after a stop): `cookedBytes` of the input still to be read were
/// typed under the CR-to-LF mapping, and the next picture switches origin
/// mode off first. Whether console text ended the output stays as it was.
void TakenOver(unsigned cookedBytes);
/// The launcher lets the terminal go to `next` (Nobody, a game or the shell
/// at a stop); a game writes where it likes, so console text no longer ends
/// the output. False, and nothing moves, when the launcher did not hold it.
bool LetGo(THolder next);
/// At a continue: true once for the stop that took the terminal from the
/// launcher, which then holds nothing until its take-over.
bool TakeBackFromStop();

/// Console text (which ends with CR LF) went out last; then the picture.
void ConsoleWrote();
void PictureWrote();
/// True while console text was the last output: the cursor already stands
/// at column 1 of an empty line below it.
bool ConsoleWroteLast();
/// True once after a take-over: the first picture switches origin mode off.
bool TakeOriginPending();
/// Of `count` input bytes just read, how many from the first were typed
/// under the CR-to-LF mapping; they are counted off.
unsigned TakeCookedBytes(unsigned count);

}  // namespace TerminalHolder
