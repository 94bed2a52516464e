// SPDX-License-Identifier: MIT
#include "fake/fake_drawing.h"

#include <algorithm>

// The one shared record that every function below writes to; FakeResetDrawing puts its defaults
// back.
FakeDrawingState FakeDrawing;

namespace {

// Surfaces made by FakeCreateSurface and not yet freed: the set IsSelectedAnywhere checks and
// FakeResetDrawing frees.
std::vector<Surface*> LiveSurfaces;
// Shared brushes marked stock, so FreeObject leaves them alone; every new surface selects
// WhiteBrush.
Brush WhiteBrush{0xFFFFFF, true};
Brush BlackBrush{0x000000, true};

// Derives LineHeight and MaxCharWidth from the height asked for; both MakeFont and
// FakeCreateSurface call it.
void SetFontMetrics(Font* font) {
  // Made no taller than the platform makes fonts, as the Qt platform does.
  const int64_t height = std::clamp<int64_t>(font->Height, -MaxFontHeight, MaxFontHeight);
  // A positive height is the line height, a negative one a character height scaled by 5/4, and
  // zero takes the current DefaultHeight. For example, -12 gives 15 with a MaxCharWidth of 7, and
  // 0 gives 16 and 8.
  int32_t line = height > 0   ? static_cast<int32_t>(height)
                 : height < 0 ? static_cast<int32_t>(-height * 5 / 4)
                              : FakeDrawing.DefaultHeight;
  font->LineHeight = line;
  font->MaxCharWidth = line / 2;
}

// True when any live surface still has this font, pen or brush selected; the FreeObject overloads
// count such frees in MisusedObjects. Surfaces not made by FakeCreateSurface are not searched.
bool IsSelectedAnywhere(const void* object) {
  for (Surface* s : LiveSurfaces) {
    if (s->SelectedFont == object || s->SelectedPen == object || s->SelectedBrush == object) return true;
  }
  return false;
}

// Appends one FakeDrawCall holding the surface's colours, mode, font, brush and pen as they stand
// at the moment of the call, so tests can check which state each drawing used.
void Record(Surface* surface, FakeDrawKind kind, const char16_t* text, int32_t count, const Rect* box,
            int32_t x, int32_t y) {
  // Value-initialised, so Text stays empty, Box all zero and BitmapId 0 unless set below or by the
  // caller afterwards.
  FakeDrawCall call{};
  call.Kind = kind;
  call.Target = surface;
  if (text && count > 0) call.Text.assign(text, static_cast<size_t>(count));
  if (box) call.Box = *box;
  call.X = x;
  call.Y = y;
  call.TextColour = surface->Text;
  call.BackColour = surface->Back;
  call.Mode = surface->Mode;
  // Reads through the selected pointers. FakeCreateSurface sets them and UseObject refuses null,
  // so they are not null on such a surface.
  call.FontFace = surface->SelectedFont->Face;
  call.FontHeight = surface->SelectedFont->LineHeight;
  call.FontWeight = surface->SelectedFont->Weight;
  call.BrushColour = surface->SelectedBrush->Value;
  call.PenColour = surface->SelectedPen->Value;
  FakeDrawing.Calls.push_back(call);
}

}  // namespace

// A default font of height 0 takes the DefaultHeight in force now, so later changes to
// DefaultHeight do not reach this surface.
Surface* FakeCreateSurface() {
  Surface* s = new Surface{};
  // Default is true, so FreeObject ignores it; it lives inside the surface and is deleted with it.
  s->DefaultFont = Font{u"", 0, WeightNormal, FontPlain, 0, 0, true};
  SetFontMetrics(&s->DefaultFont);
  s->DefaultPen = Pen{0x000000, true};
  s->SelectedFont = &s->DefaultFont;
  s->SelectedPen = &s->DefaultPen;
  // The shared stock white brush, not a brush of this surface's own.
  s->SelectedBrush = &WhiteBrush;
  s->Text = 0x000000;
  s->Back = 0xFFFFFF;
  s->Mode = BackgroundOpaque;
  LiveSurfaces.push_back(s);
  return s;
}

// Unknown pointers, and a second free of the same surface, return without deleting.
void FakeFreeSurface(Surface* surface) {
  auto it = std::find(LiveSurfaces.begin(), LiveSurfaces.end(), surface);
  if (it == LiveSurfaces.end()) return;
  LiveSurfaces.erase(it);
  delete surface;
}

// Widths entries win; otherwise a space is SpaceWidth and every other unit LetterWidth, so by
// default "a b" measures 6 + 3 + 6 = 15.
int32_t FakeUnitWidth(char16_t unit) {
  auto it = FakeDrawing.Widths.find(unit);
  if (it != FakeDrawing.Widths.end()) return it->second;
  return unit == u' ' ? FakeDrawing.SpaceWidth : FakeDrawing.LetterWidth;
}

