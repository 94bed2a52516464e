// SPDX-License-Identifier: MIT
#include "index/choose_section.h"

#include "core/app_state.h"
#include "dialogs/prepare_dialog.h"
#include "documents/lesson_store.h"
#include "index/bookmarks_group.h"
#include "index/index_tree.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/handheld.h"
#include "platform/memory.h"
#include "platform/scroll_bar.h"
#include "textpane/letter_drawing.h"

// The dialog's only state, read and written by ChooseSection, the message handler and every helper
// here; ChooseSection fills it before the dialog runs and clears it after.
ChooseSectionState ChooseSectionDialog;

void ResetChooseSection() {
  // Value-initialising zeroes every field, so Dialog and View are nullptr and SyncIndexScrollBar
  // does nothing until the next dialog starts.
  ChooseSectionDialog = {};
}

namespace {

constexpr uint16_t ChooseSectionTemplate = 118;
constexpr uint16_t InitialLines = 100;
constexpr uint16_t CommandOk = 1;
constexpr uint16_t CommandCancel = 2;
// Sized to the full screen, input panel down, no menu bar.
constexpr unsigned ChooseSectionShellFlags = DialogSize | DialogFullScreen | DialogInputDown | DialogNoMenuBar;

ChooseSectionState& State() {
  return ChooseSectionDialog;
}

// The view leaves room at the right for the dialog's own vertical scroll bar, so its lines are
// never drawn under the bar.
Rect ReducedClientRect(Window* dialog) {
  Rect rect = GetClientRect(dialog);
  rect.Right -= PlatformMetric(MetricScrollBarWidth);
  return rect;
}

void InitChooseSection(Window* dialog) {
  ChooseSectionState& s = State();
  s.Dialog = dialog;
  s.Surface = GetWindowSurface(dialog);
  s.ClientRect = ReducedClientRect(dialog);
  // GiveIndexDocument below takes this buffer, or frees it if the view refuses it, so it needs no
  // freeing here.
  uint8_t* document = PrependBookmarks(LoadLesson(IndexLesson, nullptr));
  s.View = CreateIndexView(s.Surface, &s.ClientRect, s.FontSpec, InitialLines);
  GiveIndexDocument(s.View, document);
  // Result still holds the caller's currentLesson here; a lesson of 0 leaves every group as laid
  // out.
  ExpandToLesson(s.View, s.Result);
  SyncIndexScrollBar();
  // Last: the shell's sizing sends a size change, which finds the view laid out.
  PrepareDialog(dialog, ChooseSectionShellFlags);
}

void Resize(Window* dialog, int32_t width, int32_t height) {
  ChooseSectionState& s = State();
  // ResizeIndexView lays the lines out again with fresh LineFlags, so the open groups are saved
  // before it and restored after.
  uint16_t* expansion = SaveExpansion(s.View);
  s.ClientRect = ReducedClientRect(dialog);
  ResizeIndexView(s.View, width, height);
  RestoreExpansion(s.View, expansion);
  MemFree(expansion);
  // When every visible line fits, the view is scrolled back to the top so that no line stays
  // hidden above it.
  if (s.View && s.View->MaxFirstVisible == 0) s.View->FirstVisible = 0;
  PaintIndexView(s.View, 1);
  SyncIndexScrollBar();
}

void Tap(Window* dialog, int32_t x, int32_t y) {
  ChooseSectionState& s = State();
  const int32_t hit = HitTestIndex(s.View, x, y);
  // A positive hit is a lesson number; a negative one is a toggled group or NoLine; 0 means
  // nothing was hit.
  if (hit > 0) {
    s.Result = static_cast<uint16_t>(hit);
    EndDialog(dialog, CommandOk);
  } else if (hit < 0) {
    // A group opened or closed (or a tap below the lines): the range may have changed.
    SyncIndexScrollBar();
  }
}

}  // namespace

uint16_t ChooseSection(Window* owner, uint16_t currentLesson, const FontSpec* fontSpec) {
  ChooseSectionState& s = State();
  // The state is cleared before the fields are set, so nothing is left over from an earlier run.
  ResetChooseSection();
  s.FontSpec = fontSpec;
  s.Result = currentLesson;
  RunDialog(ChooseSectionTemplate, owner, ChooseSectionHandler, 0);
  // Result must be read before the second reset zeroes it.
  const uint16_t result = s.Result;
  ResetChooseSection();
  return result;
}

