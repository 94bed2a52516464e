// SPDX-License-Identifier: MIT
#include "fake/fake_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "fake/fake_drawing.h"
#include "fake/fake_windows.h"
#include "platform/drawing.h"
#include "resources/dialog_templates.h"
#include "resources/resources.h"

// Shared state for dialog runs, their controls, the script, the focus and shell calls.
// FakeResetDialogs restores it.
FakeDialogsState FakeDialogs;

namespace {

// Units at or above 128 become '?', for log lines only.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Dialog events go into the window fake's log, so they sit in order among window events.
void Log(const std::string& line) {
  FakeWindows.Log.push_back(line);
}

// Walks ProgramResources until an entry with a zero Type, and returns the first dialog entry with
// that id.
const DialogResource* FindTemplate(uint16_t id) {
  for (const ResourceEntry* entry = ProgramResources; entry->Type; ++entry) {
    if (entry->Type == ResourceDialog && entry->Id == id) return static_cast<const DialogResource*>(entry->Data);
  }
  return nullptr;
}

bool Live(Window* window) {
  return window && !window->Destroyed;
}

// Runs are kept after their dialog is destroyed, so this can still find a finished run and its
// Result.
FakeDialogRun* RunOf(Window* dialog) {
  for (FakeDialogRun& run : FakeDialogs.Runs) {
    if (run.Dialog == dialog) return &run;
  }
  return nullptr;
}

// Returns 0 without calling anything when the window is destroyed or has no handler.
intptr_t Deliver(Window* window, uint32_t kind, uint32_t word, intptr_t extra, Window* control) {
  if (!Live(window) || !window->Handler) return 0;
  const Message message{window, kind, word, extra, control};
  return window->Handler(&message);
}

// New windows are visible and are tracked in FakeWindows.Windows.
Window* NewChild(FakeWindowKind kind, Window* parent) {
  Window* window = new Window{};
  window->Kind = kind;
  window->Parent = parent;
  window->Visible = true;
  FakeWindows.Windows.push_back(window);
  return window;
}

// Lowers only ASCII A to Z; other units compare as they are.
std::u16string Lower(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return out;
}

// Copies at most capacity − 1 units and always terminates. For example, "hello" with capacity 4
// gives "hel" and returns 3. It writes nothing for a null buffer or a capacity below 1.
int32_t CopyOut(const std::u16string& text, char16_t* buffer, int32_t capacity) {
  if (!buffer || capacity <= 0) return 0;
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(text.size()), capacity - 1);
  for (int32_t i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = 0;
  return n;
}

FakeControl* ListOf(Window* list) {
  FakeControl* control = FakeControlOf(list);
  return control && control->Kind == ControlKindListBox ? control : nullptr;
}

}  // namespace

FakeControl* FakeControlOf(Window* control) {
  if (!control) return nullptr;
  auto found = FakeDialogs.Controls.find(control);
  return found == FakeDialogs.Controls.end() ? nullptr : &found->second;
}

// Scans from the newest run back, so a nested dialog that is still open wins over its owner.
Window* FakeCurrentDialog() {
  for (auto run = FakeDialogs.Runs.rbegin(); run != FakeDialogs.Runs.rend(); ++run) {
    if (!run->Ended) return run->Dialog;
  }
  return nullptr;
}

// The command word carries id in its low 16 bits and notification in the high 16. Ids of 2 and
// below are sent without a control window.
void FakeUserCommand(Window* dialog, uint16_t id, uint32_t notification) {
  Deliver(dialog, MsgCommand, id | (notification << 16), 0, id > 2 ? GetDialogControl(dialog, id) : nullptr);
}

// Among this dialog's radio buttons, only the one with id stays checked, and all others are
// cleared before the click is sent.
void FakeClickRadio(Window* dialog, uint16_t id) {
  for (auto& [window, control] : FakeDialogs.Controls) {
    if (window->Parent == dialog && control.Kind == ControlKindRadioButton) control.Checked = control.Id == id;
  }
  FakeUserCommand(dialog, id, NotifyClicked);
}

// The index is stored unchecked, then the selection-change notice is sent. A non-list control gets
// nothing.
void FakeChooseListItem(Window* dialog, uint16_t id, int32_t index) {
  FakeControl* list = ListOf(GetDialogControl(dialog, id));
  if (!list) return;
  list->Selection = index;
  FakeUserCommand(dialog, id, NotifySelectionChanged);
}

