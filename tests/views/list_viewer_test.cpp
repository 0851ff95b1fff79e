/*
 * Drives list viewers with scripted keys and mouse events and checks the focus, the first entry
 * shown and the drawn cells. A page is two columns of 21 entries, filled downwards, so a step
 * sideways is 21 entries and the first entry shown stays a multiple of 21. Input is queued first
 * and takes effect in Run, so checks on its effect come after that call. Stacked lists share one
 * scroll bar, whose value is their common focus.
 */
#include <algorithm>
#include <memory>
#include <thread>

#include "runtime/strings/sorted_set_builder.h"
#include "view_fixture.h"

namespace {
// The list's top-left cell on the screen: window (0,1) + (1,1).
constexpr int ListX = 1;
constexpr int ListY = 2;

// One row of a key table: the entry focused beforehand, the key sent, and the entry expected to
// have the focus afterwards.
struct TKeyCase {
  int Start;
  std::uint16_t Key;
  int Focus;
};
}  // namespace

// With 50 entries the last index is 49: right from 40 would reach 61 and stops at 49, left from 5
// would reach -16 and stops at 0. Most hexadecimal codes stand beside a named key and must land on
// the same entry; the last few keys must leave the focus alone.
TEST_F(ViewTest, KeysMoveTheFocusAndClamp) {
  const TKeyCase cases[] = {
      {5, kbUp, 4},      {5, 0x1205, 4},       {0, kbUp, 0},        {5, kbDown, 6},
      {5, 0x2D18, 6},    {49, kbDown, 49},     {5, kbRight, 26},    {5, 0x2004, 26},
      {40, kbRight, 49}, {25, kbLeft, 4},      {25, 0x1F13, 4},     {5, kbLeft, 0},
      {5, kbPgDn, 47},   {5, 0x2E03, 47},      {20, kbPgDn, 49},    {45, kbPgUp, 3},
      {45, 0x1312, 3},   {10, kbHome, 0},      {10, 0x1E01, 0},     {10, kbEnd, 41},
      {10, 0x2106, 41},  {10, kbCtrlPgDn, 49}, {30, kbCtrlPgUp, 0}, {10, kbSpace, 10},
      {10, 0x1E61, 10},  {10, kbEsc, 10},      {10, kbAltX, 10},
  };
  Fill(50);
  TNotingList* list = AddList();
  for (const TKeyCase& c : cases) {
    list->FocusItemNum(c.Start);
    Platform.Key(c.Key);
    Run();
    EXPECT_EQ(list->Focused, c.Focus) << "start " << c.Start << " key " << std::hex << c.Key;
    EXPECT_EQ(list->TopItem % 21, 0);
    EXPECT_EQ(Bar->Value, list->Focused);
  }
}

// Titles still in the making: the first page is there, the rest comes from
// another thread. A key within the page acts at once; one that needs an
// entry past it waits for the rest and then acts as on the whole list, on
// every list of the stack.
TEST_F(ViewTest, TitlesStillComingActAsTheWholeListOnceNeeded) {
  const TKeyCase cases[] = {
      {5, kbDown, 6},  {41, kbDown, 42},     {40, kbRight, 49}, {5, kbPgDn, 47},
      {10, kbEnd, 41}, {10, kbCtrlPgDn, 49}, {30, kbHome, 0},   {20, 0x2E03, 49},
  };
  // Holding the collections by pointer keeps their addresses fixed while the vector grows, as the
  // lists and the finishing thread refer to them.
  std::vector<std::unique_ptr<TStringCollection>> kept;
  for (const TKeyCase& c : cases) {
    auto& titles = *kept.emplace_back(std::make_unique<TStringCollection>());
    auto finish = [&titles] {
      TSortedSetBuilder whole({}, 1, 1);
      // Added from last to first, so the finished collection is in order only if the builder sorts
      // it.
      for (int i = 49; i >= 0; --i) whole.Add(0, Title(i));
      whole.MergeRange(0);
      whole.SortRange(0, 0);
      whole.Finish(titles);
    };
    std::vector<ShortString> page;
    page.reserve(42);
    for (int i = 0; i < 42; ++i) page.emplace_back(Title(i));
    titles.BeginBuild(page);
    TNotingList* lists[2];
    for (TNotingList*& list : lists) {
      list = new TNotingList({1, 1, 79, 22}, Bar, ValidOrder);
      list->NewList(&titles);
      Window->Insert(list);
    }
    Desktop->Insert(Window);
    lists[1]->FocusItemNum(c.Start);
    // True when the result depends on entries past the 42 of the first page. Page down from 20
    // aims at 62, and only the whole list shows that it must stop at 49.
    bool beyond = c.Focus >= 42 || c.Key == kbCtrlPgDn;
    std::thread rest;
    // Started before the key is handled, because Run waits for these titles and nothing else would
    // supply them.
    if (beyond) rest = std::thread(finish);
    Platform.Key(c.Key);
    Run();
    if (rest.joinable()) rest.join();
    // Within the page the build must still be open here, which proves that the key did not wait
    // for it; the titles are then finished on this thread.
    EXPECT_EQ(titles.Complete(), beyond) << "start " << c.Start << " key " << std::hex << c.Key;
    if (!beyond) finish();
    for (TNotingList* list : lists) {
      EXPECT_EQ(list->Focused, c.Focus) << "start " << c.Start << " key " << std::hex << c.Key;
      EXPECT_EQ(list->TopItem, lists[1]->TopItem);
    }
    EXPECT_EQ(Bar->Value, c.Focus);
    // Turns the focus into a screen position. For focus 49 with 21 at the top, the row is 49 % 21
    // = 7 and the column is 28 / 21 = 1, hence 40 cells to the right.
    EXPECT_EQ(Row(ListY + c.Focus % 21, ListX + (c.Focus - lists[1]->TopItem) / 21 * 40,
                  ListX + (c.Focus - lists[1]->TopItem) / 21 * 40 + 9),
              " " + Title(c.Focus));
  }
}