std::vector<FakeDrawCall> FakeCallsOf(FakeDrawKind kind) {
  std::vector<FakeDrawCall> out;
  for (const FakeDrawCall& c : FakeDrawing.Calls) {
    if (c.Kind == kind) out.push_back(c);
  }
  return out;
}

// Surfaces are freed first, while LiveSurfaces still lists them; then the whole state is replaced
// and the defaults are set again.
void FakeResetDrawing() {
  while (!LiveSurfaces.empty()) FakeFreeSurface(LiveSurfaces.back());
  FakeDrawing = {};
  FakeDrawing.LetterWidth = 6;
  FakeDrawing.SpaceWidth = 3;
  FakeDrawing.DefaultHeight = 16;
  FakeDrawing.FailFontsAfter = -1;
  FakeDrawing.Faces = {{u"David", CharsetHebrew}, {u"DejaVu Sans", CharsetDefault},
                       {u"Frank Ruehl", CharsetHebrew}};
  FakeDrawing.ScrollBarWidth = 13;
  FakeDrawing.EdgeWidth = 2;
  FakeDrawing.EdgeHeight = 2;
  FakeDrawing.PixelsPerInchY = 96;
}

// --- objects ---

Font* MakeFont(const char16_t* face, int32_t height, int32_t weight, uint32_t look) {
  // FailFontsAfter counts down. At 2, two more fonts are made, and the third call and every one
  // after it return nullptr. At -1 it never fails.
  if (FakeDrawing.FailFontsAfter == 0) return nullptr;
  if (FakeDrawing.FailFontsAfter > 0) --FakeDrawing.FailFontsAfter;
  Font* f = new Font{};
  if (face) {
    // Copies at most 32 units of the face name.
    for (int i = 0; i < 32 && face[i]; ++i) f->Face.push_back(face[i]);
  }
  f->Height = height;
  f->Weight = weight;
  f->Look = look;
  SetFontMetrics(f);
  // Counts only fonts actually made, not calls that failed.
  ++FakeDrawing.FontsMade;
  return f;
}

void FreeObject(Font* font) {
  // Null fonts and surface default fonts are ignored. A font still selected is still deleted,
  // after being counted in MisusedObjects.
  if (!font || font->Default) return;
  if (IsSelectedAnywhere(font)) ++FakeDrawing.MisusedObjects;
  ++FakeDrawing.FontsFreed;
  delete font;
}

// Default is false, so FreeObject deletes it.
Pen* MakePen(Colour colour) { return new Pen{colour, false}; }

void FreeObject(Pen* pen) {
  if (!pen || pen->Default) return;
  if (IsSelectedAnywhere(pen)) ++FakeDrawing.MisusedObjects;
  delete pen;
}

Brush* MakeBrush(Colour colour) { return new Brush{colour, false}; }

// Returns one of the two shared brushes; every kind other than StockBlack gives white.
Brush* StockBrush(StockBrushKind kind) { return kind == StockBlack ? &BlackBrush : &WhiteBrush; }

void FreeObject(Brush* brush) {
  if (!brush || brush->Stock) return;
  if (IsSelectedAnywhere(brush)) ++FakeDrawing.MisusedObjects;
  delete brush;
}

// A null object changes nothing and answers nullptr. Otherwise the previous selection is returned
// so the caller can restore it. The pen and brush overloads behave the same way.
Font* UseObject(Surface* surface, Font* font) {
  if (!font) return nullptr;
  Font* old = surface->SelectedFont;
  surface->SelectedFont = font;
  return old;
}

Pen* UseObject(Surface* surface, Pen* pen) {
  if (!pen) return nullptr;
  Pen* old = surface->SelectedPen;
  surface->SelectedPen = pen;
  return old;
}

Brush* UseObject(Surface* surface, Brush* brush) {
  if (!brush) return nullptr;
  Brush* old = surface->SelectedBrush;
  surface->SelectedBrush = brush;
  return old;
}

// --- metrics and measuring ---

FontMetrics ReadFontMetrics(Surface* surface) {
  // Both values come from the selected font as SetFontMetrics set them.
  return {surface->SelectedFont->LineHeight, surface->SelectedFont->MaxCharWidth};
}

// Returns how many leading units fit within maxWidth, whatever the font. With maxWidth 14 and
// "abc" the widths run 6, 12, 18, so the loop stops and returns 2. If all units fit it returns
// count.
int32_t MeasureFit(Surface*, const char16_t* text, int32_t count, int32_t maxWidth) {
  ++FakeDrawing.MeasureFitCalls;
  int32_t width = 0;
  int32_t n = 0;
  for (; n < count; ++n) {
    width += FakeUnitWidth(text[n]);
    if (width > maxWidth) break;
  }
  return n;
}

// The width is the sum of the unit widths; the height is the selected font's line height.
TextSize MeasureRun(Surface* surface, const char16_t* text, int32_t count) {
  ++FakeDrawing.MeasureRunCalls;
  int32_t width = 0;
  for (int32_t i = 0; i < count; ++i) width += FakeUnitWidth(text[i]);
  return {width, surface->SelectedFont->LineHeight};
}

