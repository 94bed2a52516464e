#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of the search in the real program under Xvfb: Enter with a
# stored pattern goes to the hit's lesson, highlights the hit at the top of its
# pane and draws the yellow banner with its rings; Go > Search opens the dialog
# with the letter keyboard, and three keys and OK search.
# usage: search_e2e.sh DARVO DARVO_REG OUTPUT_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
content=$here/../../content/lessons
# The shared set-up: own Xvfb, registry, instance and runtime folder.
. "$here/e2e_lib.sh"
e2e_init "$@"
darvo=$E2E_DARVO reg=$E2E_REG out=$E2E_OUT work=$E2E_WORK

# Pixels of a screenshot: "count IMAGE X Y W H RRGGBB" prints how many pixels
# of the box have that colour; "keyboard IMAGE" prints the top-left corner of
# the letter keyboard (its top grid line: 154 black pixels in a row);
# "separator IMAGE" the row of the red line under the top pane (0).
pixels() {
  python3 - "$@" <<'PY'
import subprocess, sys
command, image = sys.argv[1], sys.argv[2]
data = subprocess.run(["convert", image, "ppm:-"], check=True, capture_output=True).stdout
magic, w, h, top, rest = data.split(maxsplit=4)
w, h = int(w), int(h)
def at(x, y):
    i = 3 * (y * w + x)
    return rest[i:i + 3].hex()
if command == "count":
    x0, y0, bw, bh, colour = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), sys.argv[7].lower()
    print(sum(1 for y in range(y0, min(y0 + bh, h)) for x in range(x0, min(x0 + bw, w)) if at(x, y) == colour))
elif command == "keyboard":
    for y in range(h):
        run = 0
        for x in range(w):
            run = run + 1 if at(x, y) == "000000" else 0
            if run == 154 and (x + 1 == w or at(x + 1, y) != "000000"):
                print(x - 153, y)
                sys.exit(0)
    print("none")
elif command == "separator":
    print(next((y for y in range(40, h) if all(at(x, y) == "ff0000" for x in range(20))), 0))
PY
}

shot() { import -window root -crop 480x640+0+0 "$out/$1.png"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)" = 0 ]; }
# Takes shot $2 until it differs from shot $1, for up to 5 s.
changed() {
  for _ in $(seq 25); do
    shot "$2"
    same "$1" "$2" || return 0
    sleep 0.2
  done
  return 1
}
# The number of visible windows titled Darvo (the main window, and the dialog when open).
windows() { xdotool search --onlyvisible --name '^Darvo$' 2>/dev/null | wc -l; }
wait_windows() {
  for _ in $(seq 25); do [ "$(windows)" = "$1" ] && return 0; sleep 0.2; done
  return 1
}

start_darvo() {
  "$darvo" >>"$work/darvo.log" 2>&1 &
  darvo_pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Darvo$' | head -1)
  xdotool windowmove "$window" 0 0
  # Up once the panes are painted (the screen is no longer plain).
  for _ in $(seq 50); do
    shot start
    [ "$(pixels count "$out/start.png" 0 30 460 120 000000)" -gt 500 ] && break
    sleep 0.2
  done
}
stop_darvo() {
  kill -TERM "$darvo_pid" 2>/dev/null || true
  wait "$darvo_pid" || fail "darvo ended with $?"
}

# A pattern found only in lesson 9: four words of its first paragraph, in
# letter code, stored reversed as the paragraph is (the source reads in order).
pattern=$(python3 - "$content" <<'PY'
import glob, sys
lessons = {int(p[-7:-4]): open(p, encoding="utf-8").read() for p in glob.glob(sys.argv[1] + "/*.txt")}
words = [l.split("|", 1)[1] for l in lessons[9].splitlines() if l.startswith("B1")][0].split()
for i in range(len(words) - 4):
    phrase = " ".join(words[i:i + 4])
    if sum(text.count(phrase) for text in lessons.values()) == 1 and all("\u05d0" <= c <= "\u05ea" or c == " " for c in phrase):
        print(bytes(0x61 + ord(c) - 0x5D0 if c != " " else 0x20 for c in reversed(phrase)).hex() + "00")
        break
PY
)
[ -n "$pattern" ] || { echo "no pattern unique to lesson 9"; exit 1; }

"$reg" set 'Software\Orvanta\Darvo' FontName text 'DejaVu Sans'
"$reg" set 'Software\Orvanta\Darvo' FontSize number 16
"$reg" set 'Software\Orvanta\Darvo' Lesson number 5
"$reg" set 'Software\Orvanta\Darvo' SearchString binary "$pattern"

