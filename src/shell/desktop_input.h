// SPDX-License-Identifier: MIT
// What a desktop adds to the keys and taps: the font size stepped from the
// keyboard (zoom) and the mouse wheel over the panes.
#pragma once

#include <cstdint>

#include "platform/handles.h"

// Lines one wheel notch scrolls: that many line-up or line-down actions of the
// pane's scroll bar.
constexpr int WheelLinesPerNotch = 3;

// Steps the font size to the next size of the font chooser's list (step > 0)
// or the previous one (step < 0) and applies it to both panes as the chooser's
// OK does. A size 0 steps from the size the platform chose for it. At the
// list's end nothing changes. Returns 0 when the size changed, 1 otherwise.
int ZoomFont(Window* window, int step);

// The wheel turned notches (> 0: away from the user) with the pointer at
// client point (x, y): the pane under it, the bottom pane below the top pane
// when the commentary is shown, else the top pane, gets WheelLinesPerNotch
// line-up (notches > 0) or line-down actions of its scroll bar per notch.
void HandleWheel(Window* window, int32_t notches, int x, int y);
