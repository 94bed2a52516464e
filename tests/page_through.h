// SPDX-License-Identifier: MIT
// Pages a laid-out pane to the end of its document and back, as the reader
// does (a page is what the last paint drew, less one line), and checks what a
// reader would see: the line table is closed by its terminator, the last page
// shows the document's last line, and paging back reaches line 0.
#pragma once

#include <gtest/gtest.h>

#include "documents/record_format.h"
#include "textpane/paint.h"
#include "textpane/text_pane.h"

// The last line of the table that a paint at FirstVisible draws whole, by the
// heights in the table (-1 for none).
inline int LastLineDrawn(const TextPane* pane) {
  int line = 0, display = 0;
  while (line < pane->LineCount && display < pane->FirstVisible) {
    display += (pane->Lines[line].Style & StyleBlankAfter) ? 2 : 1;
    ++line;
  }
  int room = pane->Height;
  if (display > pane->FirstVisible) room -= pane->Lines[line - 1].Height;  // the top slot is a blank line
  int last = -1;
  for (; line < pane->LineCount && room >= pane->Lines[line].Height; ++line) {
    last = line;
    room -= pane->Lines[line].Height * ((pane->Lines[line].Style & StyleBlankAfter) ? 2 : 1);
  }
  return last;
}

inline void PageToTheEndAndBack(TextPane* pane) {
  ASSERT_GT(pane->LineCount, 0);
  for (int i = 0; i < pane->LineCount; ++i) ASSERT_NE(pane->Lines[i].Style, 0) << "line " << i << " ends the table early";
  ASSERT_EQ(pane->Lines[pane->LineCount].Style, 0) << "the table ends with its terminator";
  ASSERT_EQ(PaintTextPane(pane, EraseFirst), 0);
  const auto page = [pane] { return pane->PaintedLines > 1 ? pane->PaintedLines - 1 : 1; };
  int pages = 0;
  while (ScrollTextPane(pane, page(), ScrollAndPaint) == 0) ASSERT_LT(++pages, 2000) << "paging forward never ends";
  EXPECT_GE(pane->FirstVisible, pane->MaxFirstVisible);
  EXPECT_EQ(LastLineDrawn(pane), pane->LineCount - 1) << "the last page shows the last line";
  pages = 0;
  while (ScrollTextPane(pane, -page(), ScrollAndPaint) == 0) ASSERT_LT(++pages, 2000) << "paging back never ends";
  EXPECT_EQ(pane->FirstVisible, 0) << "paging back reaches the first line";
}
