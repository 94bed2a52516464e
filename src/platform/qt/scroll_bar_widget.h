// SPDX-License-Identifier: MIT
// The Qt scroll bars the program's scroll-bar calls stand for, shared by the
// child scroll bars (scroll_bar.cpp) and a dialog's own bar (dialogs.cpp).
#pragma once

#include <QScrollBar>

// A vertical QScrollBar, a child of parent, adopted as a control handle. Its
// user actions reach parent's handle as MsgVerticalScroll (Control: the bar's
// handle, or nullptr for a window's own bar); its thumb moves only when
// SetScrollBarWidget says so.
QScrollBar* MakeScrollBarWidget(QWidget* parent, bool ownBar);

// Range, the thumb position the program keeps, and a redraw.
void SetScrollBarWidget(QScrollBar* bar, int minimum, int maximum, int position);