// --- drawing ---

void DrawLineInBox(Surface* surface, const char16_t* text, int32_t count, const Rect* box) {
  Record(surface, FakeDrawLineInBox, text, count, box, 0, 0);
}

void DrawTextAt(Surface* surface, int32_t x, int32_t y, const Rect* box, const char16_t* text,
                int32_t count) {
  Record(surface, FakeDrawTextAt, text, count, box, x, y);
}

void FillBox(Surface* surface, const Rect* box, Brush* brush) {
  Record(surface, FakeFillBox, nullptr, 0, box, 0, 0);
  // Replaces the selected brush's colour, as Record stored it, with the colour of the brush passed
  // in (0 for null).
  FakeDrawing.Calls.back().BrushColour = brush ? brush->Value : 0;
}

// Records the selected brush and pen, since DrawBox takes neither as an argument.
void DrawBox(Surface* surface, const Rect* box) { Record(surface, FakeDrawBox, nullptr, 0, box, 0, 0); }

Colour ReadTextColour(Surface* surface) { return surface->Text; }

Colour SetTextColour(Surface* surface, Colour colour) {
  Colour old = surface->Text;
  surface->Text = colour;
  return old;
}

Colour ReadBackColour(Surface* surface) { return surface->Back; }

Colour SetBackColour(Surface* surface, Colour colour) {
  Colour old = surface->Back;
  surface->Back = colour;
  return old;
}

BackgroundMode ReadBackgroundMode(Surface* surface) { return surface->Mode; }

BackgroundMode SetBackgroundMode(Surface* surface, BackgroundMode mode) {
  BackgroundMode old = surface->Mode;
  surface->Mode = mode;
  return old;
}

// --- bitmaps ---

Bitmap* LoadBitmapResource(int id) {
  // Only these ids load; any other id, or one listed in MissingBitmaps, answers nullptr.
  static const int Known[] = {113, 114, 119, 201, 202, 203};
  if (std::find(std::begin(Known), std::end(Known), id) == std::end(Known)) return nullptr;
  if (std::find(FakeDrawing.MissingBitmaps.begin(), FakeDrawing.MissingBitmaps.end(), id) !=
      FakeDrawing.MissingBitmaps.end())
    return nullptr;
  // The letter keyboard has its real size: taps on it are placed by it.
  if (id == 119) return new Bitmap{id, 154, 95};
  // Ids from 201 up are 9 by 9; the rest are 16 by 16.
  const int32_t side = id >= 201 ? 9 : 16;
  return new Bitmap{id, side, side};
}

void FreeBitmap(Bitmap* bitmap) { delete bitmap; }

TextSize BitmapSize(Bitmap* bitmap) {
  if (!bitmap) return {0, 0};
  return {bitmap->Width, bitmap->Height};
}

void CopyBitmap(Surface* surface, Bitmap* bitmap, int32_t x, int32_t y) {
  if (!bitmap) return;
  // The box covers the whole bitmap at its place: a 16 by 16 bitmap at (10, 5) gives {10, 5, 26,
  // 21}.
  Rect box{x, y, x + bitmap->Width, y + bitmap->Height};
  Record(surface, FakeCopyBitmap, nullptr, 0, &box, x, y);
  FakeDrawing.Calls.back().BitmapId = bitmap->Id;
}

void CopyBitmapPart(Surface* surface, Bitmap* bitmap, const Rect* source, int32_t x, int32_t y) {
  if (!bitmap || !source) return;
  // Only the size of the source part is used: source {2, 3, 8, 7} drawn at (0, 0) gives {0, 0, 6,
  // 4}.
  Rect box{x, y, x + source->Right - source->Left, y + source->Bottom - source->Top};
  Record(surface, FakeCopyBitmap, nullptr, 0, &box, x, y);
  FakeDrawing.Calls.back().BitmapId = bitmap->Id;
}

// --- fonts and metrics of the platform ---

int ListFontFaces(Surface*, FontFaceVisitor visit, void* context) {
  // Counts each face handed to the visitor, including the one whose false answer stops the walk:
  // stopping at the second face returns 2.
  int calls = 0;
  for (const FakeFace& f : FakeDrawing.Faces) {
    ++calls;
    if (!visit(f.Face.c_str(), f.Charset, context)) break;
  }
  return calls;
}

int32_t PlatformMetric(PlatformMetricKind kind) {
  switch (kind) {
    case MetricScrollBarWidth: return FakeDrawing.ScrollBarWidth;
    case MetricEdgeWidth: return FakeDrawing.EdgeWidth;
    case MetricEdgeHeight: return FakeDrawing.EdgeHeight;
    case MetricPixelsPerInchY: return FakeDrawing.PixelsPerInchY;
  }
  // A kind not handled above answers 0.
  return 0;
}
