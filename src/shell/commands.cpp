// SPDX-License-Identifier: MIT
#include "shell/commands.h"

#include "dialogs/about_box.h"
#include "dialogs/font_chooser.h"
#include "documents/lesson_store.h"
#include "export/clipboard_export.h"
#include "index/choose_section.h"
#include "platform/menus.h"
#include "search/search_again.h"
#include "search/search_dialog.h"
#include "settings/bookmarks.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/desktop_input.h"
#include "shell/main_window.h"
#include "shell/pane_layout.h"
#include "shell/program_main.h"
#include "shell/search_hit.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/text_pane.h"

namespace {

// The pane that keys and the clipboard commands act on: the last tapped or scrolled pane, else the
// article pane; nullptr only when neither exists.
TextPane* KeyPane() {
  return App.ActivePane ? App.ActivePane : App.TopPane;
}

// The bottom-section commands 401..434: the commentary's share of the height.
void ChangeBottomSection(Window* window, uint16_t id) {
  // The id less SectionCommandBase is the section code that BottomSectionHeight reads.
  const int code = id - SectionCommandBase;
  if (code == App.BottomSection) return;
  App.BottomSection = code;
  // ReapplySize makes ResizePanes reuse the last client size, as no size message came with this
  // command.
  ResizePanes(window, ReapplySize);
  PaintPanes(window, PaintEverything);
  SetMenuRadio(BottomSectionMenu(), CommandSectionNone, CommandSectionThreeQuarters,
               static_cast<uint16_t>(SectionCommandBase + App.BottomSection));
}

}  // namespace

uint32_t KeyPagingField() {
  // The key paging value sits in the bits of FlagKeyPaging and is shifted down by 20 for
  // PageAmount.
  return (App.Flags & FlagKeyPaging) >> 20;
}

uint32_t TapPagingField() {
  // Likewise the tap paging value, shifted down by 24.
  return (App.Flags & FlagTapPaging) >> 24;
}

int PageAmount(const TextPane* pane, uint32_t field) {
  // With 20 painted lines, field 2 or 4 pages 10 lines and any other value 19, keeping one line of
  // the old page in view.
  if (field == 2 || field == 4) return pane->PaintedLines / 2;
  return pane->PaintedLines - 1;
}

int RunCommand(Window* window, uint16_t id) {
  switch (id) {
    case CommandNextArticle:
      NextArticle(window);
      return 0;
    case CommandPreviousArticle:
      PreviousArticle(window);
      return 0;
    case CommandReverse:
      UpdateReverseItem(ReverseToggle);
      PaintPanes(window, PaintAll);
      return 0;
    case CommandBookmark:
      // ToggleBookmark receives the current state, and the check is then read back from the
      // bookmarks rather than simply flipped.
      ToggleBookmark(IsBookmarked());
      RefreshBookmarkCheck();
      return 0;
    case CommandSectionNone:
    case CommandSectionHalf:
    case CommandSectionThird:
    case CommandSectionQuarter:
    case CommandSectionTwoThirds:
    case CommandSectionThreeQuarters:
      ChangeBottomSection(window, id);
      return 0;
    case CommandExit:
      DestroyWindow(window);
      return 0;
    case CommandCheckForUpdates:
      CheckForUpdates(window);
      return 0;
    case CommandAbout:
      RunAboutBox(window);
      return 0;
    case CommandFont:
      // Only OK changes the panes' font.
      if (RunFontChooser(window, &App.font) == 1) {
        SetPaneFont(App.TopPane, &App.font);
        SetPaneFont(App.BottomPane, &App.font);
        // The commentary was painted on white: its section is drawn again.
        PaintPanes(window, PaintBottom);
      }
      return 0;
    case CommandCopy:
      ExportToClipboard(KeyPane(), ClipboardReplace);
      return 0;
    case CommandAppend:
      ExportToClipboard(KeyPane(), ClipboardAppend);
      return 0;
    case CommandSearch:
      RunSearchDialog(window, ShowSearchHit);
      return 0;
    case CommandSearchAgain:
      SearchAgain(window, ShowSearchHit);
      return 0;
    case CommandZoomIn:
      ZoomFont(window, 1);
      return 0;
    case CommandZoomOut:
      ZoomFont(window, -1);
      return 0;
    case CommandIndexKey:
    case CommandIndex: {
      // A result of 0, or the lesson already shown, changes nothing.
      const uint16_t chosen = ChooseSection(window, App.Lesson, &App.font);
      if (chosen != 0 && chosen != App.Lesson) GoToLesson(window, chosen);
      return 0;
    }
    default:
      // 1 lets MainWindowHandler pass the command on to the default handling.
      return 1;
  }
}

int GoToLesson(Window* window, uint32_t target) {
  // App.Lesson is remembered so that a load failure leaves the current lesson as it was, whatever
  // SetCurrentLesson changed.
  const uint16_t remembered = App.Lesson;
  if (target != KeepCurrentLesson) SetCurrentLesson(static_cast<uint16_t>(target));
  int status = 0;
  // Without an article pane nothing is loaded and the call reports failure.
  uint8_t* document = App.TopPane ? LoadLesson(App.Lesson, &status) : nullptr;
  if (!document) {
    App.Lesson = remembered;
    return 1;
  }
  GiveDocument(App.TopPane, document, FreePrevious);
  App.TopPane->FirstVisible = 0;
  // For KeepCurrentLesson the commentary keeps its document and position; otherwise the lesson
  // after the article is loaded beneath it.
  if (target != KeepCurrentLesson) LoadBottomLesson(window);
  PaintPanes(window, PaintAll);
  RefreshBookmarkCheck();
  return 0;
}

