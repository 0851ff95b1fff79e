// Cost of a stack of n equal lists in one buffered window, as the browse
// loop builds it: inserting the next list, moving the shared focus (every
// list follows, only the front one draws) and redrawing the window's views.
// Each should grow linearly with n; the ratios compare n = 4000 with 1000.
#include <chrono>
#include <cstdio>
#include <string>

#include "views/list_box.h"
#include "views/program.h"
#include "views/window.h"

namespace {
class TQuietPlatform : public TPlatform {
 public:
  TScreenBuffer& Screen() override { return screen_; }
  void Flush() override { screen_.ClearDrawn(); }
  bool GetMouseEvent(TEvent&) override { return false; }
  bool GetKeyEvent(TEvent&) override { return false; }
  void WaitForInput() override {}

 private:
  TScreenBuffer screen_{80, 25};
};

double Micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct TFigures {
  double Insert, Focus, Redraw;
};

TFigures Measure(int lists, const TStringCollection& titles) {
  TQuietPlatform platform;
  TApplication app(platform);
  app.Init();
  auto* window = new TDialog({0, 0, 80, 23}, "GAMES");
  auto* bar = new TScrollBar({1, 1, 79, 22});
  window->Insert(bar);
  auto add = [&] {
    auto* list = new TListBox({1, 1, 79, 22}, 2, bar);
    list->NewList(&titles);
    window->Insert(list);
    Desktop->Insert(window);
    return list;
  };
  for (int i = 1; i < lists; ++i) add();
  auto start = std::chrono::steady_clock::now();
  TListBox* front = add();
  double insert = Micros(std::chrono::steady_clock::now() - start);

  constexpr int Moves = 50;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < Moves; ++i) front->FocusItemNum(i * 7 % titles.Count());
  double focus = Micros(std::chrono::steady_clock::now() - start) / Moves;

  start = std::chrono::steady_clock::now();
  window->Redraw();
  double redraw = Micros(std::chrono::steady_clock::now() - start);
  return {insert, focus, redraw};
}
}  // namespace

int main() {
  TStringCollection titles;
  for (int i = 0; i < 500; ++i) titles.Insert("Title " + std::to_string(1000 + i));
  TFigures small{}, large{};
  for (int lists : {1000, 2000, 4000}) {
    TFigures f = Measure(lists, titles);
    std::printf("%5d lists: insert %8.1f us, focus move %8.1f us, redraw %8.1f us\n", lists,
                f.Insert, f.Focus, f.Redraw);
    if (lists == 1000) small = f;
    if (lists == 4000) large = f;
  }
  std::printf("ratio 4000/1000 (linear = 4): insert %.1f, focus move %.1f, redraw %.1f\n",
              large.Insert / small.Insert, large.Focus / small.Focus, large.Redraw / small.Redraw);
}
