# SPDX-License-Identifier: MIT
# Shared set-up for the end-to-end tests of the real program; source it:
#
#   . "$(dirname "$0")/e2e_lib.sh"
#   e2e_init DARVO DARVO_REG [OUTPUT_DIR] # own Xvfb, registry, instance, runtime folder
#   darvo_start                           # WINDOW: its window, moved to 0,0 and painted
#   shot NAME                             # OUTPUT_DIR/NAME.png: the window's area of the screen
#   ...
#   e2e_finish                            # the verdict; exits 1 after any failure
#
# Everything a test needs lives in its own temporary folder (E2E_WORK): the
# registry (DARVO_REGISTRY), the runtime folder, the program's output
# (E2E_WORK/darvo.log) and the instance log (DARVO_INSTANCE_LOG). The X server
# is the test's own Xvfb on a display number it picks itself (-displayfd);
# DARVO_INSTANCE keeps the test's copies apart from any other running copy.
# Nothing waits a fixed time: every wait polls for the state it needs, up to
# E2E_TIMEOUT seconds (default 10). The library's own functions call poll,
# shot and same by their e2e_ names, so a script may define its own.
# E2E_SCREEN, set before e2e_init, sizes the screen (default 1024x768x24). A
# script that runs several X servers, or starts the reader its own way, takes
# e2e_workspace and e2e_xvfb NAME (one per server) instead of e2e_init.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_FAILURES=0

