// SPDX-License-Identifier: MIT
#include "shell/pane_layout.h"

#include "documents/lesson_store.h"
#include "platform/drawing.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "platform/scroll_bar.h"
#include "platform/windows.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/text_pane.h"

// The six codes of the bottom section menu; tens digit over units digit is the commentary's share,
// 1 meaning none.
bool IsBottomSectionCode(int code) {
  switch (code) {
    case 1:
    case 12:
    case 13:
    case 14:
    case 23:
    case 34: return true;
    default: return false;
  }
}

int ReportMissingLesson(Window* window) {
  return ShowMessageBox(window, u"Resource not found", u"Error", BoxButtonsOk | BoxIconExclamation);
}

int BottomSectionHeight(int h) {
  // A stored code outside the six (a units digit of 0 would divide by zero) counts as a half.
  const int code = IsBottomSectionCode(App.BottomSection) ? App.BottomSection : 12;
  // For h = 300: code 13 gives 300*1/3 = 100, 34 gives 225, 1 gives 0.
  return h * (code / 10) / (code % 10);
}

void CreateBottomSection(Window* window, Surface* surface, const Rect* area) {
  App.BottomRect.Left = area->Left;
  App.BottomRect.Right = area->Right;
  SetMenuRadio(BottomSectionMenu(), CommandSectionNone, CommandSectionThreeQuarters,
               static_cast<uint16_t>(SectionCommandBase + App.BottomSection));
  App.BottomPane = CreateTextPane(surface, &App.BottomRect, &App.font, 100);
  if (!App.BottomPane) return;
  // Both scroll bars start at the same spot and exist only with a commentary pane; SplitPanes
  // moves them apart.
  App.BottomScrollBar = CreateScrollBar(window, App.BottomRect.Right, App.BottomRect.Top);
  App.TopScrollBar = CreateScrollBar(window, App.BottomRect.Right, App.BottomRect.Top);
  App.ActiveScrollBar = App.TopScrollBar;
}

int CreatePanes(Window* window) {
  Surface* surface = GetWindowSurface(window);
  // An unknown stored code is replaced by 12, a half, before anything reads it.
  if (!IsBottomSectionCode(App.BottomSection)) App.BottomSection = 12;

  Rect area = GetClientRect(window);
  if (App.MenuBarOnBottom) {
    area.Bottom -= App.MenuBarHeight;
  } else {
    area.Top += App.MenuBarHeight;
  }
  // The gutter is taken once at the top and left and twice at the bottom and right, each only when
  // the area is wider or taller than 2g.
  const int g = App.Gutter;
  if (area.Bottom - area.Top > 2 * g) {
    area.Top += g;
    area.Bottom -= 2 * g;
  }
  if (area.Right - area.Left > 2 * g) {
    area.Left += g;
    area.Right -= 2 * g;
  }

  // The bottom section is made before the article pane and takes the same sides; SplitPanes later
  // gives it its share of the height.
  CreateBottomSection(window, surface, &area);
  App.TopPane = CreateTextPane(surface, &area, &App.font, 100);
  if (!App.TopPane) return 1;

  int status = 0;
  uint8_t* document = LoadLesson(App.Lesson, &status);
  if (!document) return ReportMissingLesson(window);
  GiveDocument(App.TopPane, document, KeepDocument);
  App.TopPane->FirstVisible = App.LastPosition;

  LoadBottomLesson(window);
  if (App.BottomPane) App.BottomPane->FirstVisible = App.BottomSectionLastPosition;
  SyncScrollBars();
  return 0;
}

void SplitPanes(int* width, int* height) {
  const int g = App.Gutter;
  const int s = PlatformMetric(MetricScrollBarWidth);
  const int h = *height;
  // Worked case: h = 280, code 12, g = 4, scroll bar 13, width 232: b = 140, both panes 219 wide,
  // section from top + 141, commentary 139 high, article 138 high.
  const int b = BottomSectionHeight(h);
  const int top = App.TopPane->Top;
  const int paneWidth = *width - s;

  App.BottomRect.Right = App.BottomRect.Left + paneWidth;
  App.BottomRect.Top = top + h - b + 1;
  App.BottomRect.Bottom = top + h - g;
  if (App.BottomPane) {
    App.BottomPane->Top = App.BottomRect.Top + g / 2;
    // With no bottom section the height is refused: the pane keeps its size, out of sight.
    ResizeTextPane(App.BottomPane, paneWidth, b - 1);
    // The article's bar covers the article height plus the gutter; the commentary's bar starts 2
    // above the section and covers the pane plus g + 2.
    MoveWindow(App.TopScrollBar, App.BottomRect.Right + g, top - g - 2, s, h - b + g, MoveAndRedraw);
    MoveWindow(App.BottomScrollBar, App.BottomRect.Right + g, App.BottomRect.Top - 2, s,
               App.BottomPane->Height + g + 2, MoveAndRedraw);
  }
  *width = paneWidth;
  *height = h - b - 2;
}