// The last index would be -1 here, so the lower limit of 0 has to win even for the keys that go to
// the end.
TEST_F(ViewTest, EmptyListKeepsFocusZero) {
  TNotingList* list = AddList();
  for (std::uint16_t key : {kbDown, kbCtrlPgDn, kbEnd, kbUp}) Platform.Key(key);
  Run();
  EXPECT_EQ(list->Focused, 0);
  EXPECT_EQ(list->TopItem, 0);
}

TEST_F(ViewTest, ScrollingShiftsByWholeColumns) {
  Fill(50);
  TNotingList* list = AddList();
  list->FocusItemNum(41);
  Platform.Key(kbDown);
  Run();
  EXPECT_EQ(list->Focused, 42);
  EXPECT_EQ(list->TopItem, 21);
  EXPECT_EQ(Row(ListY, ListX, ListX + 9), " Title 21");
  EXPECT_EQ(Row(ListY, ListX + 40, ListX + 49), " Title 42");
  // The right column starts at 42, so 49 is on its row 7 and row 8 is the first without an entry.
  EXPECT_EQ(Row(ListY + 8, ListX + 40, ListX + 49),
            Row(ListY + 20, ListX + 40, ListX + 49));  // blank after 49

  Platform.Key(kbLeft);  // 21, the top of the left column
  Platform.Key(kbUp);
  Run();
  EXPECT_EQ(list->Focused, 20);
  EXPECT_EQ(list->TopItem, 0);
  EXPECT_EQ(Row(ListY, ListX, ListX + 9), " Title 00");
}

TEST_F(ViewTest, EndOnThePartlyFilledLastPageFocusesTheLastTitle) {
  Fill(50);
  TNotingList* list = AddList();
  Platform.Key(kbCtrlPgDn);
  Run();
  EXPECT_EQ(list->Focused, 49);
  EXPECT_EQ(list->TopItem, 21);
  Platform.Key(kbHome);
  // Home goes to 21, the top of this page; End then aims at 21 + 41 = 62 and is held at 49.
  Platform.Key(kbEnd);
  Run();
  EXPECT_EQ(list->Focused, 49);
  Platform.Key(kbCtrlPgUp);
  Run();
  EXPECT_EQ(list->Focused, 0);
  EXPECT_EQ(list->TopItem, 0);
}

TEST_F(ViewTest, MousePressFocusesAndFollowsWhileHeld) {
  Fill(30);
  TNotingList* list = AddList();
  Platform.Mouse(evMouseDown, ListX + 45, ListY + 3);  // column 1, row 3
  Run();
  // The second column starts at entry 21, so row 3 in it is 21 + 3 = 24.
  EXPECT_EQ(list->Focused, 24);

  Platform.Mouse(evMouseDown, ListX + 45, ListY + 3);
  Platform.Mouse(evMouseMove, ListX + 2, ListY + 5);
  Run();
  EXPECT_EQ(list->Focused, 5);

  Platform.Mouse(evMouseDown, ListX + 45, ListY + 3);
  Platform.Mouse(evMouseUp, ListX + 50, ListY + 10);  // the release keeps the last
  Run();
  EXPECT_EQ(list->Focused, 24);

  Platform.Click(ListX + 45, ListY + 20);  // entry 41 clamps to the last
  Run();
  EXPECT_EQ(list->Focused, 29);
}

// Three repeats move nothing, four move once and eight twice: leaving on the left takes 24 to 3,
// then to 0. Above the list the focus goes to the top of its column, 21, and below it to the
// bottom, 41. Row 21, directly under the list, does not count as below, so eight repeats there
// leave 24.
TEST_F(ViewTest, MouseOutsideTheListMovesOnEveryFourthRepeat) {
  struct TCase {
    int PressX, PressY, OutX, OutY, Repeats, Focus;
  };
  // Pointer cells relative to the list's top-left; the list is 78 x 21.
  const TCase cases[] = {
      {45, 3, -1, 3, 3, 24},  {45, 3, -1, 3, 4, 3},   {45, 3, -1, 3, 8, 0},   {5, 3, 78, 3, 4, 24},
      {45, 3, 45, -1, 4, 21}, {45, 3, 45, 21, 8, 24}, {45, 3, 45, 22, 4, 41},
  };
  Fill(50);
  TNotingList* list = AddList();
  for (const TCase& c : cases) {
    Platform.Mouse(evMouseDown, ListX + c.PressX, ListY + c.PressY);
    Platform.Mouse(evMouseMove, ListX + c.OutX, ListY + c.OutY);
    for (int i = 0; i < c.Repeats; ++i) Platform.Mouse(evMouseAuto, ListX + c.OutX, ListY + c.OutY);
    Platform.Mouse(evMouseUp, ListX + c.OutX, ListY + c.OutY);
    Run();
    EXPECT_EQ(list->Focused, c.Focus)
        << "out " << c.OutX << "," << c.OutY << " repeats " << c.Repeats;
  }
}

