// SPDX-License-Identifier: MIT
// Search Again: the next occurrence of the search pattern, from just past the
// current hit (or the top visible line) in the active pane's document, then
// lesson by lesson through the volume, wrapping after 346, until the start
// lesson comes round again.
#pragma once

#include <cstdint>

#include "platform/handles.h"

struct TextPane;

// A hit, as the main window needs it to show it.
struct SearchHit {
  uint16_t StartLesson;  // the lesson the search started from (Lesson, + 1 from the bottom pane)
  uint16_t Lesson;       // the scanned lesson that holds the hit; 0 for the active pane's own document
  uint8_t* Document;     // that lesson's document, handed over; nullptr for the active pane's own
  uint16_t End;          // offset of the hit's last byte
  uint16_t Length;       // bytes
};

// Shows a hit: makes its lesson current, puts the document into its pane,
// scrolls, highlights and announces it. Given by the main window, which owns
// the panes; takes over hit->Document.
using SearchHitShower = void (*)(Window* owner, SearchHit* hit);

// The offset in the pane's document from which Search Again goes on: just
// below the highlighted hit on the top line, or the top line's last byte.
// False when nothing of the document is left after the hit (it lies on the
// document's last line, at that line's first byte).
bool SearchStartOffset(const TextPane* pane, uint16_t* start);

// Finds the next hit of SearchString and has show show it. Returns false at
// once for an empty pattern, false after "Not Found!" (a box owned by owner)
// when there is no hit anywhere, true after a hit was shown. Lessons that
// cannot be loaded are passed over; nothing changes when nothing is found.
bool SearchAgain(Window* owner, SearchHitShower show);
