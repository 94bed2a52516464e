// SPDX-License-Identifier: MIT
// The Choose Section dialog (template 118): the index with the bookmarks
// group in front, as a tree view over the whole client area with the dialog's
// own vertical scroll bar. A tap on a leaf ends it with that lesson.
#pragma once

#include <cstdint>

#include "core/font_spec.h"
#include "index/index_view.h"
#include "platform/handles.h"
#include "platform/windows.h"

// The dialog's state while it is open (one set for the program).
struct ChooseSectionState {
  uint16_t Result;                 // the lesson to return: the current one, a tapped leaf's, 0 on Cancel
  Window* Dialog;
  struct Surface* Surface;         // the dialog's surface, held while it is open
  Rect ClientRect;                 // the client area less a vertical scroll bar's width
  IndexView* View;
  const struct FontSpec* FontSpec;  // the caller's font, copied into the view
};
extern ChooseSectionState ChooseSectionDialog;

// Clears the dialog's state, as at program start.
void ResetChooseSection();

// Runs the dialog modally over owner with the current lesson revealed.
// Returns the lesson of the tapped leaf, currentLesson for OK, 0 for Cancel.
uint16_t ChooseSection(Window* owner, uint16_t currentLesson, const FontSpec* fontSpec);

// The dialog's message handling.
intptr_t ChooseSectionHandler(const Message* message);

// The scroll of a vertical-scroll message, in visible lines (0: none).
int32_t IndexScrollDelta(const IndexView* view, uint32_t word);

// Brings the dialog's scroll bar to the view: range 0..MaxFirstVisible, position FirstVisible.
void SyncIndexScrollBar();
