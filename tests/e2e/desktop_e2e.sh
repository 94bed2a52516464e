#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of what a desktop adds, on the real program under its own
# Xvfb with real input: the menu's key hints and the zoom keys, the mouse
# wheel over each pane, the window's place kept between runs, and a screen of
# device pixel ratio 2 (QT_SCALE_FACTOR=2): the panes' text and the index
# drawn at the screen's resolution, with the same line breaks as at 1x.
# Screenshots stay in OUTPUT_DIR.
# usage: desktop_e2e.sh DARVO DARVO_REG OUTPUT_DIR
set -euo pipefail

# The shared set-up: own Xvfb, registry, instance and runtime folder; the
# screen large enough for the 480 x 640 window at twice the pixels.
. "$(dirname "$0")/e2e_lib.sh"
E2E_SCREEN=1280x1400x24
e2e_init "$@"
darvo=$E2E_DARVO reg=$E2E_REG out=$E2E_OUT work=$E2E_WORK
unset QT_SCALE_FACTOR

key='Software\Orvanta\Darvo'

# Starts the program and waits until its window shows the article (the window
# is not all white any more).
start_darvo() {
  "$darvo" >>"$work/darvo.log" 2>&1 &
  darvo_pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Darvo$' | head -1)
  for _ in $(seq 50); do
    import -window "$window" "$work/probe.png" 2>/dev/null || true
    [ "$(convert "$work/probe.png" -format '%[fx:minima.intensity<0.5]' info: 2>/dev/null)" = 1 ] && return 0
    sleep 0.1
  done
}

