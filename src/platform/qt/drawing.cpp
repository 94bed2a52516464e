// SPDX-License-Identifier: MIT
// The Qt platform's drawing surface: QPainter on a window's retained QImage.
//   [X] fonts by face, pixel cell height, weight, underline (kerning off)
//   [X] font metrics: cell height, maximum character width
//   [X] fit and run measuring from cached per-character advances
//   [X] text in the order given, no reordering or mirroring (left-to-right override)
//   [X] line in a box (centred, clipped), text at a point with a filled box
//   [X] boxes, pens, brushes, stock white and black brushes
//   [X] text colour, background colour, opaque and transparent background
//   [X] bitmaps from the program's XBM/XPM resources, whole or a cell of a strip,
//       scaled without smoothing on an image of a higher pixel ratio
//   [X] images of any device pixel ratio: coordinates are logical pixels, text
//       and lines are drawn at the image's resolution
//   [X] font families with a Hebrew flag
//   [X] scroll-bar width, edge sizes, vertical pixels per inch
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/drawing.h"
#include "platform/qt/dialog_widgets.h"
#include "platform/qt/image_surface.h"
#include "resources/resources.h"

namespace {

// A font metric that lies within this of a whole pixel counts as that pixel,
// so rounding noise never adds one.
constexpr double WidthSlack = 1e-3;
constexpr int32_t DefaultCellHeight = 16;

// Drawn text is wrapped in LEFT-TO-RIGHT OVERRIDE ... POP DIRECTIONAL FORMATTING:
// it keeps Qt's bidi algorithm from reordering runs or mirroring brackets.
constexpr char16_t LeftToRightOverride = 0x202D;
constexpr char16_t PopDirectional = 0x202C;

QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QRect ToQRect(const Rect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

}  // namespace

struct Font {
  QFont Face;
  QFontMetricsF Metrics{QFont()};
  int32_t LineHeight = 0;
  int32_t MaxCharWidth = 0;
  double Ascent = 0;
  double Descent = 0;
  bool Default = false;
  bool Pending = false;  // a surface's default font not measured yet (Ready)
  // Advances of the UTF-16 units met so far in 64ths of a pixel, 256 to a
  // page, made on first use (-1: not asked for yet). Qt's text engine counts
  // in 64ths, so its advances are whole 64ths: summed as integers they are
  // exact in any order, and a fit costs one comparison per character.
  std::unique_ptr<int32_t[]> Pages[256];

  int32_t Advance64(char16_t unit) {
    const int32_t* page = Pages[unit >> 8].get();
    const int32_t known = page ? page[unit & 0xFF] : -1;
    return known >= 0 ? known : Measure64(unit);
  }

