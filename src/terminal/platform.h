#pragma once

#include "terminal/event.h"
#include "terminal/screen.h"

/// What the view framework needs of the machine: a screen model to draw
/// into and send, and the event source. The terminal layer provides the real
/// one on a tty; tests provide a scripted one.
class TPlatform {
 public:
  virtual ~TPlatform() = default;

  /// The screen model the views draw into.
  virtual TScreenBuffer& Screen() = 0;
  /// Sends the cells drawn since the last flush that the terminal does not
  /// already show, then places the terminal's cursor as the model says.
  virtual void Flush() = 0;

  /// Takes the next mouse event (press, release, move while held, repeat),
  /// false when there is none.
  virtual bool GetMouseEvent(TEvent& event) = 0;
  /// Takes the next key press from the type-ahead, false when there is none.
  virtual bool GetKeyEvent(TEvent& event) = 0;
  /// Blocks until input arrives or the next timer tick is due, so that
  /// a following GetMouseEvent / GetKeyEvent may yield something.
  virtual void WaitForInput() = 0;
};