# The screen's image of the window area (size WxH, default 480x640).
shot() { import -window root -crop "${2:-480x640}+0+0" "$out/$1.png"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)" = 0 ]; }
# Takes shot $2 until it differs from shot $1 (up to 5 s).
changed() {
  for _ in $(seq 25); do
    shot "$2" "${3:-}"
    same "$1" "$2" || return 0
    sleep 0.2
  done
  return 1
}
# Takes shot $2 until it equals shot $1 (up to 5 s).
back_to() {
  for _ in $(seq 25); do
    shot "$2" "${3:-}"
    same "$1" "$2" && return 0
    sleep 0.2
  done
  return 1
}
# Keys go to the window under the pointer (there is no window manager).
key_in() { xdotool mousemove --window "$window" 60 60; xdotool key "$@"; }
# Waits up to 5 s for the program to end; its exit code in $ended.
wait_end() {
  for _ in $(seq 50); do kill -0 "$darvo_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$darvo_pid" 2>/dev/null; then
    kill -TERM "$darvo_pid"
    ended=running
    wait "$darvo_pid" || true
    return 1
  fi
  ended=0
  wait "$darvo_pid" || ended=$?
  [ "$ended" = 0 ]
}
# The window's place as xdotool reports it: "X Y W H".
place() {
  xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

"$reg" set "$key" FontName text 'DejaVu Sans'
"$reg" set "$key" FontSize number 16
"$reg" set "$key" Lesson number 3  # longer than a page
"$reg" set "$key" BottomSection number 14  # a quarter: the commentary is longer than its pane

# 1. Keys and the wheel.
start_darvo
xdotool windowmove --sync "$window" 0 0
shot keys-start
xdotool mousemove 200 200 click 5   # one notch down over the article
changed keys-start wheel-article && pass "a wheel notch scrolls the article" || fail "the wheel did not scroll the article"
xdotool mousemove 200 580 click 5 click 5   # two notches over the commentary
changed wheel-article wheel-commentary && pass "the wheel scrolls the commentary" \
  || fail "the wheel did not scroll the commentary"
xdotool key ctrl+plus
changed wheel-commentary zoom-in && pass "Ctrl+Plus zooms in" || fail "Ctrl+Plus changed nothing"
xdotool key ctrl+minus
back_to wheel-commentary zoom-back && pass "Ctrl+Minus zooms back" || fail "Ctrl+Minus did not go back"
xdotool key ctrl+f                  # the font chooser, as from the menu
if xdotool search --sync --onlyvisible --name '^Choose Font$' >/dev/null; then
  shot ctrl-f
  pass "Ctrl+F opens the font chooser"
  xdotool key Escape
else
  fail "Ctrl+F opened nothing"
fi
for _ in $(seq 25); do xdotool search --onlyvisible --name '^Choose Font$' >/dev/null || break; sleep 0.2; done
key_in ctrl+d                       # the Choose Section dialog, as from the menu
if xdotool search --sync --onlyvisible --name '^Choose Section$' >/dev/null; then
  shot ctrl-d
  pass "Ctrl+D opens the index"
  xdotool key Escape
else
  fail "Ctrl+D opened nothing"
fi
for _ in $(seq 25); do xdotool search --onlyvisible --name '^Choose Section$' >/dev/null || break; sleep 0.2; done
xdotool key ctrl+equal              # Ctrl+= zooms as Ctrl+Plus does: kept at exit
changed zoom-back zoom-equal && pass "Ctrl+= zooms in" || fail "Ctrl+= changed nothing"
xdotool windowsize --sync "$window" 400 500
xdotool windowmove --sync "$window" 100 50
key_in ctrl+q
wait_end && pass "Ctrl+Q ends the program with 0" || fail "Ctrl+Q: $ended"
[ "$(setting LastPosition)" = 3 ] && pass "three lines a notch, saved" || fail "LastPosition $(setting LastPosition)"
[ "$(setting BottomSectionLastPosition)" = 6 ] && pass "the commentary's position saved" \
  || fail "BottomSectionLastPosition $(setting BottomSectionLastPosition)"
[ "$(setting FontSize)" = 18 ] && pass "the zoomed size saved" || fail "FontSize $(setting FontSize)"

# 2. The window comes back where it was left, and onto a screen that shrank.
start_darvo
read -r x y w h <<<"$(place)"
[ "$x $y $w $h" = "100 50 400 500" ] && pass "the window's place is kept" || fail "the window came back at $x $y $w $h"
key_in ctrl+q
wait_end || fail "Ctrl+Q: $ended"
"$reg" set "$key" WindowPlacement binary 401f0000401f0000e001000080020000  # 8000,8000: off this screen
start_darvo
read -r x y w h <<<"$(place)"
if [ "$((x + w))" -le 1280 ] && [ "$((y + h))" -le 1400 ] && [ "$w $h" = "480 640" ]; then
  pass "a place off the screen is moved onto it"
else
  fail "the window came up at $x $y $w $h"
fi
key_in ctrl+q
wait_end || fail "Ctrl+Q: $ended"

# 3. The same page at 1x and at a device pixel ratio of 2.
"$reg" delete "$key" WindowPlacement
"$reg" set "$key" BottomSection number 12
"$reg" set "$key" FontSize number 16
"$reg" set "$key" LastPosition number 0
start_darvo
xdotool windowmove --sync "$window" 0 0
shot scale-1x
key_in ctrl+q
wait_end || fail "Ctrl+Q: $ended"
export QT_SCALE_FACTOR=2
start_darvo
xdotool windowmove --sync "$window" 0 0
shot scale-2x 960x1280
key_in ctrl+d                       # the index draws into an image of its own
if index=$(xdotool search --sync --onlyvisible --name '^Choose Section$' | head -1); then
  xdotool windowmove --sync "$index" 0 0
  sleep 0.2
  shot index-2x 960x1280
  xdotool key Escape
else
  fail "Ctrl+D at 2x opened nothing"
fi
for _ in $(seq 25); do xdotool search --onlyvisible --name '^Choose Section$' >/dev/null || break; sleep 0.2; done
key_in ctrl+q
wait_end || fail "Ctrl+Q at 2x: $ended"
unset QT_SCALE_FACTOR

# The article pane at 2x: glyph edges at the screen's resolution (few aligned
# 2 x 2 blocks of one soft shade, which is what a 1x image blown up makes of
# every edge pixel), and its text lines where the 1x lines are (the same line
# breaks put every line's left end at the same place).
convert "$out/scale-1x.png" -depth 8 "$work/one.ppm"
convert "$out/scale-2x.png" -depth 8 "$work/two.ppm"
convert "$out/index-2x.png" -depth 8 "$work/index.ppm" 2>/dev/null || : >"$work/index.ppm"
if python3 - "$work/one.ppm" "$work/two.ppm" "$work/index.ppm" <<'EOF'; then
import sys

def read_ppm(path):
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, lambda x, y: pixels[3 * (y * width + x):3 * (y * width + x) + 3]

w1, h1, one = read_ppm(sys.argv[1])
w2, h2, two = read_ppm(sys.argv[2])
assert (w2, h2) == (2 * w1, 2 * h1), ((w1, h1), (w2, h2))

def grey(p):
    return (p[0] * 11 + p[1] * 16 + p[2] * 5) // 32

# The separator: the first row below the bar that is red across the window.
def separator(get, scale):
    for y in range(40 * scale, 600 * scale):
        if all(get(x, y) == b'\xff\x00\x00' for x in range(0, 400 * scale, 37)):
            return y
    raise SystemExit('no separator found')

s1, s2 = separator(one, 1), separator(two, 2)
print('separator at', s1, 'and', s2, '/ 2')
if abs(s2 / 2 - s1) > 1:
    raise SystemExit('the panes are split differently')
top, right = 30, 455  # below the bar, left of the scroll bars

def blocks(get, y0, y1, x1):
    ink = uniform = 0
    for y in range(y0 & ~1, y1 - 1, 2):
        for x in range(0, x1 - 1, 2):
            p = [get(x, y), get(x + 1, y), get(x, y + 1), get(x + 1, y + 1)]
            if all(q == b'\xff\xff\xff' for q in p):
                continue
            ink += 1
            if p[1] == p[0] and p[2] == p[0] and p[3] == p[0] and 40 < grey(p[0]) < 215:
                uniform += 1
    return ink, uniform

ink, uniform = blocks(two, 2 * top, s2, 2 * right)
print('2x: %d of %d inked blocks are one soft shade' % (uniform, ink))
blown = lambda x, y: one(x // 2, y // 2)
ink1, uniform1 = blocks(blown, 2 * top, s2, 2 * right)
print('1x blown up: %d of %d' % (uniform1, ink1))
if ink < 1000 or uniform * 20 >= ink:
    raise SystemExit('the 2x text is not drawn at the screen resolution')
if uniform1 * 5 <= ink1:
    raise SystemExit('the check cannot tell a blown-up image apart')
wi, hi, index = read_ppm(sys.argv[3])
ink, uniform = blocks(index, 0, 800, 900)
print('the index at 2x: %d of %d inked blocks are one soft shade' % (uniform, ink))
if ink < 300 or uniform * 20 >= ink:
    raise SystemExit('the index at 2x is not drawn at the screen resolution')

# Text lines: bands of rows with dark ink; each band's rows and where its ink
# begins on the left. (Glyphs drawn at 2x may sit a pixel or two apart from
# their 1x places further along a line, so the right ends are not compared.)
def bands(dark_row, dark_span):
    found, start = [], None
    for y in range(top, s1):
        if dark_row(y):
            start = y if start is None else start
        elif start is not None:
            found.append((start, y - 1) + dark_span(start, y - 1))
            start = None
    return found

def dark1(x, y):
    return grey(one(x, y)) < 110

def dark2(x, y):
    return any(grey(two(2 * x + i, 2 * y + j)) < 110 for i in (0, 1) for j in (0, 1))

def lines(dark):
    def row(y):
        return any(dark(x, y) for x in range(0, right))
    def span(y0, y1):
        xs = [x for x in range(0, right) if any(dark(x, y) for y in range(y0, y1 + 1))]
        return (xs[0],)
    return bands(row, span)

l1, l2 = lines(dark1), lines(dark2)
print('lines at 1x:', len(l1), 'at 2x:', len(l2))
if len(l1) != len(l2) or len(l1) < 8:
    raise SystemExit('the line counts differ: %s / %s' % (l1, l2))
for a, b in zip(l1, l2):
    if any(abs(p - q) > 3 for p, q in zip(a, b)):
        raise SystemExit('a line differs: %s at 1x, %s at 2x' % (a, b))
EOF
  pass "at 2x the text and the index are sharp, the text broken into the same lines"
else
  fail "the 2x screenshot"
fi

e2e_finish
