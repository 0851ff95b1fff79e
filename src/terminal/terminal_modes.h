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

// What a sequence made from the list writes at its i-th step.
using TStep = std::string_view (*)(std::size_t i);

// The bytes of every step of a sequence, in order.
template <TStep Step>
consteval std::size_t JoinedSize() {
  std::size_t size = 0;
  for (std::size_t i = 0; i < std::size(List); ++i) size += Step(i).size();
  return size;
}
template <TStep Step>
inline constexpr std::array<char, JoinedSize<Step>()> JoinedBytes = [] {
  std::array<char, JoinedSize<Step>()> bytes{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < std::size(List); ++i)
    for (char c : Step(i)) bytes[at++] = c;
  return bytes;
}();
template <TStep Step>
inline constexpr std::string_view Joined{JoinedBytes<Step>.data(), JoinedBytes<Step>.size()};

// The take-over's steps: every mode on, in the list's order.
constexpr std::string_view OnStep(std::size_t i) {
  return List[i].On;
}
// An undo's steps at `When`: the modes undone then off, last first.
template <TUndo When>
constexpr std::string_view OffStep(std::size_t i) {
  const TMode& mode = List[std::size(List) - 1 - i];
  return mode.Undo == When ? mode.Off : std::string_view{};
}

/// What a take-over writes: every mode of the list on.
inline constexpr std::string_view TakeOver = Joined<OnStep>;
/// What every hand-over writes first: the pictures' modes undone, so a game
/// or the shell finds the default colours, G0 and G1 ASCII with G0 shifted
/// in and a visible cursor.
inline constexpr std::string_view PictureModesOff = Joined<OffStep<TUndo::ForTheShell>>;
/// What letting the terminal go writes: the input modes undone.
inline constexpr std::string_view InputModesOff = Joined<OffStep<TUndo::OnLeave>>;

}  // namespace TerminalModes
