// SPDX-License-Identifier: MIT
#include "shell/main_window.h"

#include "platform/handheld.h"
#include "platform/menus.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/accessible_text.h"
#include "shell/commands.h"
#include "shell/desktop_input.h"
#include "shell/pane_layout.h"
#include "shell/window_placement.h"
#include "textpane/text_pane.h"

namespace {

// The toolbar: images of bitmap 114 in order, and the commands they send.
const BarButton ToolbarButtons[] = {
    {0, CommandPreviousArticle}, {1, CommandIndex}, {2, CommandNextArticle},
    {3, CommandFont}, {4, CommandSearch}, {5, CommandSearchAgain},
};

// The bar's tooltip list: an unused first entry, then one per toolbar button.
const char16_t* const ToolbarTips[] = {
    u"", u"Previous Article", u"Choose Article", u"Next Article", u"Choose Font", u"Search", u"Search Again",
};

// Flags of the full-screen call made on every activation.
constexpr unsigned FullScreenActivation = ShellHideTaskBar | ShellHideInputButton | ShellHideStartIcon;

// Deactivation does nothing; each activation hides the task bar, input button and start icon in
// full screen, else only the input button.
void HandleActivate(const Message* message) {
  if (message->Word == ActivateOff) return;
  ShellFullScreen(message->Target, App.FullScreen ? FullScreenActivation : ShellHideInputButton);
}

// Tears the window down: notes where it was, then the panes' surface, the
// bar, then the settings (which also free the panes and end the message loop).
void HandleDestroy(Window* window) {
  // The placement is recorded first, while the window still has its size and place.
  RecordWindowPlacement(window);
  if (App.TopPane) ReleaseWindowSurface(window, App.TopPane->Surface);
  DestroyWindow(App.MenuBarWindow);
  App.MenuBarWindow = nullptr;
  SaveSettings();
}

// A window-position notification closes the program only with a flag from
// 0x10000 upward together with the no-activate bit.
bool IsCloseByPosition(uint32_t flags) {
  // E.g. 0x10000 with PositionNoActivate closes; PositionNoActivate alone, or 0x10000 alone, does
  // not.
  return (flags & 0xFFFF0000u) != 0 && (flags & PositionNoActivate) != 0;
}

}  // namespace

Menu* MainMenu() {
  // With the bar at the bottom each menu hangs from its own bar button; with the top command bar,
  // MainMenu and BottomSectionMenu both return the same CommandBarMenu.
  return App.MenuBarOnBottom ? BarButtonMenu(App.MenuBarWindow, CommandGoMenu) : CommandBarMenu(App.MenuBarWindow);
}

Menu* BottomSectionMenu() {
  return App.MenuBarOnBottom ? BarButtonMenu(App.MenuBarWindow, CommandMarginelMenu)
                             : CommandBarMenu(App.MenuBarWindow);
}

void BuildMenuBar() {
  int major = 0, minor = 0;
  GetPlatformVersion(&major, &minor);
  // Platform 4.21 or any later version puts the menu bar at the bottom, e.g. 5.0 does but 4.20
  // does not.
  if ((major == 4 && minor >= 21) || major > 4) App.MenuBarOnBottom = 1;

  if (App.MenuBarOnBottom) {
    if (Window* bar = CreateMenuBar(App.MainWindow, App.instance, 102)) App.MenuBarWindow = bar;
    const Rect place = GetWindowRect(App.MenuBarWindow);
    App.MenuBarHeight = place.Bottom - place.Top;
  } else {
    App.MenuBarWindow = CreateCommandBar(App.MainWindow, App.instance, 1);
    App.MenuBarHeight = BarHeight(App.MenuBarWindow);
    InsertBarMenu(App.MenuBarWindow, App.instance, 102, 0);
  }
  // 7 tips: the unused first entry plus one for each of the 6 buttons, which use the 6 images of
  // bitmap 114.
  SetBarTooltips(App.MenuBarWindow, ToolbarTips, 7);
  AddBarBitmap(App.MenuBarWindow, App.instance, 114, 6);
  AddBarButtons(App.MenuBarWindow, ToolbarButtons, 6);
  // With the task bar hidden the program must be closable from its own bar.
  if (App.FullScreen && !App.MenuBarOnBottom) AddBarCloseButton(App.MenuBarWindow);
  ShowBar(App.MenuBarWindow);
}

