#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of the Choose Section dialog in the real program under its
# own Xvfb with real input: Go > Index opens it with the groups closed (bold
# blue headers with plus boxes, right-aligned and indented by level), a click
# on a header opens it, a click on a leaf goes to that lesson, the bookmarks
# group comes first, Escape closes it with nothing changed, and a second start
# while the main window is in front opens it. Every screenshot is checked.
# usage: index_e2e.sh DARVO DARVO_REG OUTPUT_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# The shared set-up: own Xvfb, registry, instance and runtime folder.
. "$here/e2e_lib.sh"
e2e_init "$@"
darvo=$E2E_DARVO reg=$E2E_REG out=$E2E_OUT work=$E2E_WORK

shot() { import -window root -crop 480x640+0+0 "$out/$1.png"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)" = 0 ]; }
# The same pages in both panes (the bar above them may show a hovered button).
same_page() {
  [ "$(compare -metric AE "$out/$1.png[480x600+0+40]" "$out/$2.png[480x600+0+40]" null: 2>&1 || true)" = 0 ]
}
# The tree in a screenshot: one line per row band (see index_bands.py).
bands() { python3 "$here/index_bands.py" "$out/$1.png"; }
blue_pixels() { convert "$out/$1.png" -fx 'b>0.6&&r<0.4&&g<0.4' -format '%[fx:round(mean*w*h)]' info:; }
dialog_window() { xdotool search --onlyvisible --name '^Choose Section$' 2>/dev/null | head -1 || true; }
main_window() { xdotool search --onlyvisible --name '^Darvo$' 2>/dev/null | head -1 || true; }
dialog_open() { [ -n "$(dialog_window)" ]; }
dialog_closed() { [ -z "$(dialog_window)" ]; }
main_open() { [ -n "$(main_window)" ]; }
painted() { shot "$1"; [ "$(blue_pixels "$1")" -gt 100 ]; }
# Polls every 0.1 s, for up to 5 s, until the command succeeds.
until_true() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Takes shot $1 until the tree shows $2 bands.
shot_bands() {
  for _ in $(seq 50); do
    shot "$1"
    [ "$(bands "$1" | wc -l)" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Takes shot $1 until two in a row are the same (the screen has settled).
settled() {
  shot "$1"
  for _ in $(seq 50); do
    sleep 0.1
    shot "$1-again"
    if same "$1" "$1-again"; then
      rm -f "$out/$1-again.png"
      return 0
    fi
    mv "$out/$1-again.png" "$out/$1.png"
  done
  return 1
}
# Takes shot $2 until it shows the same pages as shot $1.
back_to() {
  for _ in $(seq 50); do
    shot "$2"
    same_page "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}
# The middle of band $2 (1-based) of kind $3 in shot $1, $4 pixels left of
# its text's right edge: "x y".
point_in() {
  bands "$1" | awk -v n="$2" -v k="$3" -v d="$4" '$1 == k && ++i == n { print $4 - d, int(($2 + $3) / 2) }'
}

"$reg" set 'Software\Orvanta\Darvo' FontName text 'DejaVu Sans'
"$reg" set 'Software\Orvanta\Darvo' FontSize number 16

# The library's start: the window moved to 0,0 and drawn (a start the X server
# turned away is tried once more).
darvo_start || { fail "the reader did not start"; echo "--- darvo output"; cat "$work/darvo.log"; exit 1; }
darvo_pid=$DARVO_PID window=$WINDOW
until_true painted start || fail "the first lesson was not drawn"
settled start || fail "the first lesson did not settle"

# 1. Go > Index: nine closed groups and the lines of lessons 1 and 3 beneath the first.
xdotool mousemove 20 12 click 1
sleep 0.2
xdotool key i
until_true dialog_open && pass "Go > Index opens \"Choose Section\"" || fail "no Choose Section window"
if shot_bands index-open 11; then
  kinds=$(bands index-open | cut -d' ' -f1 | tr '\n' ' ')
  [ "$kinds" = "header leaf leaf header header header header header header header header " ] \
    && pass "nine headers, lessons 1 and 3 under the first" || fail "bands: $kinds"
  # Right-aligned: every header's text ends at the same x (a pixel of
  # antialiasing aside), its plus box 4 + 9 pixels further right, on the
  # view's edge; the leaves (level 2) lie 13 pixels further in (their first
  # letters differ from the headers', so their ink may end a pixel or two off).
  spread=$(bands index-open | awk '$1 == "header" {if (!n++ || $4 < lo) lo = $4; if ($4 > hi) hi = $4} END {print hi - lo}')
  box=$(bands index-open | awk '$1 == "header" {print $5 - $4; exit}')
  leaf_in=$(bands index-open | awk '$1 == "header" && !h {h = $4} $1 == "leaf" && !l {l = $4} END {print h - l}')
  [ "$spread" -le 1 ] && pass "headers right-aligned" || fail "header right edges differ: $(bands index-open)"
  [ "$box" -ge 12 ] && [ "$box" -le 16 ] && pass "a box right of each header" || fail "box distance $box"
  [ "$leaf_in" -ge 11 ] && [ "$leaf_in" -le 15 ] && pass "leaves 13 pixels further in" || fail "leaf indent $leaf_in"
else
  fail "the tree was not drawn as expected: $(bands index-open | tr '\n' ';')"
fi

# 2. A click on the second header opens its group: its 20 leaves appear, its box changes.
read -r _ top bottom _ ink_right <<<"$(bands index-open | awk '$1 == "header"' | sed -n 2p)"
read -r x y <<<"$(point_in index-open 2 header 3)"
xdotool mousemove "$x" "$y" click 1
if shot_bands group-open 31; then
  pass "a click on a header opens its group"
  box_at="9x9+$((ink_right - 8))+$(((top + bottom) / 2 - 4))"
  convert "$out/index-open.png" -crop "$box_at" +repage "$work/plus.png"
  convert "$out/group-open.png" -crop "$box_at" +repage "$work/minus.png"
  [ "$(compare -metric AE "$work/plus.png" "$work/minus.png" null: 2>&1 || true)" != 0 ] \
    && pass "its plus box became a minus box" || fail "the header's box did not change"
else
  fail "the group did not open: $(bands group-open | tr '\n' ';')"
fi

# 3. A click on the group's third leaf (lesson 45) goes to that lesson.
read -r x y <<<"$(point_in group-open 5 leaf 5)"
xdotool mousemove "$x" "$y" click 1
until_true dialog_closed && pass "a click on a leaf closes the dialog" || fail "the dialog stayed open"
settled lesson-45 || fail "lesson 45 did not settle"
same_page start lesson-45 && fail "the page did not change" || pass "the page changed"

# 4. Bookmark it; the toolbar's Choose Article button opens the dialog with the
#    bookmarks group first (its plain heading, then the bookmark), the
#    bookmarked current lesson revealing nothing else. Escape changes nothing.
xdotool mousemove 20 12 click 1
sleep 0.2
xdotool key b
settled before-escape || fail "the screen did not settle"
xdotool mousemove 125 12 click 1
until_true dialog_open && pass "the toolbar button opens the dialog" || fail "the toolbar button did not open it"
if shot_bands bookmarks 11; then
  kinds=$(bands bookmarks | cut -d' ' -f1 | head -3 | tr '\n' ' ')
  [ "$kinds" = "leaf leaf header " ] && pass "the bookmarks heading and the bookmark come first" || fail "bands: $kinds"
else
  fail "the bookmarks group is not shown as expected: $(bands bookmarks | tr '\n' ';')"
fi
xdotool key Escape
until_true dialog_closed && pass "Escape closes the dialog" || fail "Escape did not close it"
back_to before-escape after-escape && pass "Escape changed nothing" || fail "Escape changed the page"

# 5. A second start while the main window is in front opens the dialog.
xdotool windowfocus --sync "$window" 2>/dev/null || true
"$darvo" >>"$work/darvo.log" 2>&1 && pass "second copy ends with 0" || fail "second copy ended with $?"
until_true dialog_open && pass "a second start opens the dialog" || fail "a second start did not open it"
shot_bands second-start 11 && pass "the second start's dialog shows the tree" || fail "the second start's dialog was not drawn"
xdotool key Escape
until_true dialog_closed || fail "Escape did not close the second start's dialog"

kill -TERM "$darvo_pid" 2>/dev/null || true
wait "$darvo_pid" || fail "darvo ended with $?"
[ "$(setting Lesson)" = 45 ] && pass "lesson 45 saved" || fail "Lesson saved as $(setting Lesson)"
[ "$(setting Bookmarks)" = 2d000000 ] && pass "its bookmark saved" || fail "Bookmarks $(setting Bookmarks)"

e2e_finish