int32_t IndexScrollDelta(const IndexView* view, uint32_t word) {
  if (!view) return 0;
  // The low word is the scroll code. For the thumb codes the high word is the target position: a
  // thumb at 5 with FirstVisible 2 gives a delta of 3.
  switch (word & 0xFFFF) {
    case ScrollLineUp: return -1;
    case ScrollLineDown: return 1;
    case ScrollPageUp: return -view->PaintedLines;
    case ScrollPageDown: return view->PaintedLines;
    case ScrollThumbReleased:
    case ScrollThumbDragged: return static_cast<int16_t>(word >> 16) - view->FirstVisible;
    case ScrollToTop: return -view->FirstVisible;
    case ScrollToBottom: return 1;  // one line, as line down
    default: return 0;
  }
}

void SyncIndexScrollBar() {
  const ChooseSectionState& s = State();
  if (!s.Dialog) return;
  const IndexView* view = s.View;
  // The range runs from 0 to MaxFirstVisible, and the position is FirstVisible; without a view
  // both are 0.
  SetWindowScrollBar(s.Dialog, 0, view ? view->MaxFirstVisible : 0, view ? view->FirstVisible : 0);
}

intptr_t ChooseSectionHandler(const Message* message) {
  Window* dialog = message->Target;
  ChooseSectionState& s = State();
  switch (message->Kind) {
    case MsgInitDialog:
      InitChooseSection(dialog);
      return 1;
    case MsgSize: {
      const uint32_t size = static_cast<uint32_t>(message->Long);
      // The size arrives packed, with the width in the low 16 bits and the height in the high 16
      // bits.
      Resize(dialog, static_cast<int32_t>(size & 0xFFFF), static_cast<int32_t>(size >> 16));
      return 0;
    }
    case MsgPaint:
      PaintIndexView(s.View, 1);
      return DefaultHandling(message);
    case MsgEraseBackground: {
      auto* surface = reinterpret_cast<Surface*>(message->Long);
      const Rect& r = s.ClientRect;
      // Only the reduced client rect is whitened, and the scroll bar's strip is left to the
      // platform.
      if (surface) FillWhite(surface, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      RequestRepaint(dialog, &s.ClientRect, RepaintOnly);
      return 1;
    }
    case MsgKeyDown: {
      int32_t delta = 0;
      // Page keys move one line, the same as the arrow keys.
      if (message->Word == KeyUp || message->Word == KeyPageUp) delta = -1;
      if (message->Word == KeyDown || message->Word == KeyPageDown) delta = 1;
      if (delta == 0) return 0;
      ScrollIndexView(s.View, delta);
      SyncIndexScrollBar();
      return 0;
    }
    case MsgVerticalScroll: {
      const int32_t delta = IndexScrollDelta(s.View, message->Word);
      // Scrolling happens before default handling, and the bar is re-synced only when a delta was
      // applied.
      if (delta != 0) ScrollIndexView(s.View, delta);
      DefaultHandling(message);
      if (delta != 0) SyncIndexScrollBar();
      return 0;
    }
    case MsgStylusDown: {
      const uint32_t at = static_cast<uint32_t>(message->Long);
      Tap(dialog, static_cast<int32_t>(at & 0xFFFF), static_cast<int32_t>(at >> 16));
      return 0;
    }
    case MsgCommand:
      switch (message->Word & 0xFFFF) {
        case CommandOk:
          EndDialog(dialog, CommandOk);
          return 0;
        case CommandCancel:
          // Cancel returns 0, while OK keeps Result as it is, either the current lesson or the
          // last one set.
          s.Result = 0;
          EndDialog(dialog, CommandCancel);
          return 0;
        default:
          return 0;
      }
    case MsgActivate:
      // Full screen only: the task bar stays hidden while the dialog is in front.
      if (message->Word == ActivateOn && App.TaskBar) ShowWindow(App.TaskBar, ShowHidden);
      return 0;
    case MsgDestroy:
      // Every pointer is nulled after its release, so a late SyncIndexScrollBar finds no dialog
      // and a later paint finds no view.
      ReleaseWindowSurface(dialog, s.Surface);
      s.Surface = nullptr;
      DestroyIndexView(s.View, 1);
      s.View = nullptr;
      s.Dialog = nullptr;
      return 0;
    default:
      return 0;
  }
}
