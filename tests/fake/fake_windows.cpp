// SPDX-License-Identifier: MIT
#include "fake/fake_windows.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "fake/fake_drawing.h"
#include "platform/drawing.h"
#include "resources/accelerators.h"
#include "resources/resources.h"

// A loaded accelerator table: the keys of the program's resource.
struct Accelerators {
  // The expanded keys of one table, copied out of LoadAccelerators' 64-entry stack buffer;
  // TranslateAccelerators hands them to FindAccelerator.
  std::vector<AcceleratorKey> Keys;
};

// Zero-initialised at program start, so the screen, client and bar sizes only get their default
// values once FakeResetWindows has run.
FakeWindowsState FakeWindows;

namespace {

// Keeps log lines ASCII: each UTF-16 unit below 128 becomes that char and any other unit becomes
// '?', one per unit, so u"Dé" logs as "D?".
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Label used in log lines: "none" for nullptr, the kind for scroll bars and bars, otherwise the
// class name or "window" when it is empty; destroyed windows are still named.
std::string Name(Window* window) {
  if (!window) return "none";
  switch (window->Kind) {
    case FakeScrollBarWindow: return "scrollbar";
    case FakeBarWindow: return "bar";
    default: return Narrow(window->ClassName.empty() ? u"window" : window->ClassName);
  }
}

// The format attribute lets the compiler check each Log call's arguments against its printf
// format.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  // vsnprintf truncates anything longer than 255 characters, so an oversized line is cut rather
  // than overrunning the buffer.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  FakeWindows.Log.push_back(line);
}

// Windows stay allocated until FakeResetWindows, so a destroyed window's pointer can still be
// read; Live is what makes every call treat it as gone.
bool Live(Window* window) {
  return window && !window->Destroyed;
}

// Value-initialised, so every field starts zero, false or nullptr; FakeWindows.Windows owns it
// until reset.
Window* NewWindow(FakeWindowKind kind) {
  Window* window = new Window{};
  window->Kind = kind;
  FakeWindows.Windows.push_back(window);
  return window;
}

// Linear scan of ProgramResources that stops at the first entry whose Type is 0; it gives the Data
// of the first matching (type, id) or nullptr.
const void* FindTyped(uint16_t type, uint16_t id) {
  for (const ResourceEntry* entry = ProgramResources; entry->Type; ++entry) {
    if (entry->Type == type && entry->Id == id) return entry->Data;
  }
  return nullptr;
}

// Flattens the items of count consecutive submenus into Ids in order, skipping items whose Id is
// 0; the menu is registered so FakeResetWindows frees it.
Menu* NewMenu(const SubmenuResource* submenus, int count) {
  Menu* menu = new Menu{};
  for (int s = 0; s < count; ++s) {
    for (int i = 0; i < submenus[s].Count; ++i) {
      if (submenus[s].Items[i].Id) menu->Ids.push_back(submenus[s].Items[i].Id);
    }
  }
  FakeWindows.Menus.push_back(menu);
  return menu;
}

bool HasItem(Menu* menu, uint16_t id) {
  if (!menu) return false;
  for (uint16_t item : menu->Ids) {
    if (item == id) return true;
  }
  return false;
}

// A running copy found closing is gone from now on.
bool GoneOnContact(Window* window) {
  // Only windows flagged by a test vanish here; on first contact they are marked destroyed, so
  // Live fails for them from then on.
  if (!window->GoneWhenReached) return false;
  window->Destroyed = true;
  return true;
}

// Every path into a handler goes through here: dead or vanishing windows answer 0, handlerless
// windows (foreign ones) record the message in Received and answer 0, others return the handler's
// result.
intptr_t Deliver(Window* window, uint32_t kind, uint32_t word, intptr_t extra, Window* control) {
  if (!Live(window) || GoneOnContact(window)) return 0;
  const Message message{window, kind, word, extra, control};
  if (!window->Handler) {
    window->Received.push_back(message);
    return 0;
  }
  return window->Handler(&message);
}

}  // namespace

