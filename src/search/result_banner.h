// SPDX-License-Identifier: MIT
// The result banner: after a search hit, a small framed box at the bottom of
// the pane that shows it, centred, with the document's title and subtitle. It
// is drawn straight onto the pane's surface after the panes are painted and is
// gone with the pane's next repaint.
#pragma once

#include <cstdint>

#include "platform/drawing.h"
#include "platform/handles.h"

struct TextPane;

// One line of the banner; all zero when absent.
struct TitleLine {
  uint16_t Length;     // letter-code bytes to draw
  int32_t Width;       // pixels, once measured
  const uint8_t* Text; // the first text byte inside the document
};

// Banner colours (0x00BBGGRR).
constexpr Colour BannerOuterRings = 0x0000FF;  // red
constexpr Colour BannerMiddleRing = 0xFFFFFF;  // white
constexpr Colour BannerInnerRings = 0xFF0000;  // blue
constexpr Colour BannerFill = 0x00FFFF;        // yellow
constexpr Colour BannerText = 0x0000FF;        // red on the yellow

// The title (a first record of StyleByte 0xDC) and the subtitle (0xD1, right
// after the title, or first when there is no title) of an article document.
// Lengths and texts are filled, widths stay 0; both are cleared first.
void FindTitleRecords(const uint8_t* document, TitleLine* title, TitleLine* subtitle);

// Draws count one-pixel outlines of rectangle in colour, each one pixel inside
// the one before; the rectangle ends up inset by count pixels (also when the
// pen cannot be made and nothing is drawn).
void DrawFrameRings(Surface* surface, Rect* rectangle, Colour colour, int count);

// Draws the banner for the pane's document over the bottom of the pane.
// Nothing for no pane or a document without title and subtitle; the surface's
// font, text colour and background mode are left as they were.
void DrawResultBanner(TextPane* pane);
