// SPDX-License-Identifier: MIT
// The main window's size and place kept from one run to the next (not in
// full-screen mode, where the window covers the screen).
#pragma once

#include "platform/handles.h"

// A window place (Left, Top of the frame; Right - Left by Bottom - Top the
// client size) moved and shrunk as little as needed to lie inside area.
Rect FitToWorkArea(const Rect& place, const Rect& area);

// Puts the window where it was left, fitted to the screen that shows most of
// that place. Before the window is first shown; nothing without a stored place.
void RestoreWindowPlacement(Window* window);

// Notes where the window is now, for the settings to keep.
void RecordWindowPlacement(Window* window);
