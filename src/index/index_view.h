// SPDX-License-Identifier: MIT
// The index view: the index document (the table of contents) shown as a tree
// that opens and closes by taps. Every record is laid out right-aligned at an
// indent of its level x 13 pixels; each line keeps its record's key and a
// visibility flag; group headers carry a plus or minus box, other lines a page
// icon. The tree is implicit in the line order and the indents; the tree
// operations live in index_tree.h.
#pragma once

#include <cstdint>

#include "core/font_spec.h"
#include "platform/handles.h"
#include "textpane/text_pane.h"

// One laid-out line.
struct IndexLine {
  uint16_t TextOffset;  // document offset of the line's first text byte, in stored order
  uint16_t Length;      // text bytes on the line
  uint16_t X;           // left pixel of the line's text
  uint16_t Width;       // pixel width of the line's text
  uint16_t Height;      // the height of the record's font
  uint16_t Key;         // the record's key (KeyGroup, KeyLeaf, id or lesson)
  uint8_t LineFlags;    // the record's StyleByte at layout; LineVisible, LineExpanded change later
};

struct IndexView {
  IndexLine* Lines;         // owned: Capacity lines plus a terminator (LineFlags 0)
  struct Surface* Surface;  // not owned: the dialog's
  uint8_t* Document;        // owned; nullptr until a document is laid out
  int32_t PaintedLines;     // lines drawn by the last paint
  FontSpec Font;            // a copy: Face and Size of every font the view makes
  CachedFont* FontCache;    // owned, newest first
  int32_t Left;
  int32_t Top;
  int32_t Width;
  int32_t Height;
  uint16_t FirstVisible;     // visible lines scrolled off above the view
  uint16_t VisibleCount;     // lines with LineVisible
  uint16_t LineCount;        // lines in the table, terminator not counted
  uint16_t Capacity;         // lines the table holds before it must grow
  uint16_t MaxFirstVisible;  // the largest FirstVisible scrolling allows
};

// What SetIndexDocument does with the view's current document.
enum IndexDocumentMode : int {
  KeepIndexDocument = 0,  // the caller keeps what it had; the view's own document laid out again
  FreeOldIndexDocument = 1,
};

// Statuses of SetIndexDocument besides 0 (laid out) and -1 (no view).
constexpr int IndexNoDocument = 2;
constexpr int IndexNoMemory = -2;  // the document stays the caller's
constexpr int IndexRefused = -4;   // first record unusable; the document stays the caller's

// Pixels of indent per level.
constexpr int32_t IndexIndentStep = 13;

// Makes an empty view on surface over rect (may be nullptr) with a copy of
// fontSpec and, for initialCapacity > 0, a line table of that many lines (a
// view without one is still returned when that fails). nullptr when surface
// is nullptr or memory runs out. DestroyIndexView frees it.
IndexView* CreateIndexView(Surface* surface, const Rect* rect, const FontSpec* fontSpec, uint16_t initialCapacity);

// Lays document out and takes it (status 0). With FreeOldIndexDocument the
// view's current document is freed first (without a document: freed and
// cleared, status 2). Leaves FirstVisible and the surface's font as they were.
int SetIndexDocument(IndexView* view, uint8_t* document, int mode);

// SetIndexDocument for a document the caller hands over for good (the view's
// current one is kept): one the view did not take (refused, no memory, no
// view) is freed. Returns the layout's status.
int GiveIndexDocument(IndexView* view, uint8_t* document);

// Stores the new size and lays the view's document out again (new LineFlags:
// callers keep the open groups with SaveExpansion / RestoreExpansion).
int ResizeIndexView(IndexView* view, int32_t width, int32_t height);

// Draws the visible lines that fit whole, from FirstVisible on, each record's
// icon beside its first drawn line. 0; -1 without view, document or table.
// Sets PaintedLines; leaves the surface's font and text colour as it found them.
int PaintIndexView(IndexView* view, int erase);

// Moves FirstVisible by delta visible lines within 0..MaxFirstVisible and
// paints with erasing. 1 when the position stayed (nothing painted), -1
// without a view, else the paint's status.
int ScrollIndexView(IndexView* view, int32_t delta);

// Frees the document, the table, the fonts and their entries, and with
// freeView the view itself. nullptr is ignored.
void DestroyIndexView(IndexView* view, int freeView);

// Selects the font of a StyleByte (style & 0x1F picks it), making and caching
// it on first use; with ApplyColour also sets the text colour: blue for larger
// and bold together, else black. Returns the font it replaced (nullptr when
// there is no view or no font could be had).
Font* SelectStyleFont(IndexView* view, uint32_t style);

// Releases every cached font; the entries stay, without fonts.
void ReleaseFonts(IndexView* view);

// Sets MaxFirstVisible so that scrolled fully down the last visible line sits
// at the bottom of a full page; unchanged without a table, lines or visible lines.
void ComputeMaxFirstVisible(IndexView* view);

// The first table entry a paint or a tap starts from: the entry after
// FirstVisible visible lines (possibly hidden, or the terminator).
IndexLine* FirstShownLine(IndexView* view);

// A line's distance from the view's right edge: its record's level x 13, or 0.
uint16_t LineIndent(const IndexView* view, const IndexLine* line);
