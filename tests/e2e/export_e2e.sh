#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of Copy and Append to ClipBoard in the real program under its
# own Xvfb: the Go menu is used with real input, and the clipboard is read back
# with xclip, as any other program reads it. What must be there is made by
# darvo-pack export from the same content bundle.
# usage: export_e2e.sh DARVO DARVO_REG DARVO_PACK BUNDLE
set -euo pipefail

# The shared set-up: own Xvfb, registry, instance and runtime folder.
. "$(dirname "$0")/e2e_lib.sh"
e2e_init "$1" "$2"
darvo=$E2E_DARVO reg=$E2E_REG work=$E2E_WORK
pack=$3
bundle=$4
export DARVO_STARTUP_TRACE=1

# Polls a condition for up to 10 s.
poll() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

painted() { grep -q '^first-paint-ns' "$work/darvo.log"; }
start_darvo() {
  : >"$work/darvo.log"
  "$darvo" >>"$work/darvo.log" 2>&1 &
  darvo_pid=$!
  poll painted || { fail "the window was not painted"; return 1; }
  window=$(xdotool search --onlyvisible --name '^Darvo$' | head -1)
  xdotool windowmove --sync "$window" 0 0
}

# The drop-down menu is a window of its own.
windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
menu_open() { [ "$(windows)" -gt "$shown" ]; }
menu_closed() { [ "$(windows)" -le "$shown" ]; }
# Opens the Go menu and presses the keys given.
go_menu() {
  shown=$(windows)
  xdotool mousemove 20 12 click 1
  poll menu_open || { fail "the Go menu did not open"; return 1; }
  xdotool key "$@"
  poll menu_closed || fail "the Go menu did not close"
}

# The clipboard's data of type $1 ("" = what a plain paste takes) equals file $2.
clip_is() {
  if [ -n "$1" ]; then
    xclip -selection clipboard -o -t "$1" >"$work/clip" 2>/dev/null || return 1
  else
    xclip -selection clipboard -o >"$work/clip" 2>/dev/null || return 1
  fi
  cmp -s "$work/clip" "$2"
}
targets() { xclip -selection clipboard -o -t TARGETS 2>/dev/null || true; }

exit_darvo() {
  go_menu x
  wait "$darvo_pid" || fail "darvo ended with $?"
}

"$reg" set 'Software\Orvanta\Darvo' FontName text 'DejaVu Sans'
set_setting FontSize 16
set_setting Lesson 1

for lesson in 1 2; do
  "$pack" export "$bundle" $lesson text 97 >"$work/text97-$lesson"
  "$pack" export "$bundle" $lesson text 1488 >"$work/text1488-$lesson"
  "$pack" export "$bundle" $lesson rtf 1488 >"$work/rtf-$lesson"
done
[ -s "$work/rtf-1" ] && [ -s "$work/text97-1" ] || fail "darvo-pack export wrote nothing"

# 1. Base 97: the export text alone, as plain text; Append adds it again, with nothing between.
set_setting FontAsciiBase 97
start_darvo
go_menu c
poll clip_is "" "$work/text97-1" && pass "Copy with base 97 puts the export text" \
  || fail "Copy with base 97: $(head -c 200 "$work/clip")"
targets | grep -q rtf && fail "RTF on the clipboard with base 97"
cat "$work/text97-1" "$work/text97-1" >"$work/expected"
go_menu a a Return  # "&About" comes first with the same mnemonic
poll clip_is "" "$work/expected" && pass "Append with base 97 joins the texts directly" \
  || fail "Append with base 97: $(wc -c <"$work/clip") bytes"
exit_darvo

# 2. Base 1488: RTF (header, body, trailer) and the same text beside it.
set_setting FontAsciiBase 1488
start_darvo
go_menu c
poll clip_is text/rtf "$work/rtf-1" && pass "Copy with base 1488 puts the RTF" \
  || fail "Copy with base 1488: $(head -c 300 "$work/clip")"
head -c 180 "$work/clip" | grep -q '^{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset177\\cpg1255 David;}}' \
  && tail -c 3 "$work/clip" | cmp -s - <(printf '}\r\n') && pass "the RTF has the header and the trailer" \
  || fail "the RTF's header or trailer"
for type in application/rtf text/richtext; do
  clip_is $type "$work/rtf-1" && pass "the RTF also as $type" || fail "no RTF as $type"
done
clip_is text/plain "$work/text1488-1" && pass "the text beside the RTF as text/plain" \
  || fail "text/plain beside the RTF: $(head -c 200 "$work/clip")"

# A tap on the commentary makes it the active pane; Append joins its RTF with the separator.
xdotool mousemove 240 600 click 1
{
  head -c -3 "$work/rtf-1"
  printf '%s\r\n' '\qc\cf2\fs72\b*  *  *  *  *\b0\par\par\qr\fs20\cf0'
  tail -c +181 "$work/rtf-2"
} >"$work/expected"
go_menu a a Return  # "&About" comes first with the same mnemonic
poll clip_is text/rtf "$work/expected" && pass "Append joins the commentary's RTF with the separator" \
  || fail "Append with base 1488: $(tail -c +$(( $(wc -c <"$work/rtf-1") - 20 )) "$work/clip" | head -c 200)"
cat "$work/text1488-1" "$work/text1488-2" >"$work/expected"
clip_is text/plain "$work/expected" && pass "the text beside it is joined too" || fail "text/plain after Append"
exit_darvo

# 3. The clipboard outlives nothing of ours: another program's text is appended to.
printf 'from another program\n' >"$work/other"
xclip -selection clipboard -i "$work/other"
poll clip_is "" "$work/other" || fail "xclip did not take the clipboard"
set_setting FontAsciiBase 224
start_darvo
"$pack" export "$bundle" 1 text 224 >"$work/text224-1"
cat "$work/other" "$work/text224-1" >"$work/expected"
go_menu a a Return  # "&About" comes first with the same mnemonic
poll clip_is "" "$work/expected" && pass "Append after another program's text" \
  || fail "Append to another program's text: $(head -c 200 "$work/clip")"
exit_darvo

e2e_finish
