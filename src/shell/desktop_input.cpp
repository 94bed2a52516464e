// SPDX-License-Identifier: MIT
#include "shell/desktop_input.h"

#include <initializer_list>

#include "core/app_state.h"
#include "dialogs/font_chooser.h"
#include "documents/record_format.h"
#include "platform/drawing.h"
#include "platform/windows.h"
#include "shell/commands.h"
#include "shell/pane_layout.h"
#include "textpane/text_pane.h"

namespace {

// The size the plain text is shown at: the stored size, or for 0 the height
// of the font the platform chose (0 when there is no pane to ask).
int32_t ShownFontSize() {
  if (App.font.Size != 0) return App.font.Size;
  if (!App.TopPane || !App.TopPane->Surface) return 0;
  Font* plain = MakeStyleFont(&App.font, 1);
  if (!plain) return 0;
  Font* previous = UseObject(App.TopPane->Surface, plain);
  const int32_t height = ReadFontMetrics(App.TopPane->Surface).LineHeight;
  UseObject(App.TopPane->Surface, previous);
  FreeObject(plain);
  return height;
}

// The pane under client point (x, y).
TextPane* WheelPane(int x, int y) {
  TextPane* top = App.TopPane;
  if (!top) return nullptr;
  // Code 1 ("None") leaves the commentary below the visible area.
  const bool commentaryShown = App.BottomPane && App.BottomSection != 1;
  if (commentaryShown && y > top->Top + top->Height && !PointInPane(top, x, y)) return App.BottomPane;
  return top;
}

// Whether every style of text moves with the step (or stays) from the default
// size 0 to size, whose larger and smaller heights are not its own.
bool EveryStyleFollows(int32_t size, int step) {
  for (const uint8_t key : {StyleLarger, StyleSmaller}) {
    const int32_t from = StyleFontHeight(0, key), to = StyleFontHeight(size, key);
    if (step > 0 ? to < from : to > from) return false;
  }
  return true;
}

}  // namespace

int ZoomFont(Window* window, int step) {
  const int32_t current = ShownFontSize();
  if (current == 0) return 1;
  int32_t size = NextListedSize(current, step);
  // From the default size, bigger must not make the commentary smaller.
  if (App.font.Size == 0) {
    while (size != 0 && !EveryStyleFollows(size, step)) size = NextListedSize(size, step);
  }
  if (size == 0) return 1;
  App.font.Size = size;
  SetPaneFont(App.TopPane, &App.font);
  SetPaneFont(App.BottomPane, &App.font);
  // The commentary was painted on white: its section is drawn again.
  PaintPanes(window, PaintBottom);
  return 0;
}

void HandleWheel(Window* window, int32_t notches, int x, int y) {
  TextPane* pane = WheelPane(x, y);
  if (!pane || notches == 0) return;
  Window* bar = pane == App.BottomPane ? App.BottomScrollBar : App.TopScrollBar;
  const uint32_t code = notches > 0 ? ScrollLineUp : ScrollLineDown;
  const int64_t actions = (notches > 0 ? int64_t{notches} : -int64_t{notches}) * WheelLinesPerNotch;
  for (int64_t i = 0; i < actions; ++i) {
    const uint16_t before = pane->FirstVisible;
    const Message action{window, MsgVerticalScroll, code, 0, bar};
    HandleVerticalScroll(window, &action);
    if (pane->FirstVisible == before) break;  // at the end: the rest would change nothing
  }
}