  // Kept out of the measuring loops, which it would otherwise slow down.
  [[gnu::noinline]] int32_t Measure64(char16_t unit) {
    std::unique_ptr<int32_t[]>& page = Pages[unit >> 8];
    if (!page) {
      page.reset(new int32_t[256]);
      std::fill_n(page.get(), 256, -1);
    }
    const QChar c(unit);
    // Combining marks and the direction controls take no room of their own.
    const double advance = (c.isMark() || c.category() == QChar::Other_Format) ? 0.0 : Metrics.horizontalAdvance(c);
    return page[unit & 0xFF] = static_cast<int32_t>(std::lround(std::max(advance, 0.0) * 64));
  }
};

struct Pen {
  Colour Value;
  bool Default;
};

struct Brush {
  Colour Value;
  bool Stock;
};

struct Bitmap {
  QImage Picture;
};

struct Surface {
  QImage* Image;
  QPointer<QWidget> Owner;
  Font* SelectedFont;
  Pen* SelectedPen;
  Brush* SelectedBrush;
  Colour Text;
  Colour Back;
  BackgroundMode Mode;
  Font* DefaultFont;
  Pen DefaultPen;
};

namespace {

Brush WhiteBrush{0xFFFFFF, true};
Brush BlackBrush{0x000000, true};

// Ascent + descent of the font at a pixel size. Each size asked for loads a
// font engine (a font configuration match and a face set-up): the searches
// below ask for as few as they can.
double CellAt(QFont& q, int size) {
  q.setPixelSize(size);
  const QFontMetricsF metrics(q);
  return metrics.ascent() + metrics.descent();
}

// The largest pixel size whose ascent + descent fits in cell. The first size
// tried comes from the proportion of cell to size of the last font searched
// (most fonts of a run share a face), or a typical one: that size and the one
// above usually settle it, and a first try far off is corrected once by the
// proportion measured at it.
int FittingPixelSize(QFont& q, int32_t cell) {
  constexpr double TypicalProportion = 1.17;
  static QString lastFamily;
  static double lastProportion = 0;
  const double limit = cell + WidthSlack;
  const double proportion = lastProportion > 0 && q.family() == lastFamily ? lastProportion : TypicalProportion;
  int size = std::clamp(static_cast<int>(limit / proportion), 1, MaxFontHeight);
  double at = CellAt(q, size);
  const int better = std::clamp(static_cast<int>(limit * size / std::max(at, 1.0)), 1, MaxFontHeight);
  if (at > limit ? better < size : better > size + 1) {
    size = better;
    at = CellAt(q, size);
  }
  while (size > 1 && at > limit) at = CellAt(q, --size);
  // A face whose metrics stop growing (a bitmap face with a few sizes) is
  // walked up no further than the largest size.
  while (size < MaxFontHeight) {
    const double above = CellAt(q, size + 1);
    if (above > limit) break;
    at = above;
    ++size;
  }
  lastFamily = q.family();
  lastProportion = at > 0 ? at / size : 0;
  return size;
}

Font* NewFont(const char16_t* face, int32_t height, int32_t weight, uint32_t look) {
  Font* font = new Font;
  QFont q;
  if (face && face[0]) {
    int n = 0;
    while (n < 32 && face[n]) ++n;
    q.setFamily(QString::fromUtf16(face, n));
  }
  q.setWeight(static_cast<QFont::Weight>(weight < 1 ? 400 : (weight > 1000 ? 1000 : weight)));
  q.setUnderline((look & FontUnderlined) != 0);
  q.setKerning(false);
  q.setStyleStrategy(QFont::PreferAntialias);

  // Any height asked for is kept within what can be drawn; the search below
  // then takes a handful of steps, never one per pixel of a huge height.
  height = std::clamp(height, -MaxFontHeight, MaxFontHeight);
  const int32_t cell = height > 0 ? height : (height == 0 ? DefaultCellHeight : 0);
  if (cell > 0) {
    q.setPixelSize(FittingPixelSize(q, cell));
  } else {
    q.setPixelSize(std::max(1, -height));
  }
  font->Face = q;
  font->Metrics = QFontMetricsF(q);
  font->Ascent = font->Metrics.ascent();
  font->Descent = font->Metrics.descent();
  font->LineHeight = cell > 0 ? cell : static_cast<int32_t>(std::ceil(font->Ascent + font->Descent - WidthSlack));
  font->MaxCharWidth = static_cast<int32_t>(std::ceil(font->Metrics.maxWidth() - WidthSlack));
  return font;
}

// A surface's default font is measured when something first draws or measures
// with it: most surfaces select a font of their own first, and measuring one
// loads Qt's font engines for several sizes.
Font* Ready(Font* font) {
  if (font->Pending) {
    std::unique_ptr<Font> made(NewFont(nullptr, 0, WeightNormal, FontPlain));
    *font = std::move(*made);
    font->Default = true;
  }
  return font;
}

int64_t SumAdvances64(Font* font, const char16_t* text, int32_t count) {
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += font->Advance64(text[i]);
  return sum;
}

// A width in 64ths as whole pixels, rounded up.
int32_t WholeWidth(int64_t width64) {
  return width64 <= 0 ? 0 : static_cast<int32_t>((width64 + 63) >> 6);
}

QString Ordered(const char16_t* text, int32_t count) {
  QString s;
  s.reserve(count + 2);
  s.append(QChar(LeftToRightOverride));
  s.append(QString::fromUtf16(text, count));
  s.append(QChar(PopDirectional));
  return s;
}

bool Drawable(Surface* surface) { return surface && surface->Image && !surface->Image->isNull(); }

void Changed(Surface* surface, const QRect& area) {
  if (surface->Owner) surface->Owner->update(area);
}

// Draws one line with the top-left of its cell at (x, y); in opaque mode the
// cell is filled with the background colour first.
QRect DrawCell(Surface* surface, QPainter& painter, double x, int32_t y, const char16_t* text, int32_t count) {
  Font* font = Ready(surface->SelectedFont);
  const int32_t width = WholeWidth(SumAdvances64(font, text, count));
  const QRect cell(static_cast<int>(std::floor(x)), y, width, font->LineHeight);
  if (surface->Mode == BackgroundOpaque) painter.fillRect(cell, ToQColor(surface->Back));
  painter.setFont(font->Face);
  painter.setPen(ToQColor(surface->Text));
  const double baseline = y + (font->LineHeight - (font->Ascent + font->Descent)) / 2 + font->Ascent;
  painter.drawText(QPointF(x, baseline), Ordered(text, count));
  return cell;
}

}  // namespace

// --- surfaces ---

Surface* CreateImageSurface(QImage* image, QWidget* owner) {
  Surface* s = new Surface{};
  s->Image = image;
  s->Owner = owner;
  s->DefaultFont = new Font;
  s->DefaultFont->Default = true;
  s->DefaultFont->Pending = true;
  s->DefaultPen = Pen{0x000000, true};
  s->SelectedFont = s->DefaultFont;
  s->SelectedPen = &s->DefaultPen;
  s->SelectedBrush = &WhiteBrush;
  s->Text = 0x000000;
  s->Back = 0xFFFFFF;
  s->Mode = BackgroundOpaque;
  return s;
}

void FreeImageSurface(Surface* surface) {
  if (!surface) return;
  delete surface->DefaultFont;
  delete surface;
}

QImage* SurfaceImage(Surface* surface) { return surface ? surface->Image : nullptr; }

// --- objects ---

Font* MakeFont(const char16_t* face, int32_t height, int32_t weight, uint32_t look) {
  return NewFont(face, height, weight, look);
}

QFont QtFontOf(Font* font) { return font ? Ready(font)->Face : QFont(); }

void FreeObject(Font* font) {
  if (font && !font->Default) delete font;
}

Pen* MakePen(Colour colour) { return new Pen{colour, false}; }

void FreeObject(Pen* pen) {
  if (pen && !pen->Default) delete pen;
}

Brush* MakeBrush(Colour colour) { return new Brush{colour, false}; }

Brush* StockBrush(StockBrushKind kind) { return kind == StockBlack ? &BlackBrush : &WhiteBrush; }

void FreeObject(Brush* brush) {
  if (brush && !brush->Stock) delete brush;
}

Font* UseObject(Surface* surface, Font* font) {
  if (!surface || !font) return nullptr;
  Font* old = surface->SelectedFont;
  surface->SelectedFont = font;
  return old;
}

Pen* UseObject(Surface* surface, Pen* pen) {
  if (!surface || !pen) return nullptr;
  Pen* old = surface->SelectedPen;
  surface->SelectedPen = pen;
  return old;
}

Brush* UseObject(Surface* surface, Brush* brush) {
  if (!surface || !brush) return nullptr;
  Brush* old = surface->SelectedBrush;
  surface->SelectedBrush = brush;
  return old;
}

// --- metrics and measuring ---

FontMetrics ReadFontMetrics(Surface* surface) {
  const Font* font = Ready(surface->SelectedFont);
  return {font->LineHeight, font->MaxCharWidth};
}

int32_t MeasureFit(Surface* surface, const char16_t* text, int32_t count, int32_t maxWidth) {
  // Rounded up, a width stays within maxWidth while its 64ths do within maxWidth * 64.
  if (count <= 0 || maxWidth < 0) return 0;
  Font* font = Ready(surface->SelectedFont);
  const int64_t limit = int64_t(maxWidth) * 64;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    sum += font->Advance64(text[i]);
    if (sum > limit) return i;
  }
  return count;
}

