// SPDX-License-Identifier: MIT
// Assistive technology (screen readers): names for controls, and the text of
// the areas of a window that the program draws itself, which the platform
// cannot see in the window's image. The platform asks for that text when a
// reader wants it and tells the reader when an area's text changed.
#pragma once

#include <cstdint>

#include "platform/handles.h"

// One text area of a window, as the program describes it.
struct AccessibleArea {
  const char16_t* Name;  // zero-terminated, kept by the program (not copied)
  Rect Place;            // client pixels; empty when the area is not shown
};

// The program's answer about the text areas of window. With index < 0 it
// returns how many areas there are. Otherwise it fills *area for area index
// and writes its shown text into buffer (capacity units, zero-terminated, cut
// to capacity - 1; buffer may be nullptr when capacity is 0): the lines in
// reading order, as Unicode, separated by '\n'. It returns the text's whole
// length in units (more than capacity - 1 when it was cut), or -1 for no such area.
using AccessibleTextSource = int32_t (*)(Window* window, int32_t index, AccessibleArea* area, char16_t* buffer,
                                         int32_t capacity);

// Registers the source of window's text areas (nullptr: none). The platform
// reads the areas again whenever it brings a change of the window's image to
// the screen and tells assistive technology which texts changed.
void SetAccessibleTextSource(Window* window, AccessibleTextSource source);

// Gives a window or control the name assistive technology reads for it
// (nullptr or empty: the platform's own choice). The text is copied.
void SetAccessibleName(Window* window, const char16_t* name);
