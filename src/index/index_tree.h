// SPDX-License-Identifier: MIT
// The index view as a tree: a tap yields the lesson to open or opens and
// closes a group, the view opens with the current lesson's entry revealed, and
// the open groups survive a new layout. Only the LineVisible and LineExpanded
// bits of the lines, VisibleCount and MaxFirstVisible change here.
#pragma once

#include <cstdint>

#include "index/index_view.h"

// HitTestIndex's result for a tap below the last line that fits.
constexpr int32_t NoLine = INT32_MIN;

// A tap at surface pixels (x, y): a lesson number (> 0) for a tap on a leaf's
// text or icon; the negated id of a group it opened or closed (< 0); NoLine
// below the last line that fits; 0 for no action (also outside the view).
int32_t HitTestIndex(IndexView* view, int32_t x, int32_t y);

// Opens a closed group (its lines one level down show) or closes an open one
// (every line beneath it hides, however deep), then paints with erasing.
// header may be any line of the header's record. Returns -(Key & 0x3FFF).
int32_t ToggleGroup(IndexView* view, IndexLine* header);

// Reveals the first line of lesson that is not a group header, the line after
// it and every header above it (shown closed). Does not scroll.
void ExpandToLesson(IndexView* view, uint16_t lesson);

// The open groups: pairs (Key, LineFlags & LineExpanded) of 16-bit values, one
// per visible record, then a 0. A new buffer the caller frees with MemFree;
// nullptr when the view has no document, no lines or none visible.
uint16_t* SaveExpansion(IndexView* view);

// Shows again the records of a saved list (and opens those saved open) in a
// new layout of the same document. 0; -1 without document, table or list.
int RestoreExpansion(IndexView* view, const uint16_t* list);