int StepArticle(Window* window, int delta) {
  // Articles move in steps of 2 because each article's commentary is the lesson after it. From
  // 345, +2 gives 347, past 346, so 1; from 1, -2 gives -1, so 345.
  int next = App.Lesson + delta;
  if (next > 346) {
    next = 1;
  } else if (next < 1) {
    next = 345;
  }
  return GoToLesson(window, static_cast<uint32_t>(next));
}

int NextArticle(Window* window) {
  return StepArticle(window, 2);
}

int PreviousArticle(Window* window) {
  return StepArticle(window, -2);
}

bool PointInPane(const TextPane* pane, int x, int y) {
  // The gutter widens the test to the left, right and above, but not below, so a tap in the gap
  // under the article pane is not the article pane's.
  const int g = App.Gutter;
  return pane->Left - g <= x && x <= pane->Left + pane->Width + g && pane->Top - g <= y &&
         y <= pane->Top + pane->Height;
}

int TapPane(Window*, TextPane* pane, int x, int y, int repaint) {
  if (!pane || !PointInPane(pane, x, y)) return 0;
  // Any tap inside makes this pane and its scroll bar the ones that keys and scroll updates use,
  // even without tap paging.
  App.ActivePane = pane;
  App.ActiveScrollBar = pane == App.BottomPane ? App.BottomScrollBar : App.TopScrollBar;
  if (!(App.Flags & FlagTapPages)) return 0;
  // With FlagTapVertical the lower half pages forward, otherwise the right half; a tap exactly on
  // the middle line counts as forward.
  const bool forward = (App.Flags & FlagTapVertical) ? y >= pane->Top + pane->Height / 2
                                                      : x >= pane->Left + pane->Width / 2;
  int amount = PageAmount(pane, TapPagingField());
  // PaintedLines of 0 gives -1; the sign is dropped so that the direction comes only from the tap
  // position.
  if (amount < 0) amount = -amount;
  ScrollTextPane(pane, forward ? amount : -amount, repaint);
  SyncScrollBar(App.ActiveScrollBar);
  return 1;
}

void HandleTap(Window* window, int x, int y) {
  if (!App.TopPane) return;
  // The article pane is tried first, with painting; when it does not page, the commentary gets the
  // tap.
  if (!TapPane(window, App.TopPane, x, y, ScrollAndPaint)) TapBottomPane(window, x, y);
}

void HandleKeyDown(Window* window, uint32_t key) {
  TextPane* pane = KeyPane();
  int amount = 0;
  switch (key) {
    case KeyEnter:
      if (App.SearchString[0]) RunCommand(window, CommandSearchAgain);
      return;
    case KeyLeft:
      PreviousArticle(window);
      return;
    case KeyRight:
      NextArticle(window);
      return;
    case KeyPageUp:
    case KeyPageDown:
    case KeyEnd:
    case KeyHome:
    case KeyUp:
    case KeyDown:
      break;
    default:
      return;
  }
  if (!pane) return;
  const int page = PageAmount(pane, KeyPagingField());
  switch (key) {
    case KeyPageUp: amount = -page; break;
    case KeyPageDown: amount = page; break;
    // End moves by MaxFirstVisible, which is at least the distance to the end, or by a page when
    // that is 0; Home moves back by FirstVisible, or by a page when already at 0.
    case KeyEnd: amount = pane->MaxFirstVisible ? pane->MaxFirstVisible : page; break;
    case KeyHome: amount = pane->FirstVisible ? -pane->FirstVisible : -page; break;
    case KeyUp: amount = -1; break;
    case KeyDown: amount = 1; break;
  }
  // Any result of ScrollTextPane other than 1 gets the pane's section repainted here.
  if (ScrollTextPane(pane, amount, ScrollOnly) != 1) {
    PaintPanes(window, pane == App.TopPane ? (PaintTop | EraseTop) : (PaintBottom | EraseTop));
  }
  SyncScrollBar(App.ActiveScrollBar);
}

void HandleVerticalScroll(Window* window, const Message* message) {
  TextPane* pane;
  uint32_t flags;
  if (message->Control && message->Control == App.BottomScrollBar) {
    pane = App.BottomPane;
    App.ActiveScrollBar = App.BottomScrollBar;
    flags = PaintTop | PaintBottom;
  } else {
    pane = App.TopPane;
    App.ActiveScrollBar = App.TopScrollBar;
    flags = PaintTop | EraseTop;
  }
  App.ActivePane = pane;

  int amount = 0;
  if (pane) {
    // The high 16 bits are the thumb position, read as signed: a Word of 0x0007xxxx gives 7.
    const int position = static_cast<int16_t>(message->Word >> 16);
    switch (message->Word & 0xFFFF) {
      case ScrollLineUp: amount = -1; break;
      case ScrollLineDown: amount = 1; break;
      case ScrollPageUp: amount = 1 - pane->PaintedLines; break;
      case ScrollPageDown: amount = pane->PaintedLines - 1; break;
      case ScrollThumbReleased:
      case ScrollThumbDragged: amount = position - pane->FirstVisible; break;
      case ScrollToTop: amount = -pane->FirstVisible; break;
      case ScrollToBottom: amount = 1; break;
      default: break;
    }
  }
  if (amount != 0 && ScrollTextPane(pane, amount, ScrollOnly) != 1) PaintPanes(window, flags);
  DefaultHandling(message);
  if (amount != 0) SyncScrollBar(App.ActiveScrollBar);
}
