// SPDX-License-Identifier: MIT
// The command ids of the menus, the toolbar, the keys and a second start: one
// list that the menu resources, the toolbar, RunCommand and the tests share.
#pragma once

#include <cstdint>

enum CommandId : uint16_t {
  CommandIndexKey = 107,         // no menu item or button: as CommandIndex
  CommandNextArticle = 109,
  CommandPreviousArticle = 110,
  CommandSearch = 116,
  CommandSearchAgain = 117,
  CommandIndex = 119,            // also what a second start sends
  CommandReverse = 122,
  CommandBookmark = 123,
  CommandCheckForUpdates = 129,
  // The commentary's share of the height (SectionCommandBase + code).
  CommandSectionNone = 401,
  CommandSectionHalf = 412,
  CommandSectionThird = 413,
  CommandSectionQuarter = 414,
  CommandSectionTwoThirds = 423,
  CommandSectionThreeQuarters = 434,
  CommandGoMenu = 40001,         // the bar's drop-down buttons
  CommandMarginelMenu = 40003,
  CommandAbout = 40004,
  CommandExit = 40005,
  CommandFont = 40006,
  CommandCopy = 40007,
  CommandAppend = 40009,
  // Keys only: the font size one step up or down the font chooser's list.
  CommandZoomIn = 40011,
  CommandZoomOut = 40012,
};

// A bottom-section command is this base plus its bottom-section code.
constexpr uint16_t SectionCommandBase = 400;