void FakeResizeDialog(Window* dialog, int width, int height) {
  if (!Live(dialog)) return;
  dialog->Place = {0, 0, width, height};
  dialog->ClientWidth = width;
  dialog->ClientHeight = height;
  // Width and height go in the low and high 16 bits; 240 × 320 gives 0x014000F0.
  Deliver(dialog, MsgSize, 0, static_cast<intptr_t>((width & 0xFFFF) | ((height & 0xFFFF) << 16)), nullptr);
}

// Replaces the selection, clipped to Limit when Limit is above 0. For example, with Limit 5, text
// "abc" and an empty selection, typing "xyz" keeps 3 and inserts "xy". Once the kept text reaches
// Limit, nothing is inserted. The caret ends after the inserted units.
void FakeTypeText(Window* dialog, uint16_t id, const std::u16string& text) {
  Window* window = GetDialogControl(dialog, id);
  FakeControl* control = FakeControlOf(window);
  if (!control || control->Kind != ControlKindEditBox) return;
  const size_t start = static_cast<size_t>(std::min(control->SelectionStart, control->SelectionEnd));
  const size_t end = static_cast<size_t>(std::max(control->SelectionStart, control->SelectionEnd));
  std::u16string fitting = text;
  const size_t kept = control->Text.size() - (end - start);
  if (control->Limit > 0 && kept + fitting.size() > static_cast<size_t>(control->Limit)) {
    fitting.resize(kept < static_cast<size_t>(control->Limit) ? control->Limit - kept : 0);
  }
  control->Text.replace(start, end - start, fitting);
  control->SelectionStart = control->SelectionEnd = static_cast<int32_t>(start + fitting.size());
}

intptr_t FakeDialogMessage(Window* dialog, uint32_t kind, uint32_t word, intptr_t extra) {
  return Deliver(dialog, kind, word, extra, nullptr);
}

// Coordinates are cut to 16 bits each, x low and y high, so a negative value wraps.
intptr_t FakeTapDialog(Window* dialog, int x, int y) {
  return Deliver(dialog, MsgStylusDown, 0,
                 static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16)),
                 nullptr);
}

// NeedsPaint is cleared before the paint message, so a handler that asks for another paint during
// it leaves the flag set.
void FakePaintDialog(Window* dialog) {
  if (!Live(dialog)) return;
  Surface* surface = GetWindowSurface(dialog);
  Deliver(dialog, MsgEraseBackground, 0, reinterpret_cast<intptr_t>(surface), nullptr);
  dialog->NeedsPaint = false;
  Deliver(dialog, MsgPaint, 0, 0, nullptr);
}

// Draws into a fresh surface with the control's font selected, using a rectangle of the control's
// size at origin 0. The object that was in use is put back before the surface is freed.
void FakeDrawControl(Window* dialog, uint16_t id) {
  Window* window = GetDialogControl(dialog, id);
  FakeControl* control = FakeControlOf(window);
  if (!control) return;
  Surface* surface = FakeCreateSurface();
  Font* previous = control->UsedFont ? UseObject(surface, control->UsedFont) : nullptr;
  DrawItemRequest request{window, id, surface,
                          Rect{0, 0, window->Place.Right - window->Place.Left, window->Place.Bottom - window->Place.Top}};
  Deliver(dialog, MsgDrawItem, id, reinterpret_cast<intptr_t>(&request), window);
  if (previous) UseObject(surface, previous);
  FakeFreeSurface(surface);
}

void FakeResetDialogs() {
  // Clears everything, including the script and the run history, then sets the default base units
  // and a shell that answers yes.
  FakeDialogs = {};
  FakeDialogs.BaseUnitX = 6;
  FakeDialogs.BaseUnitY = 16;
  FakeDialogs.ShellOpenAnswer = true;
}

// Dialogs.

