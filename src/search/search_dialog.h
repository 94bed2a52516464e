// SPDX-License-Identifier: MIT
// The search dialog (template 115): the pattern in a one-line box, in the top
// pane's face and size, over the letter keyboard (bitmap 119). A tapped key
// puts its letter at the caret and moves the caret back one place, so a word
// typed key by key fills the box from right to left. OK stores the pattern
// and searches; the dialog closes on a hit (or an empty pattern) and stays
// open, its text selected, when nothing was found.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "search/search_again.h"

// The edit box of the dialog.
constexpr uint16_t SearchEditId = 1013;

// The letter of each key, by cell number - 1. Cells are numbered from the
// right: cell = 9 x row + 9 - column; cell 0 is the space bar.
extern const uint8_t KeyboardTable[27];

// The keyboard's cell under an offset into bitmap 119 (0..27), or -1 for no
// key: outside the bitmap, its right border column, or beside the space bar.
int KeyboardCellAt(int32_t xo, int32_t yo);

// A tap at (x, y) in the dialog's client pixels: the key there, if any, goes
// into the box.
void KeyboardHitTest(Window* dialog, int32_t x, int32_t y);

// Puts the letter of cell (0..27; others insert nothing) in the current
// letter base into the box in place of the selection, as an undoable change,
// and leaves the caret one place before it.
void InsertKeyboardLetter(Window* dialog, int cell);

// The box's text (zero-terminated, at most 33 units read) in letter code:
// letters in base back to letter bytes, anything else its low byte, a run of
// spaces kept as its last. out receives at most 33 bytes and a zero.
void EditTextToLetterCode(const char16_t* text, int32_t base, uint8_t* out);

// Clears what the dialog keeps while it is open, as at program start.
void ResetSearchDialog();

// Runs the dialog modally over owner; a hit is shown by show. Returns 1 (OK)
// or 2 (Cancel), -1 when the dialog could not be made.
intptr_t RunSearchDialog(Window* owner, SearchHitShower show);