void FakeQueue(uint32_t kind, uint32_t word, intptr_t extra, Window* control, Window* target) {
  // A nullptr target is resolved only when GetMessage takes the step, so messages can be queued
  // before the main window exists.
  FakeWindows.Script.push_back({Message{target, kind, word, extra, control}, nullptr});
}

void FakeQueueAction(std::function<void()> action) {
  FakeWindows.Script.push_back({Message{}, std::move(action)});
}

// Foreign windows have no handler, so whatever is sent to them collects in Received; they start
// visible.
Window* FakeAddForeignWindow(const std::u16string& className, const std::u16string& title,
                             Window* parent) {
  Window* window = NewWindow(FakeForeignWindow);
  window->ClassName = className;
  window->Title = title;
  window->Parent = parent;
  window->Visible = true;
  return window;
}

// The first live match in creation order; foreign windows of class "Darvo" never match because
// Kind must be FakeTopWindow.
Window* FakeMainWindow() {
  for (Window* window : FakeWindows.Windows) {
    if (window->Kind == FakeTopWindow && !window->Destroyed && window->ClassName == u"Darvo") {
      return window;
    }
  }
  return nullptr;
}

std::vector<Window*> FakeWindowsOf(FakeWindowKind kind) {
  std::vector<Window*> out;
  for (Window* window : FakeWindows.Windows) {
    if (window->Kind == kind && !window->Destroyed) out.push_back(window);
  }
  return out;
}