int SetMenuCheck(Menu* menu, uint16_t item, int mode, int wanted) {
  // Toggle reads the item's current check and inverts it; set uses only whether wanted is nonzero.
  const int state = mode == MenuCheckToggle ? !IsMenuItemChecked(menu, item) : wanted != 0;
  SetMenuItemChecked(menu, item, state);
  return state;
}

void RefreshBookmarkCheck() {
  SetMenuCheck(MainMenu(), CommandBookmark, MenuCheckSet, IsBookmarked());
}

void UpdateReverseItem(int mode) {
  if (mode == ReverseShow) {
    SetMenuCheck(MainMenu(), CommandReverse, MenuCheckSet, (App.Flags & FlagReverse) != 0);
    return;
  }
  // FlagReverse follows the new check state returned by the toggle, so the menu and the flag stay
  // equal.
  if (SetMenuCheck(MainMenu(), CommandReverse, MenuCheckToggle, 0)) {
    App.Flags |= FlagReverse;
  } else {
    App.Flags &= ~static_cast<uint32_t>(FlagReverse);
  }
}

intptr_t MainWindowHandler(const Message* message) {
  Window* window = message->Target;
  switch (message->Kind) {
    case MsgCreate:
      // The window is stored first because BuildMenuBar creates the bar on App.MainWindow.
      App.MainWindow = window;
      BuildMenuBar();
      // The panes come after the bar: CreatePanes takes MenuBarHeight off the client area and sets
      // the radio of BottomSectionMenu.
      CreatePanes(window);
      UpdateReverseItem(ReverseShow);
      RefreshBookmarkCheck();
      // The text source and scroll bar names need the panes and bars, so they are registered last.
      ExposeMainWindow(window);
      return 0;  // creation succeeds also without panes
    case MsgDestroy:
      HandleDestroy(window);
      return 0;
    case MsgSize:
      // Long packs the client width in its low 16 bits and the height in the high ones;
      // ResizePanes unpacks them.
      ResizePanes(window, static_cast<uint32_t>(message->Long));
      return 0;
    case MsgActivate:
      // While IgnoreActivate is set, activation gets only the default handling, with no
      // full-screen call.
      if (App.IgnoreActivate) return DefaultHandling(message);
      HandleActivate(message);
      return 0;
    case MsgPaint:
      // A null surface makes PaintWindow begin and end the repaint itself.
      PaintWindow(nullptr, window, PaintAll);
      return 0;
    case MsgSettingChange:
      ShellSettingChange(window, message);
      return 0;
    case MsgPositionChanged:
      if (IsCloseByPosition(message->Word)) DestroyWindow(window);
      return 0;
    case MsgHelp:
      RunCommand(window, CommandAbout);
      return 0;
    case MsgKeyDown:
      HandleKeyDown(window, message->Word);
      return 0;
    case MsgCommand:
      // Commands that RunCommand does not know go to the default handling.
      if (RunCommand(window, static_cast<uint16_t>(message->Word & 0xFFFF)) != 0) return DefaultHandling(message);
      return 0;
    case MsgVerticalScroll:
      HandleVerticalScroll(window, message);
      return 0;
    case MsgStylusDown: {
      const uint32_t at = static_cast<uint32_t>(message->Long);
      // The tap point is unpacked as unsigned halves, x low and y high; the wheel point below is
      // read as signed 16-bit halves, so it can be negative.
      HandleTap(window, static_cast<int>(at & 0xFFFF), static_cast<int>(at >> 16));
      return 0;
    }
    case MsgWheel: {
      const uint32_t at = static_cast<uint32_t>(message->Long);
      HandleWheel(window, static_cast<int32_t>(message->Word), static_cast<int16_t>(at & 0xFFFF),
                  static_cast<int16_t>(at >> 16));
      return 0;
    }
    case MsgCloseRequest:
      DestroyWindow(window);
      return 0;
    default:
      return DefaultHandling(message);
  }
}