intptr_t RunDialog(uint16_t templateId, Window* owner, WindowHandler handler, intptr_t value) {
  // Logged before the lookup, so failed runs show too. A missing template or handler returns -1
  // and creates no window.
  Log("RunDialog " + std::to_string(templateId));
  const DialogResource* resource = FindTemplate(templateId);
  if (!resource || !handler) return -1;
  const int32_t bx = FakeDialogs.BaseUnitX;
  const int32_t by = FakeDialogs.BaseUnitY;
  Window* dialog = NewChild(FakeDialogWindow, owner);
  // The id is written as three digits, so template 42 gets "dialog042".
  dialog->ClassName = u"dialog" + std::u16string(1, u'0' + templateId / 100) +
                      std::u16string(1, u'0' + templateId / 10 % 10) + std::u16string(1, u'0' + templateId % 10);
  dialog->Title = resource->Caption ? resource->Caption : u"";
  dialog->Handler = handler;
  // Template units are scaled by base/4 across and base/8 down. With the defaults 6 and 16, a
  // width of 100 becomes 150 and a height of 50 becomes 100.
  dialog->ClientWidth = resource->Width * bx / 4;
  dialog->ClientHeight = resource->Height * by / 8;
  dialog->Place = {0, 0, dialog->ClientWidth, dialog->ClientHeight};
  for (int i = 0; i < resource->Count; ++i) {
    const DialogControlResource& item = resource->Controls[i];
    Window* window = NewChild(FakeControlWindow, dialog);
    window->ClassName = u"control";
    if (item.Id != NoControlId) {
      std::u16string digits;
      // Digits are written without padding, so id 1001 gives "control1001". A NoControlId item
      // keeps the bare "control".
      for (uint16_t v = item.Id; v; v /= 10) digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
      window->ClassName = u"control" + digits;
    }
    int32_t width = item.Width * bx / 4;
    int32_t height = item.Height * by / 8;
    // Pictures take the pixel size of their bitmap instead of the template size.
    if (item.Kind == ControlKindPicture) {
      Bitmap* bitmap = LoadBitmapResource(item.BitmapId);
      const TextSize size = BitmapSize(bitmap);
      FreeBitmap(bitmap);
      width = size.Width;
      height = size.Height;
    }
    const int32_t x = item.X * bx / 4;
    const int32_t y = item.Y * by / 8;
    window->Place = {x, y, x + width, y + height};
    FakeControl control{};
    control.Kind = item.Kind;
    control.Id = item.Id;
    control.Style = item.Style;
    // -1 means no list item is selected.
    control.Selection = -1;
    if (item.Text) control.Text = item.Text;
    FakeDialogs.Controls[window] = control;
  }
  // The run exists before the init message, so an EndDialog from the init handler finds it.
  FakeDialogs.Runs.push_back({templateId, dialog, owner, 0, false});
  Deliver(dialog, MsgInitDialog, 0, value, nullptr);
  // Steps come from one shared script, so a dialog opened inside a step uses up the steps that
  // follow. The loop stops as soon as this dialog ends.
  while (!RunOf(dialog)->Ended && !FakeDialogs.Script.empty()) {
    auto step = std::move(FakeDialogs.Script.front());
    FakeDialogs.Script.pop_front();
    step(dialog);
  }
  // A dialog still open when the script is used up first gets the command for id 2. If even that
  // leaves it open, it is counted in LeftOpen and ended with 2.
  if (!RunOf(dialog)->Ended) FakeUserCommand(dialog, 2);
  if (!RunOf(dialog)->Ended) {
    ++FakeDialogs.LeftOpen;
    EndDialog(dialog, 2);
  }
  // Focus held by one of this dialog's controls is dropped, so it does not point into a destroyed
  // dialog.
  if (FakeDialogs.Focus && FakeDialogs.Focus->Parent == dialog) FakeDialogs.Focus = nullptr;
  DestroyWindow(dialog);
  return RunOf(dialog)->Result;
}

// Only the first call for a run sets its result. Later calls and unknown windows are ignored.
void EndDialog(Window* dialog, intptr_t result) {
  FakeDialogRun* run = RunOf(dialog);
  if (!run || run->Ended) return;
  Log("EndDialog " + std::to_string(run->TemplateId) + " " + std::to_string(result));
  run->Ended = true;
  run->Result = result;
}

// Returns a live child of this dialog with the id; NoControlId never matches.
Window* GetDialogControl(Window* dialog, uint16_t id) {
  if (!Live(dialog) || id == NoControlId) return nullptr;
  for (auto& [window, control] : FakeDialogs.Controls) {
    if (window->Parent == dialog && control.Id == id && Live(window)) return window;
  }
  return nullptr;
}

uint16_t GetControlId(Window* control) {
  FakeControl* state = FakeControlOf(control);
  return state ? state->Id : NoControlId;
}

