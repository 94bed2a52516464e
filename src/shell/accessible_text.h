// SPDX-License-Identifier: MIT
// What assistive technology reads of the main window: the text each pane shows
// and the names of its scroll bars.
#pragma once

#include <cstdint>

#include "platform/accessibility.h"
#include "platform/handles.h"

// The text areas of the main window: 0 the article pane ("Article"), 1 the
// commentary pane ("Commentary", empty and without a place while its section
// is hidden). The platform's AccessibleTextSource.
int32_t MainWindowText(Window* window, int32_t index, AccessibleArea* area, char16_t* buffer, int32_t capacity);

// Registers MainWindowText for window and names the panes' scroll bars.
// Called once the panes exist.
void ExposeMainWindow(Window* window);
