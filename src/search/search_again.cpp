// SPDX-License-Identifier: MIT
#include "search/search_again.h"

#include <cstring>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "documents/record_format.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "search/matcher.h"
#include "textpane/text_pane.h"

namespace {

constexpr int LessonCount = 346;

// A bottom-section code below this means the commentary is not shown (None).
constexpr int FirstShownSection = 10;

}  // namespace

bool SearchStartOffset(const TextPane* pane, uint16_t* start) {
  if (!pane || !pane->Lines) return false;
  // The top line, found as painting finds it: the blank line after a
  // paragraph yields the next paragraph's first line.
  const LineRecord* line = pane->Lines;
  uint32_t d = 0;
  while (line->Style && d < pane->FirstVisible) {
    d += (line->Style & StyleBlankAfter) ? 2 : 1;
    ++line;
  }
  // Scrolled past the last line: everything is above, nothing is left.
  if (!line->Style) return false;
  const uint16_t top = line->TextOffset;
  const uint16_t topLength = line->Length;
  const uint16_t topLast = static_cast<uint16_t>(top + topLength - 1);
  const uint16_t hitStart = pane->HighlightStart;
  const uint16_t hitEnd = pane->HighlightEnd;

  if (hitStart == 0 && hitEnd == 0) {
    *start = topLast;
    return true;
  }
  // Scrolled away from the hit (and not on the last page): the top line counts.
  if ((hitEnd < top || hitEnd > top + topLength) && pane->FirstVisible < pane->MaxFirstVisible) {
    *start = topLast;
    return true;
  }
  // A hit from its line's first byte: below it may lie the record's start, so
  // the next line's end is taken instead, which steps into the next record.
  // The hit's line is the top line, or on the last page (where the hit could
  // not be scrolled to the top) a line further down.
  for (const LineRecord* hitLine = line; hitLine->Style; ++hitLine) {
    if (hitStart < hitLine->TextOffset || hitStart > hitLine->TextOffset + hitLine->Length) continue;
    if (hitStart != hitLine->TextOffset) break;
    const LineRecord* next = hitLine + 1;
    if (!next->Style) return false;
    *start = static_cast<uint16_t>(next->TextOffset + next->Length);
    return true;
  }
  // Offset 0 is a StyleByte: a range from it leaves nothing below.
  if (hitStart == 0) return false;
  *start = static_cast<uint16_t>(hitStart - 1);
  return true;
}

bool SearchAgain(Window* owner, SearchHitShower show) {
  TextPane* pane = App.ActivePane ? App.ActivePane : App.TopPane;
  const bool fromBottom = App.ActivePane && App.ActivePane == App.BottomPane;
  const uint16_t startLesson = static_cast<uint16_t>(App.Lesson + (fromBottom ? 1 : 0));
  if (!App.SearchString[0] || !show) return false;

  // Searched as a zero-terminated copy: nothing past the pattern's buffer is read.
  uint8_t pattern[sizeof App.SearchString];
  std::memcpy(pattern, App.SearchString, sizeof pattern);
  pattern[sizeof pattern - 1] = 0;

  SearchHit hit{startLesson, 0, nullptr, 0, 0};
  uint16_t start = 0;
  if (pane && pane->Document && SearchStartOffset(pane, &start)) {
    hit.End = SearchDocument(pane->Document, start, pattern, &hit.Length);
    if (hit.End) {
      show(owner, &hit);
      return true;
    }
  }

  // Lesson by lesson, one pass at most: the count also ends a start lesson
  // outside 1..346 (a stored 346 searched from the bottom pane).
  int lesson = startLesson;
  for (int step = 0; step < LessonCount; ++step) {
    lesson = lesson >= LessonCount ? 1 : lesson + 1;
    if (lesson == startLesson) break;
    // Commentaries are searched only while the bottom section shows them.
    if (App.BottomSection < FirstShownSection && lesson % 2 == 0) continue;
    int status = 0;
    uint8_t* document = LoadLesson(lesson, &status);
    if (!document) continue;
    hit.End = SearchDocument(document, 0, pattern, &hit.Length);
    if (!hit.End) {
      MemFree(document);
      continue;
    }
    hit.Lesson = static_cast<uint16_t>(lesson);
    hit.Document = document;
    show(owner, &hit);
    return true;
  }

  // Back at the start: the part of the pane's document before the first start
  // position, which may hold the hit already shown when it is the only one.
  if (pane && pane->Document) {
    hit.End = SearchDocument(pane->Document, 0, pattern, &hit.Length);
    if (hit.End) {
      show(owner, &hit);
      return true;
    }
  }
  ShowMessageBox(owner, u"Not Found!", u"Darvo", BoxButtonsOk);
  return false;
}