void ResizePanes(Window*, uint32_t size) {
  int w, h;
  // ReapplySize reuses the stored client size; any other value packs the width low and the height
  // high and is stored for later reapplies.
  if (size == ReapplySize) {
    w = App.LastClientWidth;
    h = App.LastClientHeight;
  } else {
    w = static_cast<int>(size & 0xFFFF);
    h = static_cast<int>(size >> 16);
    App.LastClientWidth = w;
    App.LastClientHeight = h;
  }
  const int g = App.Gutter;
  if (w > 2 * g) w -= 2 * g;
  if (h > 2 * g) h -= 2 * g;
  // SplitPanes reads the article pane's Top, so without it nothing is laid out.
  if (!App.TopPane) return;
  h -= App.MenuBarHeight;

  // A notification that changes nothing keeps everything, a search highlight
  // included. Neighbouring heights can give the top pane the same height, so
  // the bottom section's foot, which follows the height itself, must stay too.
  const int s = PlatformMetric(MetricScrollBarWidth);
  // These are the sizes SplitPanes would give: width less the bar, h less the section less 2, and
  // the same section foot.
  if (App.TopPane->Width == w - s && App.TopPane->Height == h - BottomSectionHeight(h) - 2 &&
      App.BottomRect.Bottom == App.TopPane->Top + h - g) {
    return;
  }

  SplitPanes(&w, &h);
  ResizeTextPane(App.TopPane, w, h);
  SyncScrollBars();
}

int LoadBottomLesson(Window* window) {
  if (!App.BottomPane) return 0;
  int status = 0;
  // The commentary of lesson n is lesson n + 1, e.g. 6 under 5.
  uint8_t* document = LoadLesson(App.Lesson + 1, &status);
  if (!document) return ReportMissingLesson(window);
  GiveDocument(App.BottomPane, document, FreePrevious);
  App.BottomPane->FirstVisible = 0;
  return 0;
}

void PaintBottomSection(Surface* surface) {
  if (!App.BottomPane || !surface) return;
  const int g = App.Gutter;
  const int s = PlatformMetric(MetricScrollBarWidth);
  const Rect& r = App.BottomRect;

  Pen* palePen = MakePen(BottomSectionColour);
  Brush* paleBrush = MakeBrush(BottomSectionColour);
  Pen* oldPen = UseObject(surface, palePen);
  Brush* oldBrush = UseObject(surface, paleBrush);
  // The pale box reaches g past the sides, 2 above the commentary and 2g below it.
  const Rect section{r.Left - g, r.Top - 2, r.Right + g, r.Bottom + 2 * g};
  DrawBox(surface, &section);
  UseObject(surface, oldPen);
  FreeObject(palePen);

  // The separator is drawn with the pale brush still selected, as a box from Top - 3 to Top - 2
  // reaching over the scroll bar.
  Pen* redPen = MakePen(SeparatorColour);
  oldPen = UseObject(surface, redPen);
  const Rect separator{r.Left - g, r.Top - 3, r.Right + g + s, r.Top - 2};
  DrawBox(surface, &separator);
  UseObject(surface, oldPen);
  FreeObject(redPen);
  UseObject(surface, oldBrush);
  FreeObject(paleBrush);

  // The commentary lies on the pale section, which has just cleared what was there.
  Surface* paneSurface = App.BottomPane->Surface;
  // A transparent background keeps the text from covering the pale section with its own
  // background.
  const BackgroundMode oldMode = SetBackgroundMode(paneSurface, BackgroundTransparent);
  PaintTextPane(App.BottomPane, KeepBackground);
  SetBackgroundMode(paneSurface, oldMode);
}

void PaintWindow(Surface* surface, Window* window, uint32_t flags) {
  // Without a surface from the caller the repaint is begun and ended here; the top pane paints on
  // its own surface either way.
  const bool began = surface == nullptr;
  if (began) surface = BeginRepaint(window);
  if ((flags & PaintTop) && App.TopPane) {
    PaintTextPane(App.TopPane, (flags & EraseTop) ? EraseFirst : KeepBackground);
  }
  if (flags & PaintBottom) PaintBottomSection(surface);
  if (began) EndRepaint(window, surface);
}

void PaintPanes(Window* window, uint32_t flags) {
  if (!window) window = App.MainWindow;
  Surface* surface = GetWindowSurface(window);
  if (surface) {
    PaintWindow(surface, window, flags);
    ReleaseWindowSurface(window, surface);
  }
  SyncScrollBars();
}

int TapBottomPane(Window* window, int x, int y) {
  if (!App.BottomPane || !TapPane(window, App.BottomPane, x, y, ScrollOnly)) return 0;
  // Tap paging scrolls without painting, so the whole pale section is redrawn under the new text.
  PaintPanes(window, PaintBottom);
  return 1;
}

void SyncScrollBar(Window* scrollBar) {
  if (!(App.Flags & FlagScrollBars)) return;
  TextPane* pane = App.ActivePane ? App.ActivePane : App.TopPane;
  if (!pane || !scrollBar) return;
  SetScrollBar(scrollBar, 0, pane->MaxFirstVisible, pane->FirstVisible);
}

void SyncScrollBars() {
  TextPane* remembered = App.ActivePane;
  // SyncScrollBar reads ActivePane, so it is set to each pane in turn and restored afterwards.
  App.ActivePane = App.TopPane;
  SyncScrollBar(App.TopScrollBar);
  App.ActivePane = App.BottomPane;
  SyncScrollBar(App.BottomScrollBar);
  App.ActivePane = remembered;
}
