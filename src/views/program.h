#pragma once

#include "terminal/platform.h"
#include "views/desktop.h"
#include "views/menu_view.h"
#include "views/status_line.h"

class TProgram;

/// The application object and the views its latest InitDeskTop,
/// InitStatusLine and InitMenuBar made.
extern TProgram* Application;
extern TDeskTop* Desktop;
extern TStatusLine* StatusLine;
extern TMenuBar* MenuBar;

/// The root group over the whole screen: menu bar, status line and desktop
/// front to back. It owns the event source and writes its views' cells into
/// the platform's screen model.
class TProgram : public TGroup {
 public:
  /// Takes the screen's size as its extent. Call Init once the object is
  /// built (a constructor cannot reach the overrides of the Init hooks).
  explicit TProgram(TPlatform& platform);
  ~TProgram() override;

  TPlatform& Platform;

  /// Builds the desktop, then the status line, then the menu bar through
  /// the hooks, inserts them in that order (each to the front), draws them
  /// and flushes the screen.
  void Init();
  /// Sets Desktop to a new desktop between the top and the bottom row.
  virtual void InitDeskTop();
  /// Hooks for the program: set StatusLine / MenuBar. The base makes none.
  virtual void InitStatusLine();
  virtual void InitMenuBar();
  /// Lays the views out for the screen model's size and draws them all:
  /// the menu bar on the top row, the status line on the bottom row, the
  /// desktop between; windows keep their size and place. The platform runs
  /// it after the terminal changed size.
  void ScreenResized();

  /// The event source: the posted event first, else the next mouse event,
  /// else the next key; with none, Idle runs, the screen is flushed and the
  /// platform waits (the event is then evNothing). A key press is first
  /// given to StatusLine, a mouse press only when StatusLine is the view
  /// under the pointer.
  void GetEvent(TEvent& event) override;
  /// Keeps one pending event for the next GetEvent; a later one replaces it.
  void PutEvent(const TEvent& event) override;
  /// Alt+1 to Alt+9 ask the desktop for that window; cmQuit ends the loop.
  void HandleEvent(TEvent& event) override;
  /// Called when no event is waiting; the base does nothing.
  virtual void Idle();
  /// Runs the modal loop once.
  virtual void Run();
  /// The orderly shutdown: deletes the views. Nothing in the launcher calls it.
  virtual void Done();

  TPalette GetPalette() const override;
  /// The innermost modal view's cursor place (a drop-down open in front),
  /// else the focused view's, in screen coordinates.
  TPoint CursorAt() const override;

 protected:
  bool WriteRoot(int y, int x0, int x1, const TCell* cells, bool shadow) override;

 private:
  TEvent Pending;
};

/// The application: a TProgram (the platform does the set-up that the
/// original application object did itself).
class TApplication : public TProgram {
 public:
  explicit TApplication(TPlatform& platform);
};