std::vector<std::string> FakeLogLines(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : FakeWindows.Log) {
    // compare(0, n, prefix) tests only the first n characters, so an empty prefix returns every
    // line.
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

// Keeps Left and Top and moves Right and Bottom; the size goes out with width in the low 16 bits
// and height in the high 16, so 240 x 294 is sent as 0x012600F0.
void FakeResizeClient(Window* window, int width, int height) {
  if (!Live(window)) return;
  window->Place.Right = window->Place.Left + width;
  window->Place.Bottom = window->Place.Top + height;
  window->ClientWidth = width;
  window->ClientHeight = height;
  window->NeedsPaint = true;
  Deliver(window, MsgSize, 0, static_cast<intptr_t>((width & 0xFFFF) | ((height & 0xFFFF) << 16)),
          nullptr);
}

// Surfaces are freed before their windows are deleted; the assignment then clears every list, flag
// and counter, and the defaults below are set again.
void FakeResetWindows() {
  for (Window* window : FakeWindows.Windows) {
    if (window->SharedSurface) FakeFreeSurface(window->SharedSurface);
    delete window;
  }
  for (Menu* menu : FakeWindows.Menus) delete menu;
  FakeWindows = {};
  FakeWindows.ClientWidth = 240;
  FakeWindows.ClientHeight = 294;
  FakeWindows.ScreenWidth = 240;
  FakeWindows.ScreenHeight = 320;
  FakeWindows.ScrollBarHeight = 100;
  FakeWindows.VersionMajor = 4;
  FakeWindows.VersionMinor = 20;
  FakeWindows.MenuBarHeight = 26;
  FakeWindows.CommandBarHeight = 26;
}

// Windows and messages.

bool RegisterWindowClass(Instance*, const char16_t* className, WindowHandler handler, uint16_t iconId) {
  // Registering a name twice replaces its handler and icon; a nullptr handler is still stored (its
  // windows then record messages in Received) but the call reports false.
  Log("RegisterWindowClass %s icon %u", Narrow(className).c_str(), iconId);
  FakeWindows.Classes[className] = handler;
  FakeWindows.ClassIcons[className] = iconId;
  return handler != nullptr;
}

Window* CreateTopWindow(Instance*, const char16_t* className, const char16_t* title) {
  Log("CreateTopWindow %s \"%s\"", Narrow(className).c_str(), Narrow(title).c_str());
  auto found = FakeWindows.Classes.find(className);
  // An unregistered class or FailTopWindow yields nullptr before any window is made.
  if (found == FakeWindows.Classes.end() || FakeWindows.FailTopWindow) return nullptr;
  Window* window = NewWindow(FakeTopWindow);
  window->ClassName = className;
  window->Title = title;
  window->Handler = found->second;
  window->ClientWidth = FakeWindows.ClientWidth;
  window->ClientHeight = FakeWindows.ClientHeight;
  window->Place = {0, 0, FakeWindows.ClientWidth, FakeWindows.ClientHeight};
  window->NeedsPaint = true;
  // A handler answering -1 to MsgCreate aborts creation: DestroyWindow sends MsgDestroy and marks
  // it, and the caller gets nullptr. Otherwise MsgSize follows with the initial client size.
  if (Deliver(window, MsgCreate, 0, 0, nullptr) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  Deliver(window, MsgSize, 0,
          static_cast<intptr_t>((window->ClientWidth & 0xFFFF) | ((window->ClientHeight & 0xFFFF) << 16)),
          nullptr);
  return window;
}

void DestroyWindow(Window* window) {
  if (!Live(window)) return;
  Log("DestroyWindow %s", Name(window).c_str());
  // MsgDestroy reaches the handler while the window is still live; then children go depth-first,
  // and only afterwards is the window marked and dropped as foreground.
  Deliver(window, MsgDestroy, 0, 0, nullptr);
  for (Window* child : FakeWindows.Windows) {
    if (child->Parent == window && !child->Destroyed) DestroyWindow(child);
  }
  window->Destroyed = true;
  if (FakeWindows.Foreground == window) FakeWindows.Foreground = nullptr;
}

void ShowWindow(Window* window, int showMode) {
  Log("ShowWindow %s %d", Name(window).c_str(), showMode);
  if (!Live(window)) return;
  // Any mode other than ShowHidden makes the window visible; the call is logged even for a dead
  // window.
  window->Visible = showMode != ShowHidden;
}

bool IsWindowVisible(Window* window) {
  return Live(window) && window->Visible;
}

void UpdateWindow(Window* window) {
  Log("UpdateWindow %s", Name(window).c_str());
  // Paints only when live, visible and marked. The flag is cleared before delivery, so a
  // RequestRepaint made inside the paint handler marks it again.
  if (!Live(window) || !window->Visible || !window->NeedsPaint) return;
  window->NeedsPaint = false;
  ++FakeWindows.PaintsSent;
  Deliver(window, MsgPaint, 0, 0, nullptr);
}

Rect GetWindowRect(Window* window) {
  return Live(window) ? window->Place : Rect{0, 0, 0, 0};
}

Rect GetClientRect(Window* window) {
  if (!Live(window)) return {0, 0, 0, 0};
  // Top windows report their stored client size; other windows derive it from Place.
  if (window->Kind == FakeTopWindow) return {0, 0, window->ClientWidth, window->ClientHeight};
  return {0, 0, window->Place.Right - window->Place.Left, window->Place.Bottom - window->Place.Top};
}

void MoveWindow(Window* window, int x, int y, int width, int height, int redraw) {
  Log("MoveWindow %s %d,%d,%d,%d %s", Name(window).c_str(), x, y, width, height,
      redraw ? "redraw" : "noredraw");
  if (!Live(window)) return;
  window->Place = {x, y, x + width, y + height};
  // A pure move, with the size unchanged, sends no MsgSize; a size change on a top window goes
  // through FakeResizeClient.
  if (window->Kind == FakeTopWindow &&
      (width != window->ClientWidth || height != window->ClientHeight)) {
    FakeResizeClient(window, width, height);
  }
}

Window* GetParentWindow(Window* window) {
  return Live(window) ? window->Parent : nullptr;
}

Rect GetWorkArea(const Rect* near) {
  if (near) {
    Log("GetWorkArea %d,%d,%d,%d", near->Left, near->Top, near->Right, near->Bottom);
  } else {
    Log("GetWorkArea none");
  }
  // The whole screen is returned whatever rectangle is passed; near only affects the log line.
  return {0, 0, FakeWindows.ScreenWidth, FakeWindows.ScreenHeight};
}

// Assistive technology.

void SetAccessibleTextSource(Window* window, AccessibleTextSource source) {
  Log("SetAccessibleTextSource %s", Name(window).c_str());
  if (Live(window)) window->TextSource = source;
}

void SetAccessibleName(Window* window, const char16_t* name) {
  Log("SetAccessibleName %s \"%s\"", Name(window).c_str(), Narrow(name ? name : u"").c_str());
  if (Live(window)) window->AccessibleName = name ? name : u"";
}

std::u16string FakeAccessibleText(Window* window, int index, AccessibleArea* area) {
  AccessibleArea filled{nullptr, {0, 0, 0, 0}};
  if (!Live(window) || !window->TextSource) return u"<none>";
  // First call with no buffer asks for the length, where a negative answer means no such area. The
  // second call gets room for a terminator, and the text keeps the smaller count: a source
  // reporting 5 and then writing 3 yields 3 characters. area is written only on success.
  const int32_t length = window->TextSource(window, index, &filled, nullptr, 0);
  if (length < 0) return u"<none>";
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int32_t again = window->TextSource(window, index, &filled, text.data(), length + 1);
  text.resize(static_cast<size_t>(again < length ? again : length));
  if (area) *area = filled;
  return text;
}

intptr_t SendMessage(Window* window, uint32_t kind, uint32_t word, intptr_t extra) {
  Log("SendMessage %s %u %u", Name(window).c_str(), kind, word);
  // Synchronous: the handler runs now and its result is returned, unlike PostMessage.
  return Deliver(window, kind, word, extra, nullptr);
}

void PostMessage(Window* window, uint32_t kind, uint32_t word, intptr_t extra) {
  Log("PostMessage %s %u %u", Name(window).c_str(), kind, word);
  // The target is not checked here; DispatchMessage skips it if it is dead by the time it is
  // taken.
  FakeWindows.Posted.push_back(Message{window, kind, word, extra, nullptr});
}

void PostQuit(int exitCode) {
  Log("PostQuit %d", exitCode);
  FakeWindows.QuitPosted = true;
  FakeWindows.ExitCode = exitCode;
}

// Order of precedence: posted messages, then a pending quit (returns 0 with the exit code in Word
// and clears the flag), then the script. Action steps run in place and the loop continues. An
// empty script returns -1, which ends a test's message loop.
int GetMessage(Message* message) {
  for (;;) {
    if (!FakeWindows.Posted.empty()) {
      *message = FakeWindows.Posted.front();
      FakeWindows.Posted.pop_front();
      return 1;
    }
    if (FakeWindows.QuitPosted) {
      FakeWindows.QuitPosted = false;
      *message = Message{nullptr, 0, static_cast<uint32_t>(FakeWindows.ExitCode), 0, nullptr};
      return 0;
    }
    if (FakeWindows.Script.empty()) {
      *message = Message{};
      return -1;
    }
    FakeStep step = std::move(FakeWindows.Script.front());
    FakeWindows.Script.pop_front();
    if (step.Action) {
      step.Action();
      continue;
    }
    *message = step.Msg;
    if (!message->Target) message->Target = FakeMainWindow();
    return 1;
  }
}

void TranslateMessage(const Message*) {}

intptr_t DispatchMessage(const Message* message) {
  if (!Live(message->Target)) return 0;
  return Deliver(message->Target, message->Kind, message->Word, message->Long, message->Control);
}

intptr_t DefaultHandling(const Message* message) {
  Log("DefaultHandling %u %u", message->Kind, message->Word);
  // Only MsgClose has an effect: it destroys the target, which sends MsgDestroy.
  if (message->Kind == MsgClose) DestroyWindow(message->Target);
  return 0;
}

Accelerators* LoadAccelerators(Instance*, uint16_t id) {
  Log("LoadAccelerators %u", id);
  // A function-static owner keeps every table alive for the whole process; FakeResetWindows does
  // not touch it, and each call makes a new table even for a repeated id.
  static std::vector<std::unique_ptr<Accelerators>> loaded;
  AcceleratorKey keys[64];
  const int count = ExpandAcceleratorTable(id, keys, 64);
  // A negative count from ExpandAcceleratorTable means the table could not be expanded, and
  // nullptr is returned.
  if (count < 0) return nullptr;
  loaded.push_back(std::make_unique<Accelerators>(Accelerators{std::vector<AcceleratorKey>(keys, keys + count)}));
  return loaded.back().get();
}

bool TranslateAccelerators(Window* window, Accelerators* table, const Message* message) {
  if (!table || !Live(window) || !message || message->Kind != MsgKeyDown) return false;
  Window* target = message->Target;
  while (target && target != window) target = target->Parent;
  if (!target) return false;
  // Modifiers are taken from Long masked with ModifierMask; a match is delivered to window as
  // MsgCommand with the command id in Word.
  const uint16_t command = FindAccelerator(table->Keys.data(), static_cast<int>(table->Keys.size()), message->Word,
                                           static_cast<uint32_t>(message->Long) & ModifierMask);
  if (!command) return false;
  Log("Accelerator %u", command);
  Deliver(window, MsgCommand, command, 0, nullptr);
  return true;
}

Surface* GetWindowSurface(Window* window) {
  Log("GetWindowSurface %s", Name(window).c_str());
  if (!Live(window)) return nullptr;
  // One surface per window, created on first request and freed only by FakeResetWindows;
  // ReleaseWindowSurface keeps it.
  if (!window->SharedSurface) window->SharedSurface = FakeCreateSurface();
  return window->SharedSurface;
}

void ReleaseWindowSurface(Window* window, Surface*) {
  Log("ReleaseWindowSurface %s", Name(window).c_str());
}

void RequestRepaint(Window* window, const Rect* area, int mode) {
  if (area) {
    Log("RequestRepaint %s %d,%d,%d,%d %d", Name(window).c_str(), area->Left, area->Top, area->Right, area->Bottom,
        mode);
  } else {
    Log("RequestRepaint %s all %d", Name(window).c_str(), mode);
  }
  if (!Live(window)) return;
  // Only marks and counts; the MsgPaint itself comes from a later UpdateWindow.
  window->NeedsPaint = true;
  ++window->RepaintRequests;
}

Surface* BeginRepaint(Window* window) {
  Log("BeginRepaint %s", Name(window).c_str());
  if (!Live(window)) return nullptr;
  window->NeedsPaint = false;
  // Each call makes a new surface, which EndRepaint frees.
  return FakeCreateSurface();
}

void EndRepaint(Window* window, Surface* surface) {
  Log("EndRepaint %s", Name(window).c_str());
  FakeFreeSurface(surface);
}

Window* FindTopWindow(const char16_t* className, const char16_t* title) {
  Log("FindTopWindow %s \"%s\"", Narrow(className).c_str(), Narrow(title).c_str());
  for (Window* window : FakeWindows.Windows) {
    // Only live parentless top or foreign windows count, and the first exact class-and-title match
    // in creation order wins. GoneOnContact is not applied here, so a vanishing copy is still
    // found.
    if (!Live(window) || window->Parent ||
        (window->Kind != FakeTopWindow && window->Kind != FakeForeignWindow)) {
      continue;
    }
    if (window->ClassName == className && window->Title == title) return window;
  }
  return nullptr;
}

Window* GetForegroundWindow() {
  return Live(FakeWindows.Foreground) ? FakeWindows.Foreground : nullptr;
}

void BringToForeground(Window* window) {
  Log("BringToForeground %s", Name(window).c_str());
  // A window flagged GoneWhenReached is destroyed here instead of becoming foreground.
  if (Live(window) && !GoneOnContact(window)) FakeWindows.Foreground = window;
}

bool IsWindow(Window* window) {
  return Live(window);
}

// Menus and the bar.

Window* CreateMenuBar(Window* owner, Instance*, uint16_t barId) {
  Log("CreateMenuBar %u", barId);
  // The bar resource names the menu resource; if either is missing, or FailMenuBar is set or the
  // owner is dead, no bar is made.
  const auto* bar = static_cast<const BarResource*>(FindTyped(ResourceBar, barId));
  const auto* menu = bar ? static_cast<const MenuResource*>(FindTyped(ResourceMenu, bar->MenuId)) : nullptr;
  if (FakeWindows.FailMenuBar || !Live(owner) || !menu) return nullptr;
  Window* window = NewWindow(FakeBarWindow);
  window->Parent = owner;
  window->AtBottom = true;
  window->Height = FakeWindows.MenuBarHeight;
  // Sits along the bottom of the owner's client area: with 240 x 294 and a height of 26, Place is
  // {0, 268, 240, 294}.
  window->Place = {0, owner->ClientHeight - window->Height, owner->ClientWidth, owner->ClientHeight};
  for (int i = 0; i < bar->Count; ++i) {
    const int sub = bar->Buttons[i].Submenu;
    // Menus and MenuButtonIds grow together, so BarButtonMenu can pair them by index; a submenu
    // index out of range gets a nullptr menu.
    window->Menus.push_back(sub < menu->Count ? NewMenu(&menu->Submenus[sub], 1) : nullptr);
    window->MenuButtonIds.push_back(bar->Buttons[i].Id);
  }
  return window;
}

Window* CreateCommandBar(Window* owner, Instance*, int barId) {
  Log("CreateCommandBar %d", barId);
  if (FakeWindows.FailCommandBar || !Live(owner)) return nullptr;
  Window* window = NewWindow(FakeBarWindow);
  window->Parent = owner;
  window->Height = FakeWindows.CommandBarHeight;
  // Sits along the top of the client area, with no menus until InsertBarMenu adds one.
  window->Place = {0, 0, owner->ClientWidth, window->Height};
  return window;
}

int BarHeight(Window* bar) {
  return Live(bar) ? bar->Height : 0;
}

bool InsertBarMenu(Window* bar, Instance*, uint16_t menuId, int position) {
  Log("InsertBarMenu %u at %d", menuId, position);
  const auto* menu = static_cast<const MenuResource*>(FindTyped(ResourceMenu, menuId));
  if (!Live(bar) || !menu) return false;
  // All of the resource's submenus are flattened into one appended menu; position only appears in
  // the log.
  bar->Menus.push_back(NewMenu(menu->Submenus, menu->Count));
  return true;
}

void SetBarTooltips(Window* bar, const char16_t* const* texts, int count) {
  Log("SetBarTooltips %d", count);
  if (!Live(bar)) return;
  bar->Tooltips.clear();
  for (int i = 0; i < count; ++i) bar->Tooltips.push_back(texts[i] ? texts[i] : u"");
}

void AddBarBitmap(Window* bar, Instance*, uint16_t bitmapId, int count) {
  Log("AddBarBitmap %u x %d", bitmapId, count);
  if (!Live(bar)) return;
  bar->BitmapId = bitmapId;
  bar->BitmapCount = count;
}

void AddBarButtons(Window* bar, const BarButton* buttons, int count) {
  Log("AddBarButtons %d", count);
  if (!Live(bar)) return;
  bar->Buttons.assign(buttons, buttons + count);
}

void AddBarCloseButton(Window* bar) {
  Log("AddBarCloseButton");
  if (Live(bar)) bar->CloseButton = true;
}

void ShowBar(Window* bar) {
  Log("ShowBar");
  if (Live(bar)) bar->Shown = true;
}

Menu* BarButtonMenu(Window* bar, uint16_t buttonId) {
  if (!Live(bar)) return nullptr;
  for (size_t i = 0; i < bar->MenuButtonIds.size(); ++i) {
    // Returns the menu at the same index as the button id, or nullptr when the id is not a
    // drop-down button.
    if (bar->MenuButtonIds[i] == buttonId) return bar->Menus[i];
  }
  return nullptr;
}

Menu* CommandBarMenu(Window* bar) {
  // Only bars without drop-down buttons (command bars) answer here, with the first menu inserted.
  return Live(bar) && bar->MenuButtonIds.empty() && !bar->Menus.empty() ? bar->Menus[0] : nullptr;
}

bool IsMenuItemChecked(Menu* menu, uint16_t id) {
  // HasItem guards the map lookup, so operator[] is used only for ids the menu holds; an item
  // never set reads false.
  return HasItem(menu, id) && menu->Checked[id];
}

void SetMenuItemChecked(Menu* menu, uint16_t id, int checked) {
  Log("SetMenuItemChecked %u %d", id, checked ? 1 : 0);
  if (HasItem(menu, id)) menu->Checked[id] = checked != 0;
}

void SetMenuRadio(Menu* menu, uint16_t first, uint16_t last, uint16_t id) {
  Log("SetMenuRadio %u..%u %u", first, last, id);
  if (!menu || !HasItem(menu, id)) return;
  for (uint16_t item : menu->Ids) {
    // Every item in the inclusive range is set, true only for id: with 10..12 and id 11, items 10
    // and 12 become false and 11 true. Items outside the range keep their state.
    if (item >= first && item <= last) menu->Checked[item] = item == id;
  }
}

// Scroll bars.

Window* CreateScrollBar(Window* parent, int x, int y) {
  Log("CreateScrollBar %d,%d", x, y);
  if (!Live(parent)) return nullptr;
  Window* window = NewWindow(FakeScrollBarWindow);
  window->Parent = parent;
  window->Visible = true;
  // The width comes from the platform metric and the height from FakeWindows.ScrollBarHeight (100
  // after reset).
  window->Place = {x, y, x + PlatformMetric(MetricScrollBarWidth), y + FakeWindows.ScrollBarHeight};
  return window;
}

void SetScrollBar(Window* bar, int minimum, int maximum, int position) {
  Log("SetScrollBar %d..%d %d", minimum, maximum, position);
  if (!Live(bar)) return;
  bar->ScrollMin = minimum;
  bar->ScrollMax = maximum;
  bar->ScrollPos = position;
  ++bar->ScrollSets;
}

void SetWindowScrollBar(Window* window, int minimum, int maximum, int position) {
  Log("SetWindowScrollBar %s %d..%d %d", Name(window).c_str(), minimum, maximum, position);
  if (!Live(window)) return;
  // Marks that the window carries its own scroll bar, so tests can tell this call apart from
  // SetScrollBar on a separate bar window.
  window->OwnScrollBar = true;
  window->ScrollMin = minimum;
  window->ScrollMax = maximum;
  window->ScrollPos = position;
  ++window->ScrollSets;
}

// Handheld shell.

void GetPlatformVersion(int* major, int* minor) {
  *major = FakeWindows.VersionMajor;
  *minor = FakeWindows.VersionMinor;
}

void InitCommonControls() {
  // The shell and common-control calls below only record themselves in the log.
  Log("InitCommonControls");
}

void ShellFullScreen(Window* window, unsigned flags) {
  Log("ShellFullScreen %s 0x%X", Name(window).c_str(), flags);
}

void ShellInitDialog(Window* dialog, unsigned flags) {
  Log("ShellInitDialog %s 0x%X", Name(dialog).c_str(), flags);
}

void ShellSettingChange(Window* window, const Message* message) {
  Log("ShellSettingChange %s %u", Name(window).c_str(), message ? message->Word : 0);
}

void ShowInputPanelButton(int shown) {
  Log("ShowInputPanelButton %d", shown);
}

void SetInputPanelUp(int up) {
  Log("SetInputPanelUp %d", up);
}
