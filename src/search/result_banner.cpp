// SPDX-License-Identifier: MIT
#include "search/result_banner.h"

#include <cstring>
#include <initializer_list>

#include "documents/record_format.h"
#include "textpane/letter_drawing.h"
#include "textpane/text_pane.h"

namespace {

// The text begins two bytes into the record and runs to its zero byte. Its length is cut to 16
// bits, and the width stays 0 until the line is measured.
TitleLine LineOf(const uint8_t* record) {
  const uint8_t* text = record + 2;
  return {static_cast<uint16_t>(std::strlen(reinterpret_cast<const char*>(text))), 0, text};
}

// Measures a line against the pane's width: it keeps what fits.
void MeasureLine(Surface* surface, TitleLine* line, int32_t base, int32_t width) {
  // An absent line keeps width 0, so it never wins the widest-line choice in DrawResultBanner.
  if (!line->Length) return;
  int32_t maxWidth = width;
  int32_t count = line->Length;
  MeasureLetters(surface, line->Text, base, &maxWidth, &count);
  line->Length = static_cast<uint16_t>(count);
  line->Width = maxWidth;
}

}  // namespace

void FindTitleRecords(const uint8_t* document, TitleLine* title, TitleLine* subtitle) {
  *title = {};
  *subtitle = {};
  if (!document) return;
  const uint8_t* record = document;
  // Only the first record can be the title. The subtitle is looked for in the record after the
  // title, or in the first record when there is no title.
  if (record[0] == TitleStyle) {
    *title = LineOf(record);
    record = NextParagraphRecord(record);
  }
  if (record[0] == SubtitleStyle) *subtitle = LineOf(record);
}

void DrawFrameRings(Surface* surface, Rect* rectangle, Colour colour, int count) {
  Pen* pen = MakePen(colour);
  Pen* previous = UseObject(surface, pen);
  // The rectangle is inset even when no pen exists, so the rings after it stay in their places.
  for (int i = 0; i < count; ++i) {
    if (pen) DrawBox(surface, rectangle);
    ++rectangle->Left;
    ++rectangle->Top;
    --rectangle->Right;
    --rectangle->Bottom;
  }
  // The earlier pen is put back before this one is freed.
  if (pen) UseObject(surface, previous);
  FreeObject(pen);
}

void DrawResultBanner(TextPane* pane) {
  if (!pane) return;
  TitleLine title;
  TitleLine subtitle;
  FindTitleRecords(pane->Document, &title, &subtitle);
  if (!title.Length && !subtitle.Length) return;

  Surface* surface = pane->Surface;
  const Colour textColour = ReadTextColour(surface);
  // The smaller style's font; the colour it sets gives way to the banner's.
  Font* kept = SelectStyleFont(pane, StyleSmaller + ApplyColour);
  const int32_t lines = title.Length && subtitle.Length ? 2 : 1;
  const int32_t h = ReadFontMetrics(surface).LineHeight;
  const BackgroundMode mode = SetBackgroundMode(surface, BackgroundOpaque);

  const LetterShape shape = ScreenLetters();
  MeasureLine(surface, &title, shape.Base, pane->Width);
  MeasureLine(surface, &subtitle, shape.Base, pane->Width);

  // For example, a widest line of 200 px with h = 12 gives 200 + 24 + 8 = 232 px, never more than
  // the pane's width.
  int32_t boxWidth = (title.Width > subtitle.Width ? title.Width : subtitle.Width) + 2 * h + 8;
  if (boxWidth > pane->Width) boxWidth = pane->Width;
  Rect box;
  box.Left = pane->Left + (pane->Width - boxWidth) / 2;
  box.Right = box.Left + boxWidth;
  // The box spans lines * h + 10 px, ending 2 px above the pane's bottom. With 2 lines and h = 12
  // that is 34 px, and the five rings (2 + 1 + 2) leave exactly 24 px for the text.
  box.Top = pane->Top + pane->Height - lines * h - 12;
  box.Bottom = pane->Top + pane->Height - 2;

  DrawFrameRings(surface, &box, BannerOuterRings, 2);
  DrawFrameRings(surface, &box, BannerMiddleRing, 1);
  DrawFrameRings(surface, &box, BannerInnerRings, 2);
  if (Brush* yellow = MakeBrush(BannerFill)) {
    FillBox(surface, &box, yellow);
    FreeObject(yellow);
  }

  // Each line centred on the inset box; a line wider than it overhangs both
  // sides by half the excess.
  const int32_t inner = box.Right - box.Left;
  int32_t y = box.Top;
  for (const TitleLine* line : {&title, &subtitle}) {
    if (!line->Length) continue;
    DrawLettersColoured(surface, line->Text, line->Length, shape, box.Left + (inner - line->Width) / 2, y,
                        line->Width, h, BannerText, BannerFill);
    y += h;
  }

  // The font, text colour and background mode are restored in that order.
  UseObject(surface, kept);
  SetTextColour(surface, textColour);
  SetBackgroundMode(surface, mode);
}