TEST_F(ViewTest, SpaceAndDoubleClickOnlyAnnounceTheEntry) {
  Fill(50);
  TNotingList* list = AddList();
  auto* spy = new TBroadcastSpy;
  Window->Insert(spy);
  Platform.Key(kbSpace);
  Platform.Mouse(evMouseDown, ListX + 2, ListY + 7, true);
  Platform.Mouse(evMouseUp, ListX + 2, ListY + 7);
  // A result of 0 and an empty command list show that choosing an entry neither ends the run nor
  // issues a command.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(list->Focused, 7);
  EXPECT_EQ(std::count(spy->Seen.begin(), spy->Seen.end(), cmListItemSelected), 2);
  EXPECT_TRUE(App.Commands.empty());
}

TEST_F(ViewTest, StackedListsShareOneFocusAndAnswerValidNewestFirst) {
  Fill(50);
  TNotingList* oldest = AddList();
  TNotingList* middle = AddList();
  Platform.Key(kbCtrlPgDn);
  Run();
  EXPECT_EQ(oldest->Focused, 49);
  EXPECT_EQ(oldest->TopItem, 21);

  // A new list sets the shared bar to 0: the older ones follow at once.
  TNotingList* newest = AddList();
  for (TNotingList* list : {oldest, middle, newest}) {
    EXPECT_EQ(list->Focused, 0);
    EXPECT_EQ(list->TopItem, 0);
  }
  EXPECT_EQ(Window->Current, newest);

  Platform.Key(kbDown);
  Platform.Key(kbDown);
  Platform.Key(kbEnter);
  EXPECT_EQ(Run(), cmQuit);
  for (TNotingList* list : {oldest, middle, newest}) EXPECT_EQ(list->Focused, 2);
  // Enter asks each list exactly once, in the reverse of the order in which they were added.
  EXPECT_EQ(ValidOrder, (std::vector<const TView*>{newest, middle, oldest}));
}

TEST_F(ViewTest, HiddenListsAreNotDrawn) {
  Fill(50);
  std::vector<TNotingList*> lists;
  lists.reserve(200);
  for (int i = 0; i < 200; ++i) lists.push_back(AddList());
  // Cleared after all lists are in, so that only drawing caused by the key is counted.
  for (TNotingList* list : lists) list->Draws = 0;
  Platform.Key(kbPgDn);
  Run();
  for (std::size_t i = 0; i + 1 < lists.size(); ++i) {
    EXPECT_EQ(lists[i]->Draws, 0);
    // Undrawn lists still have to follow the shared focus, or they would show a stale entry once
    // uncovered.
    EXPECT_EQ(lists[i]->Focused, 42);
  }
  EXPECT_GT(lists.back()->Draws, 0);
}

TEST_F(ViewTest, TabWithOneListChangesNothing) {
  Fill(10);
  TNotingList* list = AddList();
  Platform.Key(kbTab);
  Platform.Key(kbShiftTab);
  Run();
  EXPECT_EQ(Window->Current, list);
  EXPECT_EQ(Cell(ListX + 1, ListY).Attr, 0x2F);
}

// The visible list shows its focused entry in 2F while it is current and in 3E while another list
// is; 30 is an entry without the focus. Tab changes the current list but not which one is in
// front, so the colour is the only sign of it on the screen.
TEST_F(ViewTest, TabToAHiddenListShowsTheSelectedColour) {
  Fill(10);
  TNotingList* hidden = AddList();
  TNotingList* front = AddList();
  Platform.Key(kbTab);
  Run();
  EXPECT_EQ(Window->Current, hidden);
  EXPECT_EQ(Cell(ListX + 1, ListY).Attr, 0x3E);

  // Keys move the shared focus; the visible list follows.
  Platform.Key(kbDown);
  Run();
  EXPECT_EQ(front->Focused, 1);
  EXPECT_EQ(Cell(ListX + 1, ListY + 1).Attr, 0x3E);
  EXPECT_EQ(Cell(ListX + 1, ListY).Attr, 0x30);

  // A press on the visible list makes it current again.
  Platform.Click(ListX + 1, ListY + 4);
  Run();
  EXPECT_EQ(Window->Current, front);
  EXPECT_EQ(front->Focused, 4);
  EXPECT_EQ(Cell(ListX + 1, ListY + 4).Attr, 0x2F);
}
