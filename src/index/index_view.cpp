// SPDX-License-Identifier: MIT
#include "index/index_view.h"

#include <cstring>

#include "core/app_state.h"
#include "documents/allocator.h"
#include "documents/record_format.h"
#include "platform/drawing.h"
#include "platform/memory.h"
#include "textpane/letter_drawing.h"

namespace {

constexpr uint16_t TableBlock = 128;
// Text offsets are 16 bits: a record reaching past this is not laid out.
constexpr size_t MaxDocumentOffset = 0xFFFF;
// The index icons are 9 by 9 pixels, drawn 4 pixels right of a line's text.
constexpr int32_t IconSide = 9;
constexpr int32_t IconGap = 4;
// StyleBytes whose font a layout or a paint starts with.
constexpr uint8_t PlainStyle = 0x01;

// The working state of one layout.
struct IndexLayoutRun {
  IndexView* view;
  uint16_t lines;
  int32_t lineHeight;
  int32_t letterBase;
  Font* kept;  // the font the layout found selected
};

void SelectRunFont(IndexLayoutRun* run, uint8_t style) {
  Font* replaced = SelectStyleFont(run->view, style);
  if (!run->kept) run->kept = replaced;
  run->lineHeight = ReadFontMetrics(run->view->Surface).LineHeight;
}

// Makes room for 128 more lines. False, with a terminator at index, when
// memory cannot be had or the count would pass 16 bits.
bool GrowIndexTable(IndexView* view, uint16_t index) {
  IndexLine* grown = nullptr;
  if (view->Capacity <= 0xFFFF - TableBlock - 1) {
    grown = static_cast<IndexLine*>(AllocateOrAbort((view->Capacity + TableBlock + 1u) * sizeof(IndexLine)));
  }
  if (!grown) {
    if (view->Lines) std::memset(&view->Lines[index], 0, sizeof(IndexLine));
    return false;
  }
  if (view->Lines) std::memcpy(grown, view->Lines, view->Capacity * sizeof(IndexLine));
  MemFree(view->Lines);
  view->Lines = grown;
  view->Capacity = static_cast<uint16_t>(view->Capacity + TableBlock);
  return true;
}

// Breaks one record into lines. False when memory ran out (a terminator is
// then written after the lines so far).
bool LayoutIndexRecord(IndexLayoutRun* run, const uint8_t* record, uint16_t textOffset, int32_t indent) {
  IndexView* view = run->view;
  const uint8_t* text = IndexText(record);
  const int32_t length = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(text)));
  // The text is stored reversed: it is broken in reading order, on a reversed copy.
  uint8_t* copy = static_cast<uint8_t*>(AllocateOrAbort(static_cast<size_t>(length) + 1));
  if (!copy) {
    std::memset(&view->Lines[run->lines], 0, sizeof(IndexLine));
    return false;
  }
  for (int32_t i = 0; i < length; ++i) copy[i] = text[length - 1 - i];
  copy[length] = 0;

  const uint16_t key = IndexKey(record);
  const uint8_t style = IndexStyle(record);
  int32_t pos = 0;
  bool ok = true;
  while (true) {
    while (pos < length && copy[pos] == ' ') ++pos;
    if (pos >= length) break;
    if (run->lines >= view->Capacity && !GrowIndexTable(view, run->lines)) {
      ok = false;
      break;
    }
    const int32_t remaining = length - pos;
    int32_t width = view->Width - indent;
    int32_t fit = remaining;
    MeasureLetters(view->Surface, copy + pos, run->letterBase, &width, &fit);
    if (fit < remaining && copy[pos + fit] != ' ') {
      // The line would end inside a word: end it at the last space before.
      int32_t p = fit - 1;
      while (p >= 1 && copy[pos + p] != ' ') --p;
      if (p >= 1) {
        fit = p;
        width = view->Width - indent;
        MeasureLetters(view->Surface, copy + pos, run->letterBase, &width, &fit);
      }
    }
    if (fit <= 0) {
      // Not even one character fits: the line takes one anyway, so the layout moves on.
      fit = 1;
      width = 0x7FFF;
      MeasureLetters(view->Surface, copy + pos, run->letterBase, &width, &fit);
      if (fit <= 0) {
        fit = 1;
        width = 0;
      }
    }
    IndexLine& line = view->Lines[run->lines++];
    line.TextOffset = static_cast<uint16_t>(textOffset + length - pos - fit);
    line.Length = static_cast<uint16_t>(fit);
    line.Width = static_cast<uint16_t>(width);
    line.Height = static_cast<uint16_t>(run->lineHeight);
    line.Key = key;
    line.LineFlags = style;
    // Kept modulo 16 bits, so that the indent derived from X is the record's
    // own even when a line is wider than the view.
    line.X = static_cast<uint16_t>(view->Left + view->Width - indent - width);
    if (style & LineVisible) ++view->VisibleCount;
    pos += fit;
  }
  MemFree(copy);
  return ok;
}

Bitmap* IconOf(const IndexLine* line) {
  if (line->Key & KeyGroup) return App.IndexBitmaps[(line->LineFlags & LineExpanded) ? 1 : 0];
  return App.IndexBitmaps[2];
}

}  // namespace

