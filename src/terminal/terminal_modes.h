#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "terminal/control_sequences.h"

/// Every mode the launcher sets when it takes the terminal, each with the
/// bytes that undo it, in one list: the take-over and every hand-over (to a
/// game, at a stop, at an end) are made from it, so what is undone is always
/// what was done. The line discipline's modes (raw, then the original ones
/// back) are the tty's.
namespace TerminalModes {

/// When a mode's undo is written.
enum class TUndo {
  /// Never: the mode is one a program may have left, set to the shell's own
  /// default.
  Never,
  /// Whenever the launcher lets the terminal go: its input modes.
  OnLeave,
  /// When a game or the shell gets the terminal: what the pictures set.
  ForTheShell,
};

struct TMode {
  std::string_view On;
  std::string_view Off;
  TUndo Undo;
};

inline constexpr std::string_view AsciiSets = Vt::Join<Vt::G0Ascii, Vt::G1Ascii, Vt::ShiftIn>;

// Undone from the end: a mode's undo goes out before those of the modes
// above it.
inline constexpr TMode List[] = {
    // The main screen, cleared nowhere and the cursor where it was; the
    // kitty keyboard protocol and modifyOtherKeys off.
    {Vt::MainScreen, {}, TUndo::Never},
    {Vt::KittyKeysOff, {}, TUndo::Never},
    {Vt::ModifyOtherKeysOff, {}, TUndo::Never},
    // The scroll margins the whole screen; the reset homes the cursor, so it
    // is saved around it (ESC 7, ESC 8): the launch echo goes where the
    // child left it.
    {Vt::Join<Vt::SaveCursor, Vt::FullScrollRegion, Vt::RestoreCursor>, {}, TUndo::Never},
    {Vt::InsertModeOff, {}, TUndo::Never},
    {Vt::NormalScreen, {}, TUndo::Never},
    // Normal cursor keys and keypad, no focus reports, and every mouse mode
    // and encoding off, so that only the launcher's own follow.
    {Vt::CursorKeysNormal, {}, TUndo::Never},
    {Vt::KeypadNumeric, {}, TUndo::Never},
    {Vt::FocusReportsOff, {}, TUndo::Never},
    {Vt::MouseModesOff, {}, TUndo::Never},
    // Console text wraps at the right edge.
    {Vt::AutowrapOn, {}, TUndo::Never},
    {Vt::MousePressesOn, Vt::MousePressesOff, TUndo::OnLeave},
    {Vt::MouseDragsOn, Vt::MouseDragsOff, TUndo::OnLeave},
    {Vt::MouseSgrOn, Vt::MouseSgrOff, TUndo::OnLeave},
    {Vt::BracketedPasteOn, Vt::BracketedPasteOff, TUndo::OnLeave},
    {Vt::HideCursor, Vt::ShowCursor, TUndo::ForTheShell},
    // G0 and G1 ASCII with G0 shifted in (after the cursor's restore, which
    // brings back the saved sets); the pictures draw lines through G1.
    {AsciiSets, AsciiSets, TUndo::ForTheShell},
    // The pen, which every picture sets; undone first, so that what is
    // written after the hand-back is in the default colours.
    {{}, Vt::ResetAttributes, TUndo::ForTheShell},
};

// The On of every mode in the list's order (Undo ignored), or the Off of
// the modes undone at `When`, last first.
template <bool Undoing, TUndo When>
consteval std::size_t PartSize() {
  std::size_t size = 0;
  for (const TMode& mode : List)
    size += !Undoing ? mode.On.size() : mode.Undo == When ? mode.Off.size() : 0;
  return size;
}
template <bool Undoing, TUndo When>
inline constexpr std::array<char, PartSize<Undoing, When>()> PartBytes = [] {
  std::array<char, PartSize<Undoing, When>()> bytes{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < std::size(List); ++i) {
    const TMode& mode = List[Undoing ? std::size(List) - 1 - i : i];
    if (Undoing && mode.Undo != When) continue;
    for (char c : Undoing ? mode.Off : mode.On) bytes[at++] = c;
  }
  return bytes;
}();
template <bool Undoing, TUndo When>
inline constexpr std::string_view Part{PartBytes<Undoing, When>.data(),
                                       PartBytes<Undoing, When>.size()};

/// What a take-over writes: every mode of the list on.
inline constexpr std::string_view TakeOver = Part<false, TUndo::Never>;
/// What every hand-over writes first: the pictures' modes undone, so a game
/// or the shell finds the default colours, G0 and G1 ASCII with G0 shifted
/// in and a visible cursor.
inline constexpr std::string_view PictureModesOff = Part<true, TUndo::ForTheShell>;
/// What letting the terminal go writes: the input modes undone.
inline constexpr std::string_view InputModesOff = Part<true, TUndo::OnLeave>;

}  // namespace TerminalModes