# 1. Enter: the hit's lesson, highlighted at the top, the banner over the pane's bottom.
start_darvo
sep=$(pixels separator "$out/start.png")
[ "$sep" -gt 100 ] || fail "no separator found in the first screen"
xdotool key Return
if changed start enter; then
  top=$(pixels count "$out/enter.png" 0 20 460 60 ffff00)
  [ "$top" -gt 50 ] && pass "the hit is highlighted at the top of the pane" || fail "no highlight at the top ($top)"
  banner=$(pixels count "$out/enter.png" 0 $((sep - 40)) 460 40 ffff00)
  red=$(pixels count "$out/enter.png" 0 $((sep - 40)) 460 40 ff0000)
  blue=$(pixels count "$out/enter.png" 0 $((sep - 40)) 460 40 0000ff)
  white=$(pixels count "$out/enter.png" 0 $((sep - 40)) 460 40 ffffff)
  [ "$banner" -gt 200 ] && [ "$red" -gt 100 ] && [ "$blue" -gt 100 ] && [ "$white" -gt 50 ] \
    && pass "the yellow banner with red, white and blue rings" \
    || fail "banner: yellow $banner red $red blue $blue white $white"
else
  fail "Enter changed nothing"
fi
stop_darvo
[ "$(setting Lesson)" = 9 ] && pass "Enter went to lesson 9, the hit's" || fail "Lesson $(setting Lesson)"

# 2. Go > Search opens the dialog with the keyboard; three keys and OK search.
"$reg" set 'Software\Orvanta\Darvo' Lesson number 5
start_darvo
xdotool mousemove 20 12 click 1     # the "Go" drop-down
sleep 0.2
xdotool key s                       # &Search
wait_windows 2 && pass "Go > Search opens the dialog" || fail "no dialog"
changed start dialog || true
corner=$(pixels keyboard "$out/dialog.png")
if [ "$corner" = none ]; then
  fail "the dialog shows no keyboard"
else
  pass "the dialog shows the keyboard at $corner"
  read -r kx ky <<<"$corner"
  # Keys are 17 x 25, numbered from the right: alef is key 1 (column 8, row
  # 0), mem key 14 (column 4, row 1), resh key 25 (column 2, row 2). Typed in
  # reading order, the word fills the box from right to left.
  for key in "8 0" "4 1" "2 2"; do
    read -r column row <<<"$key"
    xdotool mousemove $((kx + column * 17 + 8)) $((ky + row * 25 + 12)) click 1
    sleep 0.1
  done
  shot typed
  xdotool key Return                # OK
  wait_windows 1 && pass "OK found the word and closed the dialog" || fail "the dialog stayed open"
  shot found
  top=$(pixels count "$out/found.png" 0 20 460 300 ffff00)
  [ "$top" -gt 50 ] && pass "the word is highlighted" || fail "no highlight after OK ($top)"
fi
stop_darvo
[ "$(setting SearchString)" = 796f6100 ] && pass "the keys stored the word in document order" \
  || fail "SearchString $(setting SearchString)"

# 3. A pattern found nowhere, OK clicked with the mouse: after "Not Found!"
# the next key typed replaces the pattern (the click left the focus in the
# box), and the desktop keyboard types from right to left.
"$reg" set 'Software\Orvanta\Darvo' SearchString binary 7b7b7b7b7b00
start_darvo
xdotool key alt+F3
if wait_windows 2; then
  dialog=$(xdotool search --onlyvisible --name '^Darvo$' | grep -vx "$window" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + WIDTH * 2 / 5)) $((Y + HEIGHT - 17)) click 1  # OK, left of Cancel
  wait_windows 3 && pass "a click on OK: \"Not Found!\"" || fail "no \"Not Found!\" after a click on OK"
  xdotool key Return
  wait_windows 2 || fail "\"Not Found!\" did not close"
  xdotool key hebrew_aleph hebrew_mem hebrew_resh  # in reading order; by keysym, whatever the locale
  xdotool key Return
  wait_windows 1 && pass "the typed word replaced the pattern and was found" || fail "the dialog stayed open"
else
  fail "Alt+F3 opened no dialog"
fi
stop_darvo
[ "$(setting SearchString)" = 796f6100 ] && pass "the desktop keyboard stored the word in document order" \
  || fail "SearchString $(setting SearchString)"

e2e_finish
