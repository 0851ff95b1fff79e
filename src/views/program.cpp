/*
 * Runs the root of the view tree: it creates the top-level views, feeds events to the modal loops
 * and puts drawn cells into the platform's screen buffer. Init calls the hooks, which leave their
 * results in the globals Desktop, StatusLine and MenuBar, and inserts those. Input enters through
 * GetEvent, where the status line may rewrite it before HandleEvent sees it. Drawn cells arrive in
 * WriteRoot, and GetEvent flushes them before it waits.
 */
#include "views/program.h"

#include "terminal/key_codes.h"
#include "views/device_error_prompt.h"

TProgram* Application = nullptr;
TDeskTop* Desktop = nullptr;
TStatusLine* StatusLine = nullptr;
TMenuBar* MenuBar = nullptr;

TProgram::TProgram(TPlatform& platform)
    : TGroup({0, 0, platform.Screen().Width(), platform.Screen().Height()}), Platform(platform) {
  State = sfVisible | sfSelected | sfFocused | sfModal;
  Application = this;
  InstallDeviceErrorPrompt(&platform);
  platform.SetResizeHandler([this] { ScreenResized(); });
}

TProgram::~TProgram() {
  InstallDeviceErrorPrompt(nullptr);
  // A status line or menu bar that a later Init call replaced belongs to no one.
  if (StatusLine && !StatusLine->Owner) delete StatusLine;
  if (MenuBar && !MenuBar->Owner) delete MenuBar;
  // Views unlink themselves from their owner when deleted, so this must run while the group still
  // exists. Called from a destructor, it reaches TProgram::Done and not an override.
  Done();
  // The handler captured this object and must not outlive it.
  Platform.SetResizeHandler({});
}

void TProgram::Init() {
  InitDeskTop();
  InitStatusLine();
  InitMenuBar();
  Insert(Desktop);
  Insert(StatusLine);
  Insert(MenuBar);
  Platform.Flush();
}

void TProgram::InitDeskTop() {
  // On a screen of 80 by 25 the desktop gets rows 1 to 23: B.Y drops to 24 and is exclusive.
  TRect bounds = GetExtent();
  ++bounds.A.Y;
  --bounds.B.Y;
  Desktop = new TDeskTop(bounds);
}

void TProgram::InitStatusLine() {}

void TProgram::InitMenuBar() {}

void TProgram::ScreenResized() {
  const TScreenBuffer& screen = Platform.Screen();
  ChangeBounds({0, 0, screen.Width(), screen.Height()});
  Redraw();
}

void TProgram::GetEvent(TEvent& event) {
  if (Pending.What != evNothing) {
    event = Pending;
    Pending = TEvent{};
  } else if (event = TEvent{}; !Platform.GetMouseEvent(event) && !Platform.GetKeyEvent(event)) {
    event = TEvent{};
    Idle();
    // Hidden, the cursor still marks the focus for screen readers.
    TPoint cursor = CursorAt();
    TScreenBuffer& screen = Platform.Screen();
    if (!TRect(0, 0, screen.Width(), screen.Height()).Contains(cursor)) cursor = {};
    screen.SetCursor(cursor, screen.CursorVisible());
    Platform.Flush();
    Platform.WaitForInput();
  }
  // This applies to posted events too, and to modal loops of inner views, since their GetEvent
  // calls climb to this one.
  if (StatusLine && (event.What == evKeyDown ||
                     (event.What == evMouseDown && FirstViewAt(event.Where) == StatusLine)))
    StatusLine->HandleEvent(event);
}

void TProgram::PutEvent(const TEvent& event) {
  Pending = event;
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown && CharCode(event.KeyCode) == 0 && event.KeyCode >= kbAlt1 &&
      event.KeyCode <= kbAlt9) {
    // The number travels by address: the broadcast is answered before it returns.
    int number = ScanCode(event.KeyCode) - ScanCode(kbAlt1) + 1;
    // Message gives a non-null result only when a view cleared the broadcast; otherwise the key
    // goes on to the group.
    if (Message(Desktop, evBroadcast, cmSelectWindowNum, &number)) ClearEvent(event);
  }
  TGroup::HandleEvent(event);
  // Tested after the group has run, so a view can consume cmQuit first.
  if (event.What == evCommand && event.Command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {}

void TProgram::Run() {
  Execute();
}

void TProgram::Done() {
  while (First) delete First;
  if (Application == this) Application = nullptr;
  Desktop = nullptr;
  StatusLine = nullptr;
  MenuBar = nullptr;
}

TPalette TProgram::GetPalette() const {
  return AppColorPalette;
}

TPoint TProgram::CursorAt() const {
  for (const TView* view = First; view; view = view->Next)
    if (view->State & sfModal) return view->MakeGlobal(view->CursorAt());
  return TGroup::CursorAt();
}

// Null cells are a visibility query, answered with true. A shadowed cell keeps its character and
// changes only its attribute.
bool TProgram::WriteRoot(int y, int x0, int x1, const TCell* cells, bool shadow) {
  if (cells) {
    TScreenBuffer& screen = Platform.Screen();
    for (int x = x0; x < x1; ++x)
      screen.Put(x, y, shadow ? TCell{cells[x - x0].Char, ShadowAttr} : cells[x - x0]);
  }
  return true;
}

TApplication::TApplication(TPlatform& platform) : TProgram(platform) {}
