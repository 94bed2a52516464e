// SPDX-License-Identifier: MIT
#include "shell/accessible_text.h"

#include "core/app_state.h"
#include "textpane/text_pane.h"
#include "textpane/visible_text.h"

namespace {

constexpr char16_t ArticleName[] = u"Article";
constexpr char16_t CommentaryName[] = u"Commentary";

}  // namespace

int32_t MainWindowText(Window*, int32_t index, AccessibleArea* area, char16_t* buffer, int32_t capacity) {
  // A negative index asks for the number of areas: 2 when the commentary pane exists, 1 with only
  // the article pane, 0 with neither.
  if (index < 0) return App.BottomPane ? 2 : (App.TopPane ? 1 : 0);
  // Indexes above 1 find no pane and give -1, as does a missing area.
  TextPane* pane = index == 0 ? App.TopPane : (index == 1 ? App.BottomPane : nullptr);
  if (!pane || !area) return -1;
  area->Name = index == 0 ? ArticleName : CommentaryName;
  // Code 1 ("None") leaves the commentary below the visible area: nothing of it is shown.
  const bool shown = pane == App.TopPane || App.BottomSection != 1;
  // The rectangle runs from the pane's left and top to left plus width and top plus height.
  area->Place = shown ? Rect{pane->Left, pane->Top, pane->Left + pane->Width, pane->Top + pane->Height}
                      : Rect{0, 0, 0, 0};
  if (shown) return VisibleText(pane, buffer, capacity);
  // A hidden commentary still answers, with an empty string and a zero rectangle.
  if (buffer && capacity > 0) buffer[0] = 0;
  return 0;
}

void ExposeMainWindow(Window* window) {
  SetAccessibleTextSource(window, MainWindowText);
  SetAccessibleName(App.TopScrollBar, u"Article scroll bar");
  SetAccessibleName(App.BottomScrollBar, u"Commentary scroll bar");
}