# e2e_init DARVO DARVO_REG [OUTPUT_DIR]: without OUTPUT_DIR the screenshots
# stay in E2E_WORK and go with it.
e2e_init() {
  E2E_DARVO=$1
  E2E_REG=$2
  e2e_workspace
  E2E_OUT=${3:-$E2E_WORK/shots}
  mkdir -p "$E2E_OUT"
  rm -f "$E2E_OUT"/*.png
  e2e_xvfb main || exit 1
  export DISPLAY=$E2E_DISPLAY
}

# e2e_workspace: the test's own folder (E2E_WORK), removed at its end with
# whatever it still runs, and in it the registry, the instance log and the
# runtime folder; its own instance name.
e2e_workspace() {
  E2E_WORK=$(mktemp -d)
  trap e2e_cleanup EXIT
  export DARVO_REGISTRY=$E2E_WORK/registry.sqlite3
  export DARVO_INSTANCE=darvo-e2e-$$-$RANDOM
  export DARVO_INSTANCE_LOG=$E2E_WORK/instance.log
  export XDG_RUNTIME_DIR=$E2E_WORK/runtime
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$E2E_LIB_DIR/../lsan.supp:print_suppressions=0}
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  : >"$DARVO_INSTANCE_LOG"
}

# e2e_xvfb NAME: an X server of the test's own, on a free display number it
# picks itself and reports on fd 4; E2E_DISPLAY is its display once it
# answers, E2E_XVFB_PID_NAME its process. E2E_SCREEN sizes its screen.
e2e_xvfb() {
  local file=$E2E_WORK/display-$1
  exec 4>"$file"
  # -noreset: the server does not start over when its last client leaves
  # (between two starts of the reader), turning away a start meanwhile.
  Xvfb -displayfd 4 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset >"$E2E_WORK/xvfb-$1.log" 2>&1 &
  printf -v "E2E_XVFB_PID_$1" %s "$!"
  exec 4>&-
  e2e_poll "the X server $1 reports its display" test -s "$file" || return 1
  E2E_DISPLAY=:$(head -1 "$file")
  DISPLAY=$E2E_DISPLAY e2e_poll "the X server $1 answers" xdpyinfo >/dev/null
}

# Ends what the test still runs (its background jobs not yet waited for: a
# process waited for is gone, and its number may be another's by now), a
# stopped one included, and removes its folder. Whatever has not ended
# within 5 seconds is killed.
e2e_cleanup() {
  local pid deadline=$((SECONDS + 5))
  for pid in $(jobs -p); do
    kill -TERM "$pid" 2>/dev/null || true
    kill -CONT "$pid" 2>/dev/null || true
  done
  while [ -n "$(jobs -rp)" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
  for pid in $(jobs -p); do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$E2E_WORK"
}

pass() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}
# check DESCRIPTION COMMAND...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

e2e_finish() {
  if [ "$E2E_FAILURES" -ne 0 ]; then
    echo "--- darvo output"
    cat "$E2E_WORK/darvo.log" 2>/dev/null
    echo "$E2E_FAILURES end-to-end check(s) failed; screenshots in $E2E_OUT"
    exit 1
  fi
  echo "all end-to-end checks passed; screenshots in $E2E_OUT"
}

poll() { e2e_poll "$@"; }
# poll DESCRIPTION COMMAND...: runs the command every 0.05 s until it succeeds,
# for up to E2E_TIMEOUT seconds; on time-out says what it waited for and fails.
e2e_poll() {
  local what=$1 deadline=$((SECONDS + E2E_TIMEOUT + 1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out waiting: $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The registry value of the reader (or missing).
setting() { "$E2E_REG" get 'Software\Orvanta\Darvo' "$1" 2>/dev/null || echo missing; }
set_setting() { "$E2E_REG" set 'Software\Orvanta\Darvo' "$1" number "$2"; }
set_global() { "$E2E_REG" set 'software\Orvanta' "$1" number "$2"; }

# The program.

# darvo_start: starts the reader, waits for its window (WINDOW), moves it to
# the screen's corner, waits until it is drawn (the bar and the separator show)
# and locates its parts (see locate).
darvo_start() {
  darvo_launch "$@"
  # A start the X server turned away (it happens on a busy shared machine)
  # is tried once more; any other start that ends without a window fails.
  if ! e2e_poll "the reader's window" window_or_end || ! find_window; then
    darvo_ended && darvo_output | grep -q 'could not connect to display' ||
      return 1
    wait "$DARVO_PID" 2>/dev/null
    echo "the X server turned the reader away; starting it once more"
    darvo_launch "$@"
    e2e_poll "the reader's window" find_window || return 1
  fi
  xdotool windowmove "$WINDOW" 0 0
  mouse_away
  e2e_poll "the window at 0,0" window_at 0 0 || return 1
  e2e_poll "the window drawn" drawn || return 1
}

darvo_launch() {
  touch "$E2E_WORK/darvo.log"
  E2E_LOG_MARK=$(wc -c <"$E2E_WORK/darvo.log")
  "$E2E_DARVO" "$@" >>"$E2E_WORK/darvo.log" 2>&1 &
  DARVO_PID=$!
  WINDOW=""
}
window_or_end() { find_window || darvo_ended; }
# darvo_output: what the reader wrote since its last start.
darvo_output() { tail -c +$((E2E_LOG_MARK + 1)) "$E2E_WORK/darvo.log"; }

find_window() {
  WINDOW=$(xdotool search --all --onlyvisible --pid "$DARVO_PID" --name '^Darvo$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ]
}

# window_geometry: WIN_X WIN_Y WIN_W WIN_H of WINDOW.
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW_ID
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" 2>/dev/null | sed 's/^WINDOW=/WINDOW_ID=/')"
  WIN_X=${X:-0} WIN_Y=${Y:-0} WIN_W=${WIDTH:-0} WIN_H=${HEIGHT:-0}
}
window_at() { window_geometry && [ "$WIN_X" = "$1" ] && [ "$WIN_Y" = "$2" ]; }
window_sized() { window_geometry && [ "$WIN_W" = "$1" ] && [ "$WIN_H" = "$2" ]; }

# drawn: the window's screenshot shows a bar and the pane separator; sets
# what locate sets, from the shot "drawn".
drawn() {
  e2e_shot .drawn && locate .drawn && [ "$BAR_TOP" -ge 0 ] && [ "$SEPARATOR" -ge 0 ]
}

# darvo_ended: the reader's process has ended.
darvo_ended() { ! kill -0 "$DARVO_PID" 2>/dev/null; }

# darvo_wait: waits for the reader to end; its exit status.
darvo_wait() {
  e2e_poll "the reader ends" darvo_ended || { kill -KILL "$DARVO_PID" 2>/dev/null; }
  wait "$DARVO_PID"
}

# darvo_stop: SIGTERM, as a session end sends; the exit status.
darvo_stop() {
  kill -TERM "$DARVO_PID" 2>/dev/null
  darvo_wait
}

# instance_answer REQUEST: the running copy's answer to one request of the
# kind a second copy sends ("foreground": main, dialog or none). Requests
# are written to DARVO_INSTANCE_LOG like any other.
instance_answer() {
  python3 - "$DARVO_INSTANCE" "$1" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(5)
try:
    s.connect("\0" + sys.argv[1])
    s.sendall(sys.argv[2].encode() + b"\n")
    answer = b""
    while not answer.endswith(b"\n"):
        chunk = s.recv(100)
        if not chunk:
            break
        answer += chunk
    print(answer.decode().strip())
except OSError:
    print("unreachable")
PY
}
# foreground_is ANSWER: the running copy says ANSWER to "foreground".
foreground_is() { [ "$(instance_answer foreground)" = "$1" ]; }

# Input. Points are in the window's own pixels; keys go to the focused window.
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; }
key() { xdotool key "$@"; }
# The pointer out of the window, so that no button shows its hover frame.
mouse_away() { xdotool mousemove 1000 750; }

# Screenshots.

shot() { e2e_shot "$@"; }
# shot NAME [WxH+X+Y]: the screen's image of the window's area (menus and
# dialogs over it included: they are windows of their own) as NAME.png in
# OUTPUT_DIR; a NAME that starts with a dot is a working shot, kept in E2E_WORK.
e2e_shot() {
  local area=${2:-}
  if [ -z "$area" ]; then
    window_geometry
    area=${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}
  fi
  import -window root -crop "$area" +repage "$(shot_file "$1")"
}
shot_file() {
  case $1 in
    .*) echo "$E2E_WORK/$1.png" ;;
    *) echo "$E2E_OUT/$1.png" ;;
  esac
}

# same A B: the two shots are identical.
same() { e2e_same "$@"; }
e2e_same() { [ "$(compare -metric AE "$(shot_file "$1")" "$(shot_file "$2")" null: 2>&1)" = 0 ]; }

# shot_differs BEFORE NAME [AREA]: takes NAME until it differs from BEFORE.
shot_differs() {
  local before=$1 name=$2 area=${3:-}
  e2e_poll "$name to differ from $before" eval 'e2e_shot "$name" $area && ! e2e_same "$before" "$name"'
}
# shot_same AS NAME [AREA]: takes NAME until it is identical to AS.
shot_same() {
  local as=$1 name=$2 area=${3:-}
  e2e_poll "$name to look like $as" eval 'e2e_shot "$name" $area && e2e_same "$as" "$name"'
}
# shot_changes BEFORE NAME: takes NAME until it differs from BEFORE and then
# until it stops changing (a menu closed and the window drawn again).
shot_changes() { shot_differs "$1" "$2" && shot_settles "$2"; }
# shot_settles NAME: takes NAME until two shots in a row are identical.
shot_settles() {
  local name=$1
  e2e_shot "$name"
  e2e_poll "$name to settle" eval 'cp "$(shot_file "$name")" "$(shot_file .settle)" && e2e_shot "$name" && e2e_same .settle "$name"'
}

# locate NAME: from shot NAME, WIDTH HEIGHT, BAR_TOP BAR_BOTTOM (the bar's
# rows, -1 when none), SEPARATOR (the red row between the panes, -1 when none)
# and BUTTONS (the bar's buttons as "left:right" columns, in order). The
# panes: TOP_PANE_TOP..TOP_PANE_BOTTOM and BOTTOM_PANE_TOP..BOTTOM_PANE_BOTTOM.
locate() {
  local out
  out=$(python3 "$E2E_LIB_DIR/e2e_image.py" locate "$(shot_file "$1")") || return 1
  eval "$out"
  if [ "$BAR_TOP" -le 0 ]; then  # the bar on top
    TOP_PANE_TOP=$((BAR_BOTTOM + 1)) BOTTOM_PANE_BOTTOM=$((HEIGHT - 1))
  else
    TOP_PANE_TOP=0 BOTTOM_PANE_BOTTOM=$((BAR_TOP - 1))
  fi
  TOP_PANE_BOTTOM=$((SEPARATOR - 1)) BOTTOM_PANE_TOP=$((SEPARATOR + 1))
}

# button_centre N: BUTTON_X BUTTON_Y, the middle of the bar's Nth button (from 1).
button_centre() {
  local span
  span=$(echo "$BUTTONS" | cut -d' ' -f"$1")
  [ -n "$span" ] || return 1
  BUTTON_X=$(((${span%:*} + ${span#*:}) / 2))
  BUTTON_Y=$(((BAR_TOP + BAR_BOTTOM) / 2))
}

# diffbox A B [LEFT TOP RIGHT BOTTOM]: "left top right bottom" of what differs
# between two shots (inside the box), or "none".
diffbox() {
  local a=$1 b=$2
  shift 2
  python3 "$E2E_LIB_DIR/e2e_image.py" diffbox "$(shot_file "$a")" "$(shot_file "$b")" "$@"
}
# differs_in A B LEFT TOP RIGHT BOTTOM: the shots differ inside the box.
differs_in() {
  local a=$1 b=$2
  shift 2
  python3 "$E2E_LIB_DIR/e2e_image.py" differs "$(shot_file "$a")" "$(shot_file "$b")" "$@"
}
