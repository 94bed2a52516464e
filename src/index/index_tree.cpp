// SPDX-License-Identifier: MIT
#include "index/index_tree.h"

#include "documents/allocator.h"
#include "documents/record_format.h"

namespace {

// A tap this far right of a line's text still hits it: the gap and the icon.
constexpr int32_t IconReach = 13;

bool Visible(const IndexLine* line) {
  return (line->LineFlags & LineVisible) != 0;
}

uint16_t Id(uint16_t key) {
  return key & KeyLesson;
}

// Gives a hidden line the visible bit; a group header that comes into view shows closed.
void Reveal(IndexView* view, IndexLine* line) {
  if (Visible(line)) return;
  line->LineFlags |= LineVisible;
  if (line->Key & KeyGroup) line->LineFlags &= static_cast<uint8_t>(~LineExpanded);
  ++view->VisibleCount;
}

// Shows the lines of one record from line on, forward: the run of consecutive
// lines with line's key. Returns the first line after the run.
IndexLine* RevealForward(IndexView* view, IndexLine* line) {
  const uint16_t key = line->Key;
  for (; line->LineFlags && line->Key == key; ++line) Reveal(view, line);
  return line;
}

// The same, backward from line to the start of the run.
void RevealBackward(IndexView* view, IndexLine* line) {
  const uint16_t key = line->Key;
  for (;; --line) {
    Reveal(view, line);
    if (line == view->Lines || line[-1].Key != key) return;
  }
}

}  // namespace

int32_t ToggleGroup(IndexView* view, IndexLine* header) {
  // A header that wraps onto several lines is toggled from its first line,
  // and all its lines keep one LineExpanded bit, which the icon shows.
  const uint16_t ownIndent = LineIndent(view, header);
  while (header != view->Lines && header[-1].Key == header->Key && LineIndent(view, header - 1) == ownIndent) {
    --header;
  }
  const bool wasOpen = (header->LineFlags & LineExpanded) != 0;
  const uint16_t before = view->VisibleCount;
  IndexLine* line = header;
  for (; line->LineFlags && line->Key == header->Key && LineIndent(view, line) == ownIndent; ++line) {
    if (wasOpen) {
      line->LineFlags &= static_cast<uint8_t>(~LineExpanded);
    } else {
      line->LineFlags |= LineExpanded;
    }
  }
  // Its group: from the first line after its own, while the lines lie at
  // least that deep. A header with nothing deeper right beneath it has no
  // group: its bit flips, and the siblings after it stay as they are.
  if (line->LineFlags && LineIndent(view, line) > ownIndent) {
    const uint16_t childLevel = LineIndent(view, line);
    for (; line->LineFlags; ++line) {
      const uint16_t indent = LineIndent(view, line);
      if (indent < childLevel) break;  // back at a shallower level
      if (wasOpen) {
        if (Visible(line)) {
          line->LineFlags &= static_cast<uint8_t>(~LineVisible);
          --view->VisibleCount;
        }
      } else if (indent == childLevel && !Visible(line)) {
        line->LineFlags |= LineVisible;
        ++view->VisibleCount;
      }
    }
  }
  if (view->VisibleCount != before) ComputeMaxFirstVisible(view);
  PaintIndexView(view, 1);
  return -static_cast<int32_t>(Id(header->Key));
}

int32_t HitTestIndex(IndexView* view, int32_t x, int32_t y) {
  if (!view || !view->Document || !view->Lines) return 0;
  if (x < view->Left || x > view->Left + view->Width || y < view->Top || y > view->Top + view->Height) return 0;
  IndexLine* line = FirstShownLine(view);
  int32_t bottom = view->Top;
  int32_t room = view->Height;
  for (;; ++line) {
    if (!line->LineFlags || line->Height > room) return NoLine;
    if (!Visible(line)) continue;
    bottom += line->Height;
    room -= line->Height;
    if (y <= bottom) break;
  }
  const int32_t textEnd = line->X + line->Width;
  if (line->X <= x && x <= textEnd + IconReach) {
    if (line->Key & KeyLeaf) return Id(line->Key);
    return ToggleGroup(view, line);
  }
  // Left of the text or past the icon: a header's row still toggles to its right.
  if ((line->Key & KeyGroup) && x > textEnd) return ToggleGroup(view, line);
  return 0;
}

void ExpandToLesson(IndexView* view, uint16_t lesson) {
  if (!view || lesson == 0 || !view->Document || !view->Lines) return;
  IndexLine* found = view->Lines;
  while (found->LineFlags && (Id(found->Key) != lesson || (found->Key & KeyGroup))) ++found;
  if (!found->LineFlags || Visible(found)) return;
  const uint16_t before = view->VisibleCount;
  IndexLine* next = RevealForward(view, found);
  if (next->LineFlags) RevealForward(view, next);
  // Every header above it: each line shallower than all lines met so far.
  uint16_t level = LineIndent(view, found);
  for (IndexLine* line = found; line != view->Lines;) {
    --line;
    const uint16_t indent = LineIndent(view, line);
    if (indent < level) {
      level = indent;
      RevealBackward(view, line);
    }
  }
  // The scroll range follows the lines that came into view.
  if (view->VisibleCount != before) ComputeMaxFirstVisible(view);
}

uint16_t* SaveExpansion(IndexView* view) {
  if (!view || !view->Document || !view->Lines || view->LineCount == 0 || view->VisibleCount == 0) return nullptr;
  size_t pairs = 0;
  uint16_t last = 0;
  for (const IndexLine* line = view->Lines; line->LineFlags; ++line) {
    if (Visible(line) && line->Key != last) {
      ++pairs;
      last = line->Key;
    }
  }
  if (pairs == 0) return nullptr;
  uint16_t* list = static_cast<uint16_t*>(AllocateOrAbort((2 * pairs + 1) * sizeof(uint16_t)));
  if (!list) return nullptr;
  uint16_t* out = list;
  last = 0;
  for (const IndexLine* line = view->Lines; line->LineFlags; ++line) {
    if (Visible(line) && line->Key != last) {
      *out++ = line->Key;
      *out++ = line->LineFlags & LineExpanded;
      last = line->Key;
    }
  }
  *out = 0;
  return list;
}

int RestoreExpansion(IndexView* view, const uint16_t* list) {
  if (!view || !view->Document || !view->Lines || !list) return -1;
  IndexLine* at = view->Lines;
  for (const uint16_t* pair = list; pair[0] != 0; pair += 2) {
    const uint16_t key = pair[0];
    while (at->LineFlags && at->Key != key) ++at;
    if (!at->LineFlags) continue;  // not found: this and every later pair are skipped
    for (;; ++at) {
      if (!Visible(at)) {
        at->LineFlags |= LineVisible;
        ++view->VisibleCount;
      }
      if (pair[1]) at->LineFlags |= LineExpanded;
      if (!at[1].LineFlags || at[1].Key != key) break;
    }
  }
  ComputeMaxFirstVisible(view);
  return 0;
}