TextSize MeasureRun(Surface* surface, const char16_t* text, int32_t count) {
  Font* font = Ready(surface->SelectedFont);
  return {WholeWidth(SumAdvances64(font, text, count > 0 ? count : 0)), font->LineHeight};
}

// --- drawing ---

void DrawLineInBox(Surface* surface, const char16_t* text, int32_t count, const Rect* box) {
  if (!Drawable(surface) || !box || count <= 0) return;
  const QRect area = ToQRect(*box);
  if (area.isEmpty()) return;
  Font* font = Ready(surface->SelectedFont);
  const int32_t width = WholeWidth(SumAdvances64(font, text, count));
  const int32_t x = box->Left + (area.width() - width) / 2;
  const int32_t y = box->Top + (area.height() - font->LineHeight) / 2;
  QPainter painter(surface->Image);
  painter.setClipRect(area);
  DrawCell(surface, painter, x, y, text, count);
  painter.end();
  Changed(surface, area);
}

void DrawTextAt(Surface* surface, int32_t x, int32_t y, const Rect* box, const char16_t* text,
                int32_t count) {
  if (!Drawable(surface)) return;
  QPainter painter(surface->Image);
  QRect changed;
  if (box) {
    changed = ToQRect(*box);
    painter.fillRect(changed, ToQColor(surface->Back));
  }
  if (text && count > 0) changed |= DrawCell(surface, painter, x, y, text, count).adjusted(-2, 0, 2, 0);
  painter.end();
  Changed(surface, changed);
}

void FillBox(Surface* surface, const Rect* box, Brush* brush) {
  if (!Drawable(surface) || !box || !brush) return;
  QPainter painter(surface->Image);
  painter.fillRect(ToQRect(*box), ToQColor(brush->Value));
  painter.end();
  Changed(surface, ToQRect(*box));
}