IndexView* CreateIndexView(Surface* surface, const Rect* rect, const FontSpec* fontSpec, uint16_t initialCapacity) {
  if (!surface) return nullptr;
  IndexView* view = static_cast<IndexView*>(AllocateOrAbort(sizeof(IndexView)));
  if (!view) return nullptr;
  std::memset(view, 0, sizeof(IndexView));
  view->Surface = surface;
  if (fontSpec) view->Font = *fontSpec;
  if (rect) {
    view->Left = rect->Left;
    view->Top = rect->Top;
    view->Width = rect->Right - rect->Left;
    view->Height = rect->Bottom - rect->Top;
  }
  if (initialCapacity > 0) {
    // Without a table the view still works: the first layout makes one.
    view->Lines = static_cast<IndexLine*>(AllocateOrAbort((initialCapacity + 1u) * sizeof(IndexLine)));
    if (view->Lines) {
      std::memset(&view->Lines[0], 0, sizeof(IndexLine));
      view->Capacity = initialCapacity;
    }
  }
  return view;
}

int SetIndexDocument(IndexView* view, uint8_t* document, int mode) {
  if (!view) return -1;
  if (!document) {
    view->VisibleCount = 0;
    view->MaxFirstVisible = 0;
    if (mode == FreeOldIndexDocument) {
      MemFree(view->Document);
      view->Document = nullptr;
      // No line may point into the freed document.
      view->LineCount = 0;
      if (view->Lines) std::memset(&view->Lines[0], 0, sizeof(IndexLine));
    }
    return IndexNoDocument;
  }
  if (IndexStyle(document) == 0 || IndexText(document)[0] == 0) return IndexRefused;
  view->VisibleCount = 0;
  view->MaxFirstVisible = 0;

  // Handing the view its own document again must not free it.
  if (mode == FreeOldIndexDocument && document != view->Document) {
    MemFree(view->Document);
    view->Document = nullptr;
    view->LineCount = 0;
    if (view->Lines) std::memset(&view->Lines[0], 0, sizeof(IndexLine));
  }
  if (!view->Lines || view->Capacity == 0) {
    MemFree(view->Lines);
    view->Capacity = 0;
    view->LineCount = 0;
    view->Lines = static_cast<IndexLine*>(AllocateOrAbort((TableBlock + 1u) * sizeof(IndexLine)));
    if (!view->Lines) return IndexNoMemory;
    std::memset(view->Lines, 0, sizeof(IndexLine));
    view->Capacity = TableBlock;
  }

  IndexLayoutRun run{};
  run.view = view;
  run.letterBase = ScreenLetters().Base;
  SelectRunFont(&run, PlainStyle);
  uint8_t selectedKey = PlainStyle & FontKey;

  bool ok = true;
  for (const uint8_t* record = document; IndexStyle(record) != 0; record = NextIndexRecord(record)) {
    const uint8_t* text = IndexText(record);
    const size_t textOffset = static_cast<size_t>(text - document);
    if (textOffset + std::strlen(reinterpret_cast<const char*>(text)) > MaxDocumentOffset) break;
    int32_t indent = IndexLevel(record) * IndexIndentStep;
    const uint8_t style = IndexStyle(record);
    if ((style & FontKey) != selectedKey) {
      SelectRunFont(&run, style);
      selectedKey = style & FontKey;
    }
    if (indent >= view->Width) indent = 0;
    if (!LayoutIndexRecord(&run, record, static_cast<uint16_t>(textOffset), indent)) {
      ok = false;
      break;
    }
  }

  if (!ok) {
    // Out of memory part-way. The lines so far belong to the new document,
    // which stays the caller's; a view showing another document keeps none
    // of them, so that nothing is ever drawn from the wrong buffer.
    const uint16_t kept = document == view->Document ? run.lines : 0;
    std::memset(&view->Lines[kept], 0, sizeof(IndexLine));
    view->LineCount = kept;
    if (kept == 0) view->VisibleCount = 0;
    UseObject(view->Surface, run.kept);
    return IndexNoMemory;
  }

  std::memset(&view->Lines[run.lines], 0, sizeof(IndexLine));
  view->LineCount = run.lines;
  view->Document = document;
  ComputeMaxFirstVisible(view);
  UseObject(view->Surface, run.kept);
  return 0;
}

int GiveIndexDocument(IndexView* view, uint8_t* document) {
  const int status = SetIndexDocument(view, document, KeepIndexDocument);
  if (!view || view->Document != document) MemFree(document);
  return status;
}

int ResizeIndexView(IndexView* view, int32_t width, int32_t height) {
  if (!view) return -1;
  view->Width = width;
  view->Height = height;
  return SetIndexDocument(view, view->Document, KeepIndexDocument);
}

uint16_t LineIndent(const IndexView* view, const IndexLine* line) {
  // X was stored modulo 16 bits: so is the indent derived from it.
  return static_cast<uint16_t>(view->Left + view->Width - line->X - line->Width);
}

