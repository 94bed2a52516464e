#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The single instance in the real program, under two Xvfb displays of its own:
# 1. start/exit cycles in a row (200 unless E2E_CYCLES says otherwise) each
#    show a window, whichever way the copy before ended: the close request
#    (the next start comes while it is closing), SIGTERM, SIGKILL (a crash),
#    a close request the copy is slow to act on (stopped while the next start
#    connects), or a hang (SIGSTOP: the next start waits a second at most, and
#    takes the running copy's place once the hung copy is gone);
# 2. without DARVO_INSTANCE the running copy is the one of the same user,
#    display and settings file: a second start on the same display with the
#    same file (spelled otherwise, or with the screen number) hands over and
#    ends with 0, saying so with --verbose; a start on the second display or
#    with another settings file opens its own window.
# usage: instance_e2e.sh DARVO DARVO_REG OUTPUT_DIR
set -euo pipefail
. "$(dirname "$0")/e2e_lib.sh"

darvo=$1
reg=$2
out=$3
mkdir -p "$out"
e2e_workspace
work=$E2E_WORK
# The copies' requests are noted in the second part only.
unset DARVO_INSTANCE_LOG
cycles=${E2E_CYCLES:-200}
darvo_key='Software\Orvanta\Darvo'

# poll SECONDS COMMAND...: runs the command every 0.05 s until it succeeds.
poll() {
  local deadline=$((SECONDS + $1 + 1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Two X servers of our own.
e2e_xvfb 1 || exit 1
display1=$E2E_DISPLAY
e2e_xvfb 2 || exit 1
display2=$E2E_DISPLAY
export DISPLAY=$display1

"$reg" set "$darvo_key" FontName text 'DejaVu Sans'
"$reg" set "$darvo_key" FontSize number 16

# window_of PID: the visible main window of that process on $DISPLAY.
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Darvo$' 2>/dev/null | head -1; }
has_window() { [ -n "$(window_of "$1")" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
window_or_end() { has_window "$1" || ended "$1"; }

# Should the X server still turn a connection away (a busy machine), the
# start is tried again, up to three times, and counted apart. It never
# reached the single instance.
turned_away=0
turned_away() { ! has_window "$pid" && ended "$pid" && grep -q 'could not connect to display' "$work/$1.log"; }

# start NAME [ARG...]: starts the reader in the background with its output in
# NAME.log and waits up to 20 s for its window; sets pid, true when the
# window shows.
start() {
  local name=$1 try
  shift
  for try in 1 2 3; do
    "$darvo" "$@" >"$work/$name.log" 2>&1 &
    pid=$!
    poll 20 window_or_end "$pid"
    turned_away "$name" || break
    wait "$pid" 2>/dev/null || true
    turned_away=$((turned_away + 1))
  done
  has_window "$pid"
}
# exit_status PID: waits (up to 20 s) for the process; its exit status in status.
exit_status() {
  poll 20 ended "$1" || kill -KILL "$1" 2>/dev/null || true
  status=0
  wait "$1" 2>/dev/null || status=$?
}

# ask REQUEST: the answer of the copy named $DARVO_INSTANCE, "none" when
# nothing listens, "closed" when the connection ended unanswered. The helper
# prints its third argument, when given, once the request is sent.
ask_py='
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(5)
try:
    s.connect("\0" + sys.argv[1])
except OSError:
    print("none"); sys.exit(0)
try:
    s.sendall(sys.argv[2].encode() + b"\n")
    if len(sys.argv) > 3:
        print(sys.argv[3], flush=True)
    data = b""
    while not data.endswith(b"\n"):
        chunk = s.recv(100)
        if not chunk:
            break
        data += chunk
    print(data.decode().strip() or "closed")
except (OSError, socket.timeout):
    print("closed")
'
ask() { python3 -c "$ask_py" "$DARVO_INSTANCE" "$1"; }
answers() { [ "$(ask foreground)" = main ] || [ "$(ask foreground)" = none ]; }
# The close request, to the copy that answers now (one that is closing says so,
# and the copy that started meanwhile may take the name a moment later).
close_request() { [ "$(ask "message 1023 0 0")" = ok ]; }

# start_beside_stopped NAME PID: starts the reader (--verbose) while process
# PID is stopped, lets PID go on once the start is connecting to it, and
# waits for the start's window; sets pid, true when the window shows.
connecting() { grep -q 'looking for a running copy' "$work/$1.log" 2>/dev/null || ended "$pid"; }
start_beside_stopped() {
  local name=$1 stopped=$2 try
  for try in 1 2 3; do
    "$darvo" --verbose >"$work/$name.log" 2>&1 &
    pid=$!
    poll 20 connecting "$name"
    turned_away "$name" || break
    wait "$pid" 2>/dev/null || true
    turned_away=$((turned_away + 1))
  done
  sleep 0.1
  kill -CONT "$stopped"
  poll 20 window_or_end "$pid"
  has_window "$pid"
}

# 1. Start/exit cycles. Every copy must show its window; each copy is ended
# without waiting for it to be gone before the next one starts.
methods=(request term request kill term request term kill request term)
declare -A expected_status
without_window=0
hung_starts=0
slow_starts=0
for ((i = 1; i <= cycles; i++)); do
  if start cycle; then current=$pid; else
    current=$pid
    without_window=$((without_window + 1))
    fail "cycle $i: no window (process $current $(ended "$current" && echo ended || echo runs)): $(cat "$work/cycle.log")"
    kill -KILL "$current" 2>/dev/null || true
    expected_status[$current]=any
    continue
  fi
  if ((i % 20 == 0)); then
    # A copy that hangs: the next start opens its own window after a second
    # at most, and answers for the display once the hung copy is gone.
    kill -STOP "$current"
    if start hang --verbose; then
      hung_starts=$((hung_starts + 1))
      grep -q 'did not answer within a second' "$work/hang.log" \
        || fail "cycle $i: --verbose did not tell of the copy that did not answer: $(cat "$work/hang.log")"
    else
      fail "cycle $i: a hung copy kept the next start from opening its window"
    fi
    kill -KILL "$current"
    expected_status[$current]=137
    poll 10 answers || fail "cycle $i: the new copy did not take the hung copy's place"
    poll 10 close_request || fail "cycle $i: the copy in the hung copy's place took no close request"
    expected_status[$pid]=0
    continue
  fi
  if ((i % 20 == 10)); then
    # A copy slow to close: stopped, it gets the close request and then the
    # next start's requests, which it answers once it goes on: it is closing,
    # it ends, and the next start opens its own window.
    kill -STOP "$current"
    : >"$work/slow-close.answer"
    python3 -c "$ask_py" "$DARVO_INSTANCE" "message 1023 0 0" sent >"$work/slow-close.answer" &
    closer=$!
    poll 10 grep -q '^sent$' "$work/slow-close.answer" || fail "cycle $i: the close request was not sent"
    if start_beside_stopped slow "$current"; then
      slow_starts=$((slow_starts + 1))
    else
      fail "cycle $i: a copy slow to close kept the next start from opening its window: $(cat "$work/slow.log")"
    fi
    [ "$i" != 10 ] || echo "the start beside the copy slow to close said: $(tail -1 "$work/slow.log")"
    wait "$closer" || true
    [ "$(tail -1 "$work/slow-close.answer")" = ok ] \
      || fail "cycle $i: the close request to the stopped copy got: $(cat "$work/slow-close.answer")"
    expected_status[$current]=0
    poll 10 close_request || fail "cycle $i: the copy after the slow one took no close request"
    expected_status[$pid]=0
    continue
  fi
  case ${methods[$((i % ${#methods[@]}))]} in
    request)
      poll 10 close_request || fail "cycle $i: the close request got: $(ask "message 1023 0 0")"
      expected_status[$current]=0
      ;;
    term)
      kill -TERM "$current"
      expected_status[$current]=0
      ;;
    kill)
      kill -KILL "$current"
      expected_status[$current]=137
      ;;
  esac
done
[ "$without_window" = 0 ] && pass "$cycles start/exit cycles in a row each showed a window" \
  || fail "$without_window of $cycles starts showed no window"
[ "$hung_starts" = $((cycles / 20)) ] && pass "$hung_starts starts beside a hung copy opened their windows" \
  || fail "only $hung_starts of $((cycles / 20)) starts beside a hung copy opened their windows"
[ "$slow_starts" = $(((cycles + 10) / 20)) ] && pass "$slow_starts starts beside a copy slow to close opened their windows" \
  || fail "only $slow_starts of $(((cycles + 10) / 20)) starts beside a copy slow to close opened their windows"
wrong=0
for p in "${!expected_status[@]}"; do
  exit_status "$p"
  want=${expected_status[$p]}
  if [ "$want" != any ] && [ "$status" != "$want" ]; then
    wrong=$((wrong + 1))
    echo "process $p ended with $status, not $want"
  fi
done
[ "$wrong" = 0 ] && pass "every copy ended as it was told (0 when closed, 137 when killed)" \
  || fail "$wrong copies ended otherwise"
nobody_answers() { [ "$(ask foreground)" = none ]; }
poll 5 nobody_answers && pass "no copy answers after the last one closed" \
  || fail "a copy still answers: $(ask foreground)"

# 2. Displays and settings files. The name of the running copy is made from
# the user, the display and the settings file (the files are in this test's
# own folder, the displays its own).
unset DARVO_INSTANCE
mkdir "$work/profile"
ln -s "$work/profile" "$work/profile-link"
other_registry=$work/other.db
"$reg" set "$darvo_key" FontName text 'DejaVu Sans'
export DARVO_INSTANCE_LOG=$work/instance.log
: >"$DARVO_INSTANCE_LOG"

start first && pass "the first copy shows its window" || fail "the first copy showed no window"
first=$pid

# run_now NAME COMMAND...: runs a start in the foreground with its output in
# NAME.log (again when the X server turned it away); its status in rc.
run_now() {
  local name=$1 try
  shift
  for try in 1 2 3; do
    rc=0
    "$@" >"$work/$name.log" 2>&1 || rc=$?
    [ "$rc" != 0 ] && grep -q 'could not connect to display' "$work/$name.log" || break
    turned_away=$((turned_away + 1))
  done
}

# hands_over NAME WHAT [ENV...]: a start with that environment ends with 0
# without a window of its own and says on stderr that it handed over.
hands_over() {
  local name=$1 what=$2
  shift 2
  run_now "$name" env "$@" "$darvo" --verbose
  if [ "$rc" = 0 ] && grep -q '^darvo: handed over to a running copy' "$work/$name.log"; then
    pass "$what: handed over and ended with 0"
  else
    fail "$what: ended with $rc: $(cat "$work/$name.log")"
  fi
}
hands_over same "the same display and settings file"
hands_over dots "the settings file spelled with a dot-dot" DARVO_REGISTRY="$work/profile/../$(basename "$DARVO_REGISTRY")"
hands_over screen "the display with its screen number" DISPLAY="$display1.0"
grep -q ' -> ok$' "$DARVO_INSTANCE_LOG" && pass "the running copy took the second starts' requests" \
  || fail "instance log: $(cat "$DARVO_INSTANCE_LOG")"
run_now quiet "$darvo"
[ "$rc" = 0 ] && ! grep -q 'handed over' "$work/quiet.log" \
  && pass "without --verbose a hand-over says nothing" || fail "without --verbose: $(cat "$work/quiet.log")"

# Another settings file on the same display: a window of its own, and the
# copies of that file find each other through a linked folder too.
DARVO_REGISTRY=$work/profile/registry.db start profile && pass "another settings file opens its own window" \
  || fail "another settings file opened no window: $(cat "$work/profile.log")"
profile=$pid
hands_over linked "the other settings file through a linked folder" \
  DARVO_REGISTRY="$work/profile-link/registry.db"
DARVO_REGISTRY=$other_registry start other && pass "a settings file not made yet opens its own window" \
  || fail "a third settings file opened no window: $(cat "$work/other.log")"
other=$pid

# The second display: a window of its own there, which a further start on
# that display finds.
DISPLAY=$display2 start second && pass "a start on the second display opens its own window there" \
  || fail "no window on the second display: $(cat "$work/second.log")"
second=$pid
shot_area=480x640+0+0
DISPLAY=$display2 xdotool windowmove "$(DISPLAY=$display2 window_of "$second")" 0 0
DISPLAY=$display2 import -window root -crop "$shot_area" "$out/instance-second-display.png"
# The window is drawn there: the reader's red separator between the panes.
red=$(convert "$out/instance-second-display.png" -fx 'r>0.8&&g<0.3&&b<0.3' -format '%[fx:round(mean*w*h)]' info:)
[ "$red" -gt 100 ] && pass "the second display shows the reader ($red red pixels)" \
  || fail "the second display's shot shows no reader ($red red pixels)"
hands_over second-again "a further start on the second display" DISPLAY="$display2"
has_window "$first" && has_window "$profile" && has_window "$other" \
  && pass "the copies on the first display all still show" || fail "a copy on the first display went away"

for p in "$first" "$profile" "$other" "$second"; do kill -TERM "$p"; done
for p in "$first" "$profile" "$other" "$second"; do
  exit_status "$p"
  [ "$status" = 0 ] || fail "process $p ended with $status after SIGTERM"
done
pass "the four copies ended"

echo "starts the X server turned away and that were tried again: $turned_away"

if [ "$E2E_FAILURES" -ne 0 ]; then
  for log in "$work"/*.log; do echo "--- $(basename "$log")"; cat "$log"; done
  exit 1
fi
echo "all single-instance checks passed; screenshot in $out"
