#pragma once

#include <string>
#include <string_view>

#include "views/view.h"

/// A status entry: its text (with a ~shortcut~ pair; empty for a key
/// binding that is not shown), key and command.
struct TStatusItem {
  TStatusItem* Next = nullptr;
  std::string Text;
  std::uint16_t KeyCode = 0;
  std::uint16_t Command = 0;
};

/// The entries shown while the help context is within Min .. Max.
/// Owns its entries.
struct TStatusDef {
  TStatusDef* Next = nullptr;
  std::uint16_t Min = 0;
  std::uint16_t Max = 0;
  TStatusItem* Items = nullptr;

  ~TStatusDef();
};

TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next = nullptr);
TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next = nullptr);

/// The bottom row (it stays there as the screen's size changes). A key press equal to an entry's
/// key (tried in order, the command enabled) becomes that command in place. A mouse press tracks
/// the entry under the pointer while held; releasing on an enabled entry
/// posts its command. Owns its definitions.
class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, TStatusDef* defs);
  ~TStatusLine() override;

  TStatusDef* Defs;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;

 private:
  TStatusItem* Items();
  TStatusItem* ItemAt(TPoint global);
  void DrawSelect(const TStatusItem* selected);
  void TrackMouse(TEvent& event);
};
