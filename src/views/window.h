#pragma once

#include <string>
#include <string_view>

#include "views/frame.h"
#include "views/group.h"

/// Window flags (TWindow::Flags).
enum : std::uint8_t {
  wfMove = 0x01,
  wfGrow = 0x02,
  wfClose = 0x04,
  wfZoom = 0x08,
};

/// Window number of a window that Alt+1 to Alt+9 cannot select.
inline constexpr int wnNoNumber = 0;

/// A framed, buffered window with a shadow, drawn in the gray dialog
/// palette (the only window palette of this framework). Tab and Shift+Tab
/// move among its selectable views.
class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string_view title, int number);

  std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
  std::string Title;
  int Number;
  TFrame* Frame;

  /// Closes the window on cmClose: validates it with cmClose and, when
  /// every view agrees, takes it out of its owner and deletes it.
  virtual void Close();
  /// Moves the window with the mouse while the button is held, its
  /// top-left corner kept inside the owner.
  void DragWindow(TEvent& event);

  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
};

/// A window with the dialog defaults: movable and closable only, no
/// number. Esc becomes cmCancel, which ends it only when it runs modal.
class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);

  void HandleEvent(TEvent& event) override;
};
