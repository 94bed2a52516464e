// SPDX-License-Identifier: MIT
// The text a pane shows, as a reader hears it: for assistive technology.
#pragma once

#include <cstdint>

#include "textpane/text_pane.h"

// Writes the lines the pane's last paint drew whole (from FirstVisible on, as
// many as fit) into buffer: each line in reading order, its letters as Unicode
// Hebrew whatever the font's letter base, lines separated by '\n', an empty
// line after a paragraph followed by a blank line and for a rule. The text
// ends with a zero unit and is cut to capacity - 1 units (buffer may be
// nullptr when capacity is 0). Returns the whole text's length in units, 0
// for a pane without a document or line table, -1 when memory ran out.
int32_t VisibleText(const TextPane* pane, char16_t* buffer, int32_t capacity);
