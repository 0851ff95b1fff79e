/*
 * Plays a queue of events to an event loop under test, which fetches them through the platform
 * interface and draws on an in-memory screen. Key, Mouse and Click fill the queue before the loop
 * runs, and waiting on an empty queue throws TScriptEnd to end it. RowText and RowAttrs turn
 * screen rows into strings to compare.
 */
#include "scripted_platform.h"

#include <cstdio>

void TScriptedPlatform::Flush() {
  ++FlushCount;
  Model.ClearDrawn();
}

bool TScriptedPlatform::Take(std::uint16_t what, TEvent& event) {
  // Only the front event is looked at, so the pushed order holds: a key queued behind a click
  // stays unavailable until both mouse events are taken.
  if (Script.empty() || !(Script.front().What & what)) return false;
  event = Script.front();
  Script.pop_front();
  return true;
}

bool TScriptedPlatform::GetMouseEvent(TEvent& event) {
  return Take(evMouse, event);
}

bool TScriptedPlatform::GetKeyEvent(TEvent& event) {
  return Take(evKeyDown, event);
}

void TScriptedPlatform::WaitForInput() {
  if (Script.empty()) throw TScriptEnd{};
}

void TScriptedPlatform::Key(std::uint16_t keyCode) {
  TEvent event;
  event.What = evKeyDown;
  event.KeyCode = keyCode;
  Script.push_back(event);
}

void TScriptedPlatform::Mouse(std::uint16_t what, int x, int y, bool isDouble) {
  TEvent event;
  event.What = what;
  event.Where = {x, y};
  event.Buttons = what == evMouseUp ? 0 : mbLeftButton;
  event.Double = isDouble;
  Script.push_back(event);
}

void TScriptedPlatform::Click(int x, int y) {
  Mouse(evMouseDown, x, y);
  Mouse(evMouseUp, x, y);
}

std::string RowText(const TScreenBuffer& screen, int y, int x0, int x1) {
  if (x1 < 0) x1 = screen.Width();
  std::string text;
  // Each cell is cut to one byte, so an index into the text is a cell offset from x0.
  for (int x = x0; x < x1; ++x) text += static_cast<char>(screen.At(x, y).Char);
  return text;
}

std::string RowAttrs(const TScreenBuffer& screen, int y, int x0, int x1) {
  if (x1 < 0) x1 = screen.Width();
  std::string runs;
  for (int x = x0; x < x1;) {
    // Cells 70, 70, 1F give "70*2 1F*1".
    int end = x;
    while (end < x1 && screen.At(end, y).Attr == screen.At(x, y).Attr) ++end;
    char run[16];
    std::snprintf(run, sizeof run, "%s%02X*%d", runs.empty() ? "" : " ", screen.At(x, y).Attr,
                  end - x);
    runs += run;
    x = end;
  }
  return runs;
}