void GetDialogBaseUnits(Window*, int32_t* x, int32_t* y) {
  *x = FakeDialogs.BaseUnitX;
  *y = FakeDialogs.BaseUnitY;
}

// Controls.

int32_t ListAddItem(Window* list, const char16_t* text) {
  // Returns -1 for a window that is not a list box or for null text.
  FakeControl* control = ListOf(list);
  if (!control || !text) return -1;
  const std::u16string item = text;
  size_t at = control->Items.size();
  // Sorted lists insert after every item whose lowered text is less than or equal, so equal items
  // keep their order. For example, adding "banana" to "apple", "Cherry" lands at index 1.
  if (control->Style & ControlSorted) {
    const std::u16string key = Lower(item);
    at = 0;
    while (at < control->Items.size() && Lower(control->Items[at]) <= key) ++at;
  }
  control->Items.insert(control->Items.begin() + static_cast<long>(at), item);
  // An insert at or before the selected item moves the selection along, so it stays on the same
  // item.
  if (control->Selection >= static_cast<int32_t>(at)) ++control->Selection;
  return static_cast<int32_t>(at);
}

void ListReset(Window* list) {
  if (FakeControl* control = ListOf(list)) {
    control->Items.clear();
    control->Selection = -1;
  }
}

// Selects the first item whose lowered text starts with the lowered prefix; an empty prefix
// matches item 0. With no match, the selection is unchanged and -1 is returned.
int32_t ListSelectPrefix(Window* list, const char16_t* prefix) {
  FakeControl* control = ListOf(list);
  if (!control) return -1;
  const std::u16string key = Lower(prefix ? prefix : u"");
  for (size_t i = 0; i < control->Items.size(); ++i) {
    if (Lower(control->Items[i]).compare(0, key.size(), key) == 0) {
      control->Selection = static_cast<int32_t>(i);
      return control->Selection;
    }
  }
  return -1;
}

int32_t ListSelection(Window* list) {
  FakeControl* control = ListOf(list);
  return control ? control->Selection : -1;
}

int32_t ListItemCount(Window* list) {
  FakeControl* control = ListOf(list);
  return control ? static_cast<int32_t>(control->Items.size()) : 0;
}

int32_t ListItemText(Window* list, int32_t index, char16_t* buffer, int32_t capacity) {
  FakeControl* control = ListOf(list);
  // Out of range, the buffer is made empty and -1 is returned; otherwise the count of units copied
  // is returned.
  if (!control || index < 0 || index >= static_cast<int32_t>(control->Items.size())) {
    if (buffer && capacity > 0) buffer[0] = 0;
    return -1;
  }
  return CopyOut(control->Items[static_cast<size_t>(index)], buffer, capacity);
}

// Only radio buttons report checked.
bool IsButtonChecked(Window* button) {
  FakeControl* control = FakeControlOf(button);
  return control && control->Kind == ControlKindRadioButton && control->Checked;
}

void SetButtonChecked(Window* button, bool checked) {
  FakeControl* control = FakeControlOf(button);
  if (control && control->Kind == ControlKindRadioButton) control->Checked = checked;
}

// Works on any control kind, not only edit boxes.
void SetControlText(Window* window, const char16_t* text) {
  if (FakeControl* control = FakeControlOf(window)) {
    control->Text = text ? text : u"";
    // An edit box given a text has its caret at the start.
    control->SelectionStart = control->SelectionEnd = 0;
  }
}

int32_t ReadControlText(Window* window, char16_t* buffer, int32_t capacity) {
  FakeControl* control = FakeControlOf(window);
  if (!control) {
    if (buffer && capacity > 0) buffer[0] = 0;
    return 0;
  }
  return CopyOut(control->Text, buffer, capacity);
}

namespace {

FakeControl* EditOf(Window* edit) {
  FakeControl* control = FakeControlOf(edit);
  return control && control->Kind == ControlKindEditBox ? control : nullptr;
}

}  // namespace

// Logged with the control id. The text already in the box is not trimmed.
void SetEditLimit(Window* edit, int32_t units) {
  if (FakeControl* control = EditOf(edit)) {
    control->Limit = units;
    Log("SetEditLimit " + std::to_string(control->Id) + " " + std::to_string(units));
  }
}

