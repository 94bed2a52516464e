// SPDX-License-Identifier: MIT
#include "resources/shell_resources.h"

#include "core/command_ids.h"

#include "resources/icon_101.xpm"
#include "resources/index_201.xbm"
#include "resources/index_202.xbm"
#include "resources/index_203.xbm"
#include "resources/toolbar_114.xpm"

namespace {

// Items with id 0 and no text are separators, and '&' marks a letter the way ControlNoPrefix
// implies. Because Accelerators3 names menu 102, each hint after '\b' becomes a key. For example,
// "&Search\bAlt+F3" shows "Alt+F3" right-aligned, and that key sends CommandSearch.
const MenuItemResource GoItems[] = {
    {CommandAbout, u"&About"},
    {CommandCheckForUpdates, u"Check For &Updates"},
    {0, nullptr},
    {CommandFont, u"F&ont\bCtrl+F"},
    {CommandReverse, u"Re&verse"},
    {0, nullptr},
    {CommandIndex, u"&Index\bCtrl+D"},
    {CommandBookmark, u"&Bookmark"},
    {CommandPreviousArticle, u"&Previous Article"},
    {CommandNextArticle, u"&Next Article"},
    {0, nullptr},
    {CommandSearch, u"&Search\bAlt+F3"},
    {CommandSearchAgain, u"Search A&gain\bF3"},
    {0, nullptr},
    {CommandCopy, u"&Copy\bCtrl+C"},
    {CommandAppend, u"&Append to ClipBoard\bCtrl+E"},
    {0, nullptr},
    {CommandExit, u"E&xit\bCtrl+Q"},
};

// None of these items has a key hint, so accelerator table 3 gives them no keys.
const MenuItemResource MarginelItems[] = {
    {CommandSectionQuarter, u"1/&4 Screen"},
    {CommandSectionThird, u"1/&3 Screen"},
    {CommandSectionHalf, u"1/&2 Screen"},
    {CommandSectionTwoThirds, u"2/3 Screen"},
    {CommandSectionThreeQuarters, u"3/4 Screen"},
    {CommandSectionNone, u"&None"},
};

// The counts follow the arrays through sizeof. The order matters: BarButtons102 opens these
// drop-downs by their index, 0 and 1.
const SubmenuResource Submenus102[] = {
    {u"&Go", GoItems, sizeof GoItems / sizeof GoItems[0]},
    {u"&Marginel", MarginelItems, sizeof MarginelItems / sizeof MarginelItems[0]},
};

// The keys of table 3 that no menu item shows: the font size up and down.
const AcceleratorKeyResource ZoomKeys[] = {
    {u"Ctrl++", CommandZoomIn},
    {u"Ctrl+=", CommandZoomIn},
    {u"Ctrl+-", CommandZoomOut},
};

// Each button pairs a string resource (302 or 304) for its label with the index of the submenu it
// opens.
const BarButtonResource BarButtons102[] = {
    {CommandGoMenu, 302, 0},
    {CommandMarginelMenu, 304, 1},
};

}  // namespace

// The counts of 2 are written by hand and must match Submenus102 and BarButtons102. Bar102's 102
// is the id under which Menu102 is listed.
const MenuResource Menu102 = {Submenus102, 2};
const BarResource Bar102 = {102, BarButtons102, 2};
// The keyboard: the key hints of menu 102, and the zoom keys.
const AcceleratorResource Accelerators3 = {102, ZoomKeys, sizeof ZoomKeys / sizeof ZoomKeys[0]};
// The XPM pictures leave Bits null and state their sizes by hand. The XBM icons take theirs from
// the XBM macros.
const BitmapResource Bitmap114 = {96, 16, nullptr, Toolbar114Xpm};
const BitmapResource Icon101 = {32, 32, nullptr, Icon101Xpm};
const BitmapResource Bitmap201 = {Index201_width, Index201_height, Index201_bits, nullptr};
const BitmapResource Bitmap202 = {Index202_width, Index202_height, Index202_bits, nullptr};
const BitmapResource Bitmap203 = {Index203_width, Index203_height, Index203_bits, nullptr};
