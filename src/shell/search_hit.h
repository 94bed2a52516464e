// SPDX-License-Identifier: MIT
// Showing a search hit in the main window: the glue between the search and
// the panes, the current lesson and the menu.
#pragma once

#include <cstdint>

#include "platform/handles.h"

struct SearchHit;

// Moves the lesson and the active pane to the hit: a hit in an article makes
// the top pane active (and reloads the commentary unless the search started
// on that article or its commentary); a hit in a commentary makes the bottom
// pane active and its article current (and shows that article unless the
// search started on it or on the commentary). sameDocument: the hit lies in
// the active pane's own document; otherwise the scanned lesson is already
// Lesson. Message boxes are owned by owner.
void PlaceSearchHit(Window* owner, uint16_t startLesson, bool sameDocument);

// The search's SearchHitShower: makes the hit's lesson current, places it,
// hands the found document to its pane, scrolls the hit's line to the top,
// paints, highlights, paints again, refreshes the Bookmark check and draws the
// result banner.
void ShowSearchHit(Window* owner, SearchHit* hit);