// An end that is negative or past the text snaps to the text's end. Start and end are kept in the
// order given; readers sort them.
void SetEditSelection(Window* edit, int32_t start, int32_t end) {
  FakeControl* control = EditOf(edit);
  if (!control) return;
  const int32_t size = static_cast<int32_t>(control->Text.size());
  if (end < 0 || end > size) end = size;
  if (start < 0 || start > size) start = size;
  control->SelectionStart = start;
  control->SelectionEnd = end;
}

// Gives start ≤ end, or 0 and 0 for a non-edit window.
void ReadEditSelection(Window* edit, int32_t* start, int32_t* end) {
  FakeControl* control = EditOf(edit);
  *start = control ? std::min(control->SelectionStart, control->SelectionEnd) : 0;
  *end = control ? std::max(control->SelectionStart, control->SelectionEnd) : 0;
}

// Replacements records the text as passed, before FakeTypeText clips it to Limit.
void ReplaceEditSelection(Window* edit, const char16_t* text) {
  FakeControl* control = EditOf(edit);
  if (!control) return;
  const std::u16string inserted = text ? text : u"";
  control->Replacements.push_back(inserted);
  FakeTypeText(edit->Parent, control->Id, inserted);
}

// The third argument is ignored; FontSets counts the calls.
void SetControlFont(Window* window, Font* font, int) {
  if (FakeControl* control = FakeControlOf(window)) {
    control->UsedFont = font;
    ++control->FontSets;
  }
}

// The face is cut to 31 units, and the rest stays zero from the reset above. Without a set font,
// the dialog font is answered only when ControlsShowDialogFont is on.
bool ReadControlFont(Window* window, FontDescription* description) {
  FakeControl* control = FakeControlOf(window);
  if (!control || !description) return false;
  if (control->UsedFont) {
    *description = FontDescription{};
    const std::u16string& face = control->UsedFont->Face;
    for (size_t i = 0; i < face.size() && i < 31; ++i) description->Face[i] = face[i];
    description->Height = control->UsedFont->Height;
    description->Weight = control->UsedFont->Weight;
    description->Look = control->UsedFont->Look;
    return true;
  }
  if (!FakeDialogs.ControlsShowDialogFont) return false;
  *description = FakeDialogs.DialogFont;
  return true;
}

// The focus call is logged even when the focus does not change. Notices go only to list boxes with
// the ControlNotify style, the loss to the old control's dialog before the gain to the new one.
void FocusControl(Window* window) {
  FakeControl* control = FakeControlOf(window);
  if (!control) return;
  Log("FocusControl " + std::to_string(control->Id));
  Window* previous = FakeDialogs.Focus;
  FakeDialogs.Focus = window;
  if (previous == window) return;
  if (FakeControl* old = FakeControlOf(previous); old && old->Kind == ControlKindListBox && (old->Style & ControlNotify)) {
    Deliver(previous->Parent, MsgCommand, old->Id | (NotifyFocusLost << 16), 0, previous);
  }
  if (control->Kind == ControlKindListBox && (control->Style & ControlNotify)) {
    Deliver(window->Parent, MsgCommand, control->Id | (NotifyFocusGained << 16), 0, window);
  }
}

// Gives a new surface on each call, with the control's font selected; ReleaseControlSurface pairs
// with it.
Surface* GetControlSurface(Window* window) {
  FakeControl* control = FakeControlOf(window);
  if (!control) return nullptr;
  Surface* surface = FakeCreateSurface();
  if (control->UsedFont) UseObject(surface, control->UsedFont);
  return surface;
}

// The surface's own default font is selected back before the surface is freed.
void ReleaseControlSurface(Window*, Surface* surface) {
  if (!surface) return;
  UseObject(surface, &surface->DefaultFont);
  FakeFreeSurface(surface);
}

// The shell.

bool OpenThroughShell(Window* owner, const char16_t* verb, const char16_t* target, int showState, unsigned flags) {
  // Null verb or target is recorded as empty text.
  FakeShellOpen call{owner, verb ? verb : u"", target ? target : u"", showState, flags};
  char tail[32];
  std::snprintf(tail, sizeof tail, " %d 0x%X", showState, flags);
  Log("OpenThroughShell " + Narrow(call.Verb) + " " + Narrow(call.Target) + tail);
  FakeDialogs.ShellOpens.push_back(call);
  // Every call is recorded and logged, and all of them get the same scripted answer.
  return FakeDialogs.ShellOpenAnswer;
}