void DrawBox(Surface* surface, const Rect* box) {
  if (!Drawable(surface) || !box) return;
  const QRect r = ToQRect(*box);
  if (r.isEmpty()) return;
  const QColor pen = ToQColor(surface->SelectedPen->Value);
  QPainter painter(surface->Image);
  if (r.width() > 2 && r.height() > 2) {
    painter.fillRect(r.adjusted(1, 1, -1, -1), ToQColor(surface->SelectedBrush->Value));
  }
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), pen);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pen);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), pen);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), pen);
  painter.end();
  Changed(surface, r);
}

Colour ReadTextColour(Surface* surface) { return surface->Text; }

Colour SetTextColour(Surface* surface, Colour colour) {
  const Colour old = surface->Text;
  surface->Text = colour & 0xFFFFFF;
  return old;
}

Colour ReadBackColour(Surface* surface) { return surface->Back; }

Colour SetBackColour(Surface* surface, Colour colour) {
  const Colour old = surface->Back;
  surface->Back = colour & 0xFFFFFF;
  return old;
}

BackgroundMode ReadBackgroundMode(Surface* surface) { return surface->Mode; }

BackgroundMode SetBackgroundMode(Surface* surface, BackgroundMode mode) {
  const BackgroundMode old = surface->Mode;
  surface->Mode = mode;
  return old;
}

// --- bitmaps ---

Bitmap* LoadBitmapResource(int id) {
  for (const ResourceEntry* entry = ProgramResources; entry->Type; ++entry) {
    if (entry->Type != ResourceBitmap || entry->Id != id || !entry->Data) continue;
    const auto* picture = static_cast<const BitmapResource*>(entry->Data);
    QImage image;
    if (picture->Xpm) {
      image = QImage(picture->Xpm).convertToFormat(QImage::Format_ARGB32);
    } else if (picture->Bits && picture->Width > 0 && picture->Height > 0) {
      image = QImage(picture->Width, picture->Height, QImage::Format_RGB32);
      const int stride = (picture->Width + 7) / 8;
      for (int y = 0; y < picture->Height; ++y) {
        for (int x = 0; x < picture->Width; ++x) {
          const bool black = (picture->Bits[y * stride + x / 8] >> (x % 8)) & 1;
          image.setPixel(x, y, black ? 0xFF000000u : 0xFFFFFFFFu);
        }
      }
    }
    if (image.isNull()) return nullptr;
    return new Bitmap{image};
  }
  return nullptr;
}

void FreeBitmap(Bitmap* bitmap) { delete bitmap; }

TextSize BitmapSize(Bitmap* bitmap) {
  if (!bitmap) return {0, 0};
  return {bitmap->Picture.width(), bitmap->Picture.height()};
}

void CopyBitmap(Surface* surface, Bitmap* bitmap, int32_t x, int32_t y) {
  if (!Drawable(surface) || !bitmap) return;
  QPainter painter(surface->Image);
  // On a high-density image each bitmap pixel becomes a sharp block.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(x, y, bitmap->Picture);
  painter.end();
  Changed(surface, QRect(x, y, bitmap->Picture.width(), bitmap->Picture.height()));
}

void CopyBitmapPart(Surface* surface, Bitmap* bitmap, const Rect* source, int32_t x, int32_t y) {
  if (!Drawable(surface) || !bitmap || !source) return;
  const QRect from = ToQRect(*source);
  QPainter painter(surface->Image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(QPoint(x, y), from.size()), bitmap->Picture, from);
  painter.end();
  Changed(surface, QRect(QPoint(x, y), from.size()));
}

// --- font families and platform metrics ---

int ListFontFaces(Surface*, FontFaceVisitor visit, void* context) {
  int calls = 0;
  QString last;
  for (const QString& family : QFontDatabase::families()) {
    // A family offered by several foundries ("Name [urw]") is one face to the reader.
    QString name = family;
    const qsizetype bracket = name.indexOf(QStringLiteral(" ["));
    if (bracket > 0) name.truncate(bracket);
    if (name == last) continue;
    last = name;
    char16_t face[32] = {};
    const int n = std::min<int>(static_cast<int>(name.size()), 31);
    for (int i = 0; i < n; ++i) face[i] = name.at(i).unicode();
    const int charset =
        QFontDatabase::writingSystems(family).contains(QFontDatabase::Hebrew) ? CharsetHebrew : CharsetDefault;
    ++calls;
    if (!visit(face, charset, context)) break;
  }
  return calls;
}

int32_t PlatformMetric(PlatformMetricKind kind) {
  switch (kind) {
    case MetricScrollBarWidth:
      return qApp ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 13;
    case MetricEdgeWidth:
    case MetricEdgeHeight:
      return 2;
    case MetricPixelsPerInchY: {
      QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
      // Kept within a sane range, so sizes worked out from it stay small.
      const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
      if (std::isnan(dpi)) return 96;
      return static_cast<int32_t>(std::lround(std::clamp(dpi, 1.0, double{MaxPixelsPerInch})));
    }
  }
  return 0;
}
