// SPDX-License-Identifier: MIT
// What every dialog of the program does as it opens.
#pragma once

#include "platform/handles.h"

// Full-screen mode puts a window at the top of the screen, sized by its
// rectangle's right and bottom edges.
void MoveToScreenTop(Window* window);

// Sets a dialog up for the shell with shellFlags (ShellDialogFlag) and, in
// full-screen mode, moves it to the top of the screen.
void PrepareDialog(Window* dialog, unsigned shellFlags);
