// SPDX-License-Identifier: MIT
#include "dialogs/prepare_dialog.h"

#include "core/app_state.h"
#include "platform/handheld.h"
#include "platform/windows.h"

void MoveToScreenTop(Window* window) {
  const Rect place = GetWindowRect(window);
  MoveWindow(window, place.Left, 0, place.Right, place.Bottom, MoveWithoutRedraw);
}

void PrepareDialog(Window* dialog, unsigned shellFlags) {
  ShellInitDialog(dialog, App.FullScreen ? shellFlags : shellFlags | DialogDoneButton);
  if (App.FullScreen) MoveToScreenTop(dialog);
}
