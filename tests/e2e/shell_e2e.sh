#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of the real program under its own Xvfb with real input
# events: keys, taps and menus change the page and the settings, the window at
# 480x640 and 240x320, the bar at the bottom, the session's end, and a second
# start in its three cases. Click points come from the window's screenshot
# (the bar, its buttons and the pane separator); every screenshot is checked.
# usage: shell_e2e.sh DARVO DARVO_REG OUTPUT_DIR
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_init "$@"

"$E2E_REG" set 'Software\Orvanta\Darvo' FontName text 'DejaVu Sans'
set_setting FontSize 16

# Clicks the bar's Nth button (1: "Go", 2: "Marginel") and waits for its menu:
# MENU_SHOT (NAME) differs from the window before the click.
open_menu() {
  local n=$1 name=$2
  shot_settles .before-menu
  button_centre "$n" || return 1
  click "$BUTTON_X" "$BUTTON_Y"
  shot_differs .before-menu "$name"
}

# 1. Reading with real keys, taps and menus.
darvo_start || { fail "the reader did not start"; e2e_finish; }
check "the bar on top, the separator between the panes, eight bar buttons" \
  test "$BAR_TOP" -eq 0 -a "$SEPARATOR" -gt "$BAR_BOTTOM" -a "$(echo $BUTTONS | wc -w)" -eq 8
separator_start=$SEPARATOR
shot_settles start
key Right
check "Right changes the page" shot_differs start right
shot_settles right
key Left
check "Left goes back to the first page" shot_same start left
key Right
check "Right again shows the same page" shot_same right right-again
key Next
check "Page Down changes the page" shot_changes right-again pagedown
# A tap in the lower half of the top pane pages it forward.
click $((WIDTH / 2)) $((TOP_PANE_TOP + 3 * (TOP_PANE_BOTTOM - TOP_PANE_TOP) / 4))
check "a tap pages the top pane" shot_changes pagedown tap
mouse_away

check "the Go menu opens" open_menu 1 menu-go
menu=$(diffbox .before-menu menu-go)
read -r menu_left _ menu_right menu_bottom <<<"$menu"
check "the Go menu drops below the bar" test "$menu" != none -a "${menu_bottom:-0}" -gt $((BAR_BOTTOM + 100))
key v                               # Re&verse: the panes are mirrored
check "Reverse redraws the panes" shot_changes menu-go reversed
check "Reverse changes the top pane" differs_in .before-menu reversed 0 "$TOP_PANE_TOP" $((WIDTH - 1)) "$TOP_PANE_BOTTOM"
check "the Go menu opens again" open_menu 1 menu-go-reversed
# Inside the menu only the Reverse check differs: a mark at the menu's left edge.
mark=$(diffbox menu-go menu-go-reversed "$menu_left" $((BAR_BOTTOM + 1)) "$menu_right" "$menu_bottom")
read -r mark_left mark_top mark_right mark_bottom <<<"$mark"
check "the Go menu shows the Reverse check (changed: $mark)" \
  test "$mark" != none -a $((mark_right - mark_left)) -lt 30 -a $((mark_bottom - mark_top)) -lt 30 \
  -a "${mark_left:-0}" -lt $((menu_left + 40))
key Escape
check "Escape closes the menu" shot_same reversed menu-closed
check "the Marginel menu opens" open_menu 2 menu-marginel
key 4                               # 1/&4 Screen
check "1/4 Screen redraws the window" shot_changes menu-marginel quarter
locate quarter
check "1/4 Screen moves the separator down ($separator_start -> $SEPARATOR)" \
  test "$SEPARATOR" -gt $((separator_start + HEIGHT / 8))
check "the Go menu opens for Exit" open_menu 1 .menu-exit
key x                               # E&xit
check "Exit ends the program with 0" darvo_wait
check "Lesson 3 saved" test "$(setting Lesson)" = 3
check "top position saved" test "$(setting LastPosition)" != 0
check "bottom section saved" test "$(setting BottomSection)" = 14
check "Reverse saved" test $(($(setting Flags) & 0x800)) != 0

