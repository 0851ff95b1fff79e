#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "script_end.h"
#include "terminal/key_codes.h"
#include "terminal/platform.h"

/// A platform whose events the test pushes, in order, on a screen model of
/// its own.
class TScriptedPlatform : public TPlatform {
 public:
  explicit TScriptedPlatform(int width = 80, int height = 25) : Model(width, height) {}

  TScreenBuffer& Screen() override { return Model; }
  void Flush() override;
  bool GetMouseEvent(TEvent& event) override;
  bool GetKeyEvent(TEvent& event) override;
  void WaitForInput() override;

  int Flushes() const { return FlushCount; }

  void Key(std::uint16_t keyCode);
  void Mouse(std::uint16_t what, int x, int y, bool isDouble = false);
  /// A press and a release of the left button on the cell.
  void Click(int x, int y);
  bool Exhausted() const { return Script.empty(); }

 private:
  bool Take(std::uint16_t what, TEvent& event);

  TScreenBuffer Model;
  std::deque<TEvent> Script;
  int FlushCount = 0;
};

/// The characters of cells x0 .. x1-1 of a row (x1 < 0: to the end).
std::string RowText(const TScreenBuffer& screen, int y, int x0 = 0, int x1 = -1);
/// The attributes of a row's cells as runs: "70*1 74*1 70*5" (hex
/// attribute, count), so that a line of expectations reads like the row.
std::string RowAttrs(const TScreenBuffer& screen, int y, int x0 = 0, int x1 = -1);
