// SPDX-License-Identifier: MIT
#include "search/search_dialog.h"

#include "core/app_state.h"
#include "documents/letter_code.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/handheld.h"
#include "platform/memory.h"
#include "platform/windows.h"
#include "textpane/text_pane.h"

const uint8_t KeyboardTable[27] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'l', 'k', 'm', 'o',
                                   'n', 'q', 'p', 'r', 's', 'u', 't', 'w', 'v', 'x', 'y', 'z', '{'};

namespace {

constexpr uint16_t SearchTemplate = 115;

// Where the keyboard picture stands in the template, in dialog units.
constexpr int32_t KeyboardX = 7;
constexpr int32_t KeyboardY = 71;

// Bitmap 119: three rows of nine 17 x 25 keys, the space-bar strip below them.
constexpr int32_t KeyWidth = 17;
constexpr int32_t KeyHeight = 25;
constexpr int32_t KeyboardWidth = 153;  // the last pixel column is its border, no key
constexpr int32_t KeyboardHeight = 95;
constexpr int32_t SpaceFirstColumn = 2;
constexpr int32_t SpaceLastColumn = 6;

// The box holds as many characters as the pattern has bytes.
constexpr int32_t PatternUnits = 33;

// What the application keeps while the dialog is open.
struct SearchDialogState {
  int32_t BaseX;  // dialog base units
  int32_t BaseY;
  Font* EditFont;
  SearchHitShower Show;
};
SearchDialogState Dialog;

Window* EditBox(Window* dialog) {
  return GetDialogControl(dialog, SearchEditId);
}

void InitSearchDialog(Window* dialog) {
  // The pattern is shown as letters in the current base but never mirrored,
  // so that OK gives back the same bytes with the reversed display on or off.
  size_t length = 0;
  while (length < PatternUnits && App.SearchString[length]) ++length;
  char16_t* shown = MakeDisplayText(App.SearchString, length, {App.font.LetterBase, false}, nullptr);
  GetDialogBaseUnits(dialog, &Dialog.BaseX, &Dialog.BaseY);

  const FontSpec& font = App.TopPane ? App.TopPane->Font : App.font;
  Dialog.EditFont = MakeFont(font.Face, font.Size, 0, FontPlain);
  Window* edit = EditBox(dialog);
  if (Dialog.EditFont) SetControlFont(edit, Dialog.EditFont, 1);
  SetEditLimit(edit, PatternUnits);
  SetControlText(edit, shown ? shown : u"");
  MemFree(shown);
  // Opened with the pattern selected: a key or a keystroke replaces it.
  SetEditSelection(edit, 0, -1);
  FocusControl(edit);
}

void HandleActivate(const Message* message) {
  if (App.AllowSipInHebrewSearch) ShowInputPanelButton(1);
  if (message->Word == ActivateOn && App.TaskBar) ShowWindow(App.TaskBar, ShowHidden);
}

void CloseSearchDialog(Window* dialog, intptr_t result) {
  EndDialog(dialog, result);
  SetInputPanelUp(0);
  ShowInputPanelButton(0);
}

void Confirm(Window* dialog) {
  char16_t text[PatternUnits + 1] = {};
  ReadControlText(EditBox(dialog), text, PatternUnits + 1);
  EditTextToLetterCode(text, App.font.LetterBase, App.SearchString);
  if (!App.SearchString[0] || SearchAgain(dialog, Dialog.Show)) {
    CloseSearchDialog(dialog, 1);
    return;
  }
  // Nothing found ("Not Found!" was shown over the dialog): the next key
  // replaces the whole pattern.
  SetEditSelection(EditBox(dialog), 0, -1);
}

intptr_t SearchDialogHandler(const Message* message) {
  Window* dialog = message->Target;
  switch (message->Kind) {
    case MsgInitDialog:
      InitSearchDialog(dialog);
      return 0;
    case MsgActivate:
      if (message->Word != ActivateOff) HandleActivate(message);
      return DefaultHandling(message);
    case MsgStylusDown: {
      const uint32_t at = static_cast<uint32_t>(message->Long);
      KeyboardHitTest(dialog, static_cast<int32_t>(at & 0xFFFF), static_cast<int32_t>(at >> 16));
      return 0;
    }
    case MsgCommand:
      switch (message->Word & 0xFFFF) {
        case 1:
          Confirm(dialog);
          return 0;
        case 2:
          CloseSearchDialog(dialog, 2);
          return 0;
        default:
          return 0;
      }
    case MsgDestroy:
      if (Dialog.EditFont) {
        SetControlFont(EditBox(dialog), nullptr, 0);
        FreeObject(Dialog.EditFont);
      }
      Dialog = {};
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int KeyboardCellAt(int32_t xo, int32_t yo) {
  if (xo < 0 || yo < 0 || yo >= KeyboardHeight || xo >= KeyboardWidth) return -1;
  const int32_t row = yo / KeyHeight;
  const int32_t column = xo / KeyWidth;
  if (row < 3) return 9 * row + 9 - column;
  return column >= SpaceFirstColumn && column <= SpaceLastColumn ? 0 : -1;
}

void KeyboardHitTest(Window* dialog, int32_t x, int32_t y) {
  const int32_t xo = x - KeyboardX * Dialog.BaseX / 4;
  const int32_t yo = y - KeyboardY * Dialog.BaseY / 8;
  const int cell = KeyboardCellAt(xo, yo);
  if (cell >= 0) InsertKeyboardLetter(dialog, cell);
}

void InsertKeyboardLetter(Window* dialog, int cell) {
  if (cell < 0 || cell > 27) return;
  const char16_t letter =
      cell == 0 ? u' ' : static_cast<char16_t>(KeyboardTable[cell - 1] - 0x61 + App.font.LetterBase);
  const char16_t text[2] = {letter, 0};
  Window* edit = EditBox(dialog);
  ReplaceEditSelection(edit, text);
  // The caret goes back in front of the letter: the next one lands left of it.
  int32_t start = 0;
  int32_t end = 0;
  ReadEditSelection(edit, &start, &end);
  const int32_t caret = start > 0 ? start - 1 : 0;
  SetEditSelection(edit, caret, caret);
}

void EditTextToLetterCode(const char16_t* text, int32_t base, uint8_t* out) {
  const char16_t first = static_cast<char16_t>(base);
  int written = 0;
  for (int i = 0; i < PatternUnits && text[i]; ++i) {
    const char16_t unit = text[i];
    const uint8_t byte = unit >= first && unit < first + 27 ? static_cast<uint8_t>(unit - first + 0x61)
                                                             : static_cast<uint8_t>(unit & 0xFF);
    // Of a run of spaces only the last is kept.
    if (byte == ' ' && i + 1 < PatternUnits && text[i + 1] == u' ') continue;
    out[written++] = byte;
  }
  out[written] = 0;
}

void ResetSearchDialog() {
  Dialog = {};
}

intptr_t RunSearchDialog(Window* owner, SearchHitShower show) {
  Dialog = {};
  Dialog.Show = show;
  return RunDialog(SearchTemplate, owner, SearchDialogHandler, 0);
}