# 2. Both sizes; the window manager's close path (SIGTERM) saves too.
set_setting Lesson 1
set_setting LastPosition 0
set_setting BottomSection 12
set_setting Flags 3507748928
darvo_start || { fail "the reader did not start"; e2e_finish; }
shot_settles screen-480x640
locate screen-480x640
check "480x640: the bar on top, the separator between the panes" \
  test "$WIDTH" -eq 480 -a "$HEIGHT" -eq 640 -a "$BAR_TOP" -eq 0 -a "$SEPARATOR" -gt "$BAR_BOTTOM"
xdotool windowsize "$WINDOW" 240 320
check "the window takes 240x320" poll "240x320" window_sized 240 320
poll "the small window drawn" drawn
shot_settles screen-240x320
locate screen-240x320
last_button=${BUTTONS##* }
check "240x320: the whole bar fits ($BUTTONS)" \
  test "$WIDTH" -eq 240 -a "$(echo $BUTTONS | wc -w)" -eq 8 -a "${last_button#*:}" -lt 240 -a "$SEPARATOR" -gt "$BAR_BOTTOM"
key Next
check "Page Down pages the small window" shot_changes screen-240x320 pagedown-small
click $((WIDTH / 2)) $((BOTTOM_PANE_TOP + 3 * (BOTTOM_PANE_BOTTOM - BOTTOM_PANE_TOP) / 4))
check "a tap in the commentary's lower half pages it" shot_changes pagedown-small tap-commentary
check "SIGTERM ends the program with 0" darvo_stop
check "SIGTERM saves like Exit" test "$(setting LastPosition)" != 0
check "the commentary's position saved" test "$(setting BottomSectionLastPosition)" != 0

# 3. The global option puts the bar at the bottom; Exit from there; SIGINT
# with a menu open ends the program and saves.
"$E2E_REG" delete 'Software\Orvanta\Darvo' WindowPlacement  # the 240x320 window of step 2 is not kept
set_global MenuBarOnBottom 1
darvo_start || { fail "the reader did not start"; e2e_finish; }
shot_settles menubar-bottom
locate menubar-bottom
check "the bar at the bottom, below the separator" test "$BAR_TOP" -gt "$SEPARATOR" -a "$BAR_BOTTOM" -eq $((HEIGHT - 1))
check "the bottom bar's Go menu opens" open_menu 1 menubar-bottom-go
read -r _ menu_top _ _ <<<"$(diffbox .before-menu menubar-bottom-go)"
check "the bottom bar's Go menu opens above the bar" test "${menu_top:-$HEIGHT}" -lt $((BAR_TOP - 100))
key x
check "Exit from the bottom bar ends with 0" darvo_wait
set_global MenuBarOnBottom 0
set_setting LastPosition 0
set_setting Lesson 3  # longer than a page
darvo_start || { fail "the reader did not start"; e2e_finish; }
shot_settles .lesson3
key Next
check "Page Down before the session's end" shot_changes .lesson3 .lesson3-paged
check "the Go menu is open when the session ends" open_menu 1 .menu-at-end
kill -INT "$DARVO_PID"
check "an open menu does not keep SIGINT from ending the program" poll "the end after SIGINT" darvo_ended
check "SIGINT ends with 0" darvo_wait
check "SIGINT saves like Exit" test "$(setting LastPosition)" != 0
# A session's end may follow SIGTERM with SIGHUP; closing a terminal sends
# SIGHUP alone.
set_setting LastPosition 0
darvo_start || { fail "the reader did not start"; e2e_finish; }
shot_settles .lesson3-again
key Next
check "Page Down before the hang-up" shot_changes .lesson3-again .lesson3-paged-again
kill -TERM "$DARVO_PID"
kill -HUP "$DARVO_PID"
check "SIGTERM then SIGHUP ends with 0" darvo_wait
check "SIGTERM then SIGHUP saves like Exit" test "$(setting LastPosition)" != 0

# 4. Second start, three cases.
instance_log_has() { grep -q "$1" "$DARVO_INSTANCE_LOG"; }
focused() { [ -n "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
second_copy() { "$E2E_DARVO" >>"$E2E_WORK/darvo.log" 2>&1; }

# Each case first waits until the running copy itself sees the window it
# should in front (X focus changes reach it a little later), then clears the
# instance log and starts the second copy.
darvo_start || { fail "the reader did not start"; e2e_finish; }
check "the running copy sees its main window in front" poll "foreground main" foreground_is main
: >"$DARVO_INSTANCE_LOG"
check "second copy ends with 0" second_copy
check "main window in front: the running copy is sent the Index command (119)" \
  poll "the instance log" eval 'instance_log_has "^foreground -> main$" && instance_log_has "^message 12 119 0 -> ok$"'
# Command 119 opened the running copy's index: Escape closes it again.
index_window=""
index_open() {
  index_window=$(xdotool search --all --onlyvisible --pid "$DARVO_PID" --name '^Choose Section$' 2>/dev/null | head -1)
  [ -n "$index_window" ]
}
check "command 119 opens the index" poll "the index" index_open
check "the index has the focus" poll "the focus on the index" focused "$index_window"
key Escape
check "Escape closes the index" poll "the index closed" eval '! index_open'

xmessage -geometry +600+100 other program 2>/dev/null &
other_pid=$!
other_window=""
find_other() { other_window=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -1); [ -n "$other_window" ]; }
check "another program's window shows" poll "the other program's window" find_other
xdotool windowfocus "$other_window"
check "another program takes the focus" poll "the focus on the other program" focused "$other_window"
check "the running copy sees none of its windows in front" poll "foreground none" foreground_is none
: >"$DARVO_INSTANCE_LOG"
check "second copy ends with 0" second_copy
check "another program in front: the running copy comes forward" \
  poll "the instance log" eval 'instance_log_has "^foreground -> none$" && instance_log_has "^raise -> ok$"'
check "another program in front: no command sent" eval '! instance_log_has "^message"'
check "the other program lost the focus" poll "the focus away from the other program" eval '! focused "$other_window"'
kill "$other_pid" 2>/dev/null

xdotool windowfocus "$WINDOW"
poll "the focus on the reader" focused "$WINDOW"
poll "the reader drawn" drawn
check "the Go menu opens" open_menu 1 .menu-bookmark
key b                               # &Bookmark: added
check "the menu closes" shot_changes .menu-bookmark .bookmarked
check "the Go menu opens again" open_menu 1 .menu-bookmark-again
key b                               # again: "Remove Bookmark?" opens
question=""
find_question() { question=$(xdotool search --all --onlyvisible --pid "$DARVO_PID" --name '^Bookmark$' 2>/dev/null | head -1); [ -n "$question" ]; }
check "the Remove Bookmark question opens" poll "the question" find_question
shot_settles bookmark-question
check "the question shows over the window" eval '! same .bookmarked bookmark-question'
check "the running copy sees its dialog in front" poll "foreground dialog" foreground_is dialog
: >"$DARVO_INSTANCE_LOG"
check "second copy ends with 0" second_copy
check "own dialog in front: its foreground is seen" poll "the instance log" instance_log_has '^foreground -> dialog$'
check "own dialog in front: nothing happens" eval '! instance_log_has "^message\|^raise"'
# The session ends while the question is open: the program ends, and the
# question cut short changes nothing (the bookmark stays).
check "SIGTERM during the question ends with 0" darvo_stop
check "SIGTERM during a question keeps the bookmark" test "$(setting Bookmarks)" = 03000000

# 5. A stored font size far past any sane one starts the reader at the default size.
set_setting FontSize 100000
check "FontSize 100000 starts the reader with its window drawn" darvo_start
shot_settles font-size-100000
locate font-size-100000
check "FontSize 100000: the bar and the separator show" test "$BAR_TOP" -ge 0 -a "$SEPARATOR" -gt "$BAR_BOTTOM"
check "SIGTERM ends it with 0" darvo_stop
set_setting FontSize 16

# 6. The display goes away under the reader (the X server ends first at a
# log-out): the platform ends the process, and the reading state is saved
# all the same. Last, since nothing can be shown afterwards.
set_setting Lesson 41
darvo_start || { fail "the reader did not start"; e2e_finish; }
shot_settles .lesson41
key Right
check "Right turns to the next article" shot_changes .lesson41 .lesson43
kill "$E2E_XVFB_PID_main"
status=0
darvo_wait || status=$?
check "the display lost: the platform's own ending (1)" test "$status" = 1
check "the display lost: the article reached is saved" test "$(setting Lesson)" = 43
check "the display lost: no sanitizer report" eval '! darvo_output | grep -qE "runtime error|Sanitizer"'

e2e_finish