void ComputeMaxFirstVisible(IndexView* view) {
  if (!view || !view->Lines || view->VisibleCount == 0 || view->LineCount == 0) return;
  int32_t room = view->Height;
  uint16_t fitting = 0;
  for (int32_t i = view->LineCount - 1; i >= 0; --i) {
    const IndexLine& line = view->Lines[i];
    if (line.Height > room) break;
    if (line.LineFlags & LineVisible) {
      ++fitting;
      room -= line.Height;
    }
  }
  view->MaxFirstVisible = static_cast<uint16_t>(view->VisibleCount - fitting);
}

IndexLine* FirstShownLine(IndexView* view) {
  IndexLine* line = view->Lines;
  uint16_t passed = 0;
  while (line->LineFlags && passed != view->FirstVisible) {
    if (line->LineFlags & LineVisible) ++passed;
    ++line;
  }
  return line;
}

int PaintIndexView(IndexView* view, int erase) {
  if (!view || !view->Document || !view->Lines) return -1;
  Surface* surface = view->Surface;
  view->PaintedLines = 0;
  if (view->FirstVisible > view->VisibleCount) view->FirstVisible = view->MaxFirstVisible;

  const IndexLine* line = FirstShownLine(view);
  const Colour textColour = ReadTextColour(surface);
  uint8_t selectedKey = (line->LineFlags ? line->LineFlags : PlainStyle) & FontKey;
  Font* kept = SelectStyleFont(view, selectedKey | ApplyColour);
  if (erase) FillWhite(surface, view->Left, view->Top, view->Width, view->Height);

  const LetterShape shape = ScreenLetters();
  int32_t y = view->Top;
  int32_t room = view->Height;
  uint16_t iconKey = 0;
  for (; line->LineFlags; ++line) {
    const int32_t h = line->Height;
    if (h > room) break;  // only whole lines are drawn
    if (!(line->LineFlags & LineVisible)) continue;
    if ((line->LineFlags & FontKey) != selectedKey) {
      Font* replaced = SelectStyleFont(view, line->LineFlags | ApplyColour);
      if (!kept) kept = replaced;
      selectedKey = line->LineFlags & FontKey;
    }
    if (line->Key != iconKey) {
      // A record's icon goes beside its first drawn line only.
      if (Bitmap* icon = IconOf(line)) {
        const int32_t dy = (h - IconSide) / 2;
        CopyBitmap(surface, icon, line->X + line->Width + IconGap, dy > 0 ? y + dy : y);
      }
      iconKey = line->Key;
    }
    DrawLetters(surface, view->Document + line->TextOffset, line->Length, shape, line->X, y, line->Width, h);
    y += h;
    room -= h;
    ++view->PaintedLines;
  }

  UseObject(surface, kept);
  SetTextColour(surface, textColour);
  return 0;
}

int ScrollIndexView(IndexView* view, int32_t delta) {
  if (!view) return -1;
  int64_t wanted = static_cast<int64_t>(view->FirstVisible) + delta;
  if (wanted < 0) wanted = 0;
  if (wanted > view->MaxFirstVisible) wanted = view->MaxFirstVisible;
  if (wanted == view->FirstVisible) return 1;
  view->FirstVisible = static_cast<uint16_t>(wanted);
  return PaintIndexView(view, 1);
}

Font* SelectStyleFont(IndexView* view, uint32_t style) {
  if (!view) return nullptr;
  const uint8_t key = static_cast<uint8_t>(style & FontKey);
  CachedFont* entry = view->FontCache;
  while (entry && entry->FontKey != key) entry = entry->next;
  if (!entry || !entry->font) {
    // A released entry is not refilled: a fresh one goes in front of it.
    Font* font = MakeStyleFont(&view->Font, key);
    CachedFont* added = font ? static_cast<CachedFont*>(AllocateOrAbort(sizeof(CachedFont))) : nullptr;
    if (added) {
      added->next = view->FontCache;
      added->font = font;
      added->FontKey = key;
      view->FontCache = added;
    } else {
      // No font or no entry for it: whatever font is selected stays.
      FreeObject(font);
    }
    entry = added;
  }
  if (style & ApplyColour) {
    // Larger and bold together is blue; everything else black (no navy here).
    const uint8_t bigBold = StyleLarger | StyleBold;
    SetTextColour(view->Surface, (key & bigBold) == bigBold ? ColourTitle : ColourPlain);
  }
  if (!entry) return nullptr;
  return UseObject(view->Surface, entry->font);
}

void ReleaseFonts(IndexView* view) {
  if (!view) return;
  for (CachedFont* entry = view->FontCache; entry; entry = entry->next) {
    FreeObject(entry->font);
    entry->font = nullptr;
  }
}

void DestroyIndexView(IndexView* view, int freeView) {
  if (!view) return;
  MemFree(view->Document);
  view->Document = nullptr;
  MemFree(view->Lines);
  view->Lines = nullptr;
  view->LineCount = 0;
  view->Capacity = 0;
  CachedFont* entry = view->FontCache;
  while (entry) {
    CachedFont* next = entry->next;
    FreeObject(entry->font);
    MemFree(entry);
    entry = next;
  }
  view->FontCache = nullptr;
  if (freeView) MemFree(view);
}
