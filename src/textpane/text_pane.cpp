// SPDX-License-Identifier: MIT
#include "textpane/text_pane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/drawing.h"
#include "platform/memory.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "documents/record_format.h"

// Every field the caller does not give stays zero: no document, an empty font cache, no counted
// lines and FirstVisible 0; a nullptr fontSpec leaves Font zeroed as well.
TextPane* CreateTextPane(Surface* surface, const Rect* rect, const FontSpec* fontSpec,
                         uint16_t initialCapacity) {
  if (!surface) return nullptr;
  TextPane* pane = static_cast<TextPane*>(MemAlloc(sizeof(TextPane)));
  if (!pane) return nullptr;
  std::memset(pane, 0, sizeof(TextPane));
  pane->Surface = surface;
  if (fontSpec) pane->Font = *fontSpec;
  if (rect) {
    pane->Left = rect->Left;
    pane->Top = rect->Top;
    pane->Width = rect->Right - rect->Left;
    pane->Height = rect->Bottom - rect->Top;
  }
  if (initialCapacity > 0) {
    // Without a table the pane still works: the first layout makes one.
    pane->Lines = static_cast<LineRecord*>(MemAlloc((initialCapacity + 1u) * sizeof(LineRecord)));
    if (pane->Lines) {
      std::memset(&pane->Lines[0], 0, sizeof(LineRecord));
      pane->Capacity = initialCapacity;
    }
  }
  return pane;
}

int ResizeTextPane(TextPane* pane, int32_t width, int32_t height) {
  if (!pane) return -1;
  // A size of 0 or less is refused before anything is stored, so the old size and layout stay.
  if (width <= 0 || height <= 0) return -5;
  pane->Width = width;
  pane->Height = height;
  return LayoutDocument(pane, pane->Document, KeepDocument);
}

// Larger wins when both bits are set, and division truncates toward zero: size 16 gives 20 larger
// or 12 smaller, size -12 gives -15 or -9.
int32_t StyleFontHeight(int32_t size, uint8_t fontKey) {
  // Worked in 64 bits: the larger height of a size near the int's limit would
  // overflow. The platform keeps what it makes within what it can draw.
  const int64_t wide = size;
  int64_t height = wide;
  if (fontKey & StyleLarger) {
    height = wide ? wide * 5 / 4 : 20;
  } else if (fontKey & StyleSmaller) {
    height = wide ? wide * 6 / 8 : 14;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
}

Font* MakeStyleFont(const FontSpec* font, uint8_t fontKey) {
  const int32_t weight = (fontKey & StyleBold) ? WeightBold : WeightNormal;
  return MakeFont(font->Face, StyleFontHeight(font->Size, fontKey), weight, FontPlain);
}

int SetPaneFont(TextPane* pane, const FontSpec* fontSpec) {
  if (!pane) return -1;
  pane->Font = *fontSpec;
  // Every entry, released ones included, gets a font for its key from the new spec; an entry whose
  // font cannot be made stays empty until SelectStyleFont adds a fresh one in front.
  for (CachedFont* entry = pane->FontCache; entry; entry = entry->next) {
    FreeObject(entry->font);
    entry->font = MakeStyleFont(&pane->Font, entry->FontKey);
  }
  if (LayoutDocument(pane, pane->Document, KeepDocument) != 0) return 1;
  return PaintTextPane(pane, EraseFirst);
}

Font* SelectStyleFont(TextPane* pane, uint32_t style) {
  if (!pane) return nullptr;
  const uint8_t key = static_cast<uint8_t>(style & FontKey);
  CachedFont* entry = pane->FontCache;
  while (entry && entry->FontKey != key) entry = entry->next;
  if (!entry || !entry->font) {
    // A released entry is not refilled: a fresh one goes in front of it.
    Font* font = MakeStyleFont(&pane->Font, key);
    CachedFont* added = font ? static_cast<CachedFont*>(MemAlloc(sizeof(CachedFont))) : nullptr;
    if (added) {
      added->next = pane->FontCache;
      added->font = font;
      added->FontKey = key;
      pane->FontCache = added;
    } else {
      // No font or no entry for it: keep whatever font is selected.
      FreeObject(font);
    }
    entry = added;
  }
  // Smaller outranks larger and bold: Smaller with Larger and Bold gives ColourSmaller, Larger
  // with Bold gives ColourTitle, anything else ColourPlain. The colour is set even when no font
  // was selected.
  if (style & ApplyColour) {
    Colour colour = ColourPlain;
    if (key & StyleSmaller) {
      colour = ColourSmaller;
    } else if ((key & StyleLarger) && (key & StyleBold)) {
      colour = ColourTitle;
    }
    SetTextColour(pane->Surface, colour);
  }
  // The paint loops treat nullptr as nothing replaced and take the next non-null result as the
  // font to put back.
  if (!entry) return nullptr;
  return UseObject(pane->Surface, entry->font);
}

void ReleaseFonts(TextPane* pane) {
  if (!pane) return;
  // The entries stay with nullptr fonts, so each next use of their keys adds a new entry.
  for (CachedFont* entry = pane->FontCache; entry; entry = entry->next) {
    FreeObject(entry->font);
    entry->font = nullptr;
  }
}

void DestroyTextPane(TextPane* pane) {
  if (!pane) return;
  MemFree(pane->Document);
  MemFree(pane->Lines);
  CachedFont* entry = pane->FontCache;
  while (entry) {
    CachedFont* next = entry->next;
    FreeObject(entry->font);
    MemFree(entry);
    entry = next;
  }
  MemFree(pane);
}
