#!/usr/bin/env bash
# The real program against hostile input, under its own Xvfb:
# 1. stored values edited far past their range (font sizes, a margin, the
#    bottom section, a huge face name and bookmark list) each start it with
#    its window and end it cleanly, with no sanitizer report;
# 2. its single-instance channel closes, unread, a connection of another user
#    (run as nobody; skipped with a message when this test is not root), takes
#    from its own user only a second start's requests and the close request,
#    and a socket of that name held by another user does not keep it from
#    starting.
# usage: hostile_e2e.sh DARVO DARVO_REG OUTPUT_DIR
set -euo pipefail

darvo=$1
reg=$2
out=$3
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export DARVO_REGISTRY=$work/registry.db
export DARVO_INSTANCE=darvo-hostile-$$
export DARVO_INSTANCE_LOG=$work/instance.log
export XDG_RUNTIME_DIR=$work/runtime
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0}
unset QT_QPA_PLATFORM
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
darvo_key='Software\Orvanta\Darvo'

exec 4>"$work/display"
# -noreset: the server does not start over (turning connections away) each
# time the reader ends and leaves it without clients.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")

# The start of a hang is told from a slow start by a wide margin: a font of
# a huge stored size once kept the window from appearing for minutes or for
# ever. The time each start took is printed.
window_limit=15

# Starts the program; sets darvo_pid, window (empty when none came) and
# elapsed (ms). A start that could not reach the X server (busy with other
# tests on a shared machine) is tried once more.
start_darvo() {
  try_start
  if [ -z "$window" ] && ! kill -0 "$darvo_pid" 2>/dev/null && grep -q 'could not connect to display' "$work/darvo.log"; then
    wait "$darvo_pid" 2>/dev/null || true
    sleep 0.5
    try_start
  fi
}

try_start() {
  : >"$work/darvo.log"
  local started=$(date +%s%N)
  "$darvo" >>"$work/darvo.log" 2>&1 &
  darvo_pid=$!
  pids+=("$darvo_pid")
  window=
  local deadline=$((started + window_limit * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
    window=$(xdotool search --onlyvisible --name '^Darvo$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$darvo_pid" 2>/dev/null || break
    sleep 0.05
  done
  elapsed=$((($(date +%s%N) - started) / 1000000))
}

# Ends the program with SIGTERM; true when it ended with 0 and reported nothing.
stop_darvo() {
  kill -TERM "$darvo_pid" 2>/dev/null || true
  local rc=0
  wait "$darvo_pid" || rc=$?
  [ "$rc" = 0 ] || { echo "darvo ended with $rc"; return 1; }
  clean_log
}

# True when the program's output holds no sanitizer report.
clean_log() {
  if grep -qE 'runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer' "$work/darvo.log"; then
    cat "$work/darvo.log"
    return 1
  fi
}

shot() { import -window root -crop 480x640+0+0 "$out/$1.png"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)" = 0 ]; }

# Starts the program with one stored value, takes a shot, ends it.
try_value() {
  local what=$1 key=$2 name=$3
  shift 3
  "$reg" set "$key" "$name" "$@"
  start_darvo
  if [ -z "$window" ]; then
    kill -KILL "$darvo_pid" 2>/dev/null || true
    local rc=0
    wait "$darvo_pid" 2>/dev/null || rc=$?
    fail "$what: no window after ${elapsed} ms (ended with $rc)"
    cat "$work/darvo.log"
    return
  fi
  shot "hostile-$name-${what//[^A-Za-z0-9]/_}"
  if stop_darvo; then
    pass "$what: window after ${elapsed} ms, ended cleanly"
  else
    fail "$what: did not end cleanly"
  fi
}

"$reg" set "$darvo_key" FontName text 'DejaVu Sans'
"$reg" set "$darvo_key" Lesson number 1

# 1. Stored values far past their range.
try_value "FontSize -1 (text)" "$darvo_key" FontSize text -1
try_value "FontSize 0" "$darvo_key" FontSize number 0
try_value "FontSize 5" "$darvo_key" FontSize number 5
try_value "FontSize 400" "$darvo_key" FontSize number 400
try_value "FontSize 401" "$darvo_key" FontSize number 401
try_value "FontSize 100000" "$darvo_key" FontSize number 100000
try_value "FontSize 2147483647" "$darvo_key" FontSize number 2147483647
try_value "FontSize 4294967295" "$darvo_key" FontSize number 4294967295
try_value "FontSize text 100000" "$darvo_key" FontSize text 100000
try_value "FontSize 1-byte binary" "$darvo_key" FontSize binary 39
try_value "FontSize 8-byte binary" "$darvo_key" FontSize binary ffffffffffffffff
[ "$("$reg" get "$darvo_key" FontSize)" = ffffffffffffffff ] \
  && pass "a size read as the default leaves the stored value alone" \
  || fail "FontSize became $("$reg" get "$darvo_key" FontSize)"
"$reg" set "$darvo_key" FontSize number 16
try_value "SurroundingGutter 2147483647" 'software\Orvanta' SurroundingGutter number 2147483647
try_value "SurroundingGutter 4294967295" 'software\Orvanta' SurroundingGutter number 4294967295
"$reg" delete 'software\Orvanta' SurroundingGutter
try_value "BottomSection 2147483647" "$darvo_key" BottomSection number 2147483647
try_value "LastPosition 65535" "$darvo_key" LastPosition number 65535
try_value "FontAsciiBase 2147483647" "$darvo_key" FontAsciiBase number 2147483647
"$reg" set "$darvo_key" FontAsciiBase number 1488
try_value "a FontName of 60000 units" "$darvo_key" FontName text "$(printf 'F%.0s' $(seq 60000))"
"$reg" set "$darvo_key" FontName text 'DejaVu Sans'
try_value "30000 bookmarks" "$darvo_key" Bookmarks binary "$(printf '0300%.0s' $(seq 30000))0000"

# 2. The single-instance channel. The helper connects to the running copy's
# socket, sends each line and prints each answer, or "closed" when the copy
# closed the connection, or "none" when nothing listens.
probe_py='
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
try:
    s.connect("\0" + sys.argv[1])
except OSError:
    print("none"); sys.exit(0)
s.settimeout(5)
answers = []
try:
    for line in sys.argv[2:]:
        s.sendall(line.encode("latin-1") + (b"" if line.startswith("x" * 100) else b"\n"))
        data = b""
        while not data.endswith(b"\n"):
            chunk = s.recv(100)
            if not chunk:
                raise EOFError
            data += chunk
        answers.append(data.decode().strip())
except (EOFError, ConnectionResetError, BrokenPipeError):
    answers.append("closed")
except socket.timeout:
    answers.append("timeout")
print(" ".join(answers))
'
probe() { python3 -c "$probe_py" "$DARVO_INSTANCE" "$@"; }
# The system Python: a per-user one may not be readable by nobody.
as_nobody() { (cd / && exec setpriv --reuid=nobody --regid=nogroup --clear-groups env PATH=/usr/bin:/bin "$@"); }
# Another user's part needs root, and a system where nobody may run programs
# (in a chroot whose root folder only root may enter, nobody cannot).
other_user=no
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: another user's connection (this test is not root, so it cannot run a helper as nobody)"
elif ! as_nobody true 2>/dev/null; then
  echo "SKIP: another user's connection (nobody cannot run programs here: $(as_nobody true 2>&1 | head -1))"
else
  other_user=yes
fi

"$reg" set "$darvo_key" Lesson number 3
"$reg" set "$darvo_key" LastPosition number 0
"$reg" delete "$darvo_key" Bookmarks
start_darvo
[ -n "$window" ] || fail "no window for the channel checks"
xdotool windowmove "$window" 0 0
for _ in $(seq 50); do [ "$(probe foreground)" != none ] && break; sleep 0.1; done
sleep 0.5
shot channel-before
: >"$DARVO_INSTANCE_LOG"

if [ "$other_user" = yes ]; then
  for line in "message 1023 0 0" "message 12 119 0" "message 3 0 0" "foreground"; do
    answer=$(as_nobody python3 -c "$probe_py" "$DARVO_INSTANCE" "$line")
    [ "$answer" = closed ] && pass "another user's \"$line\": connection closed" \
      || fail "another user's \"$line\" got: $answer"
  done
  sleep 0.5
  shot channel-after-other-user
  kill -0 "$darvo_pid" 2>/dev/null && pass "the reader still runs" || fail "the reader ended"
  same channel-before channel-after-other-user && pass "the reader is unchanged" \
    || fail "the reader changed after another user's requests"
  [ "$(grep -c '^(a connection of another user) -> closed$' "$DARVO_INSTANCE_LOG")" = 4 ] \
    && ! grep -q '^message\|^foreground\|^raise' "$DARVO_INSTANCE_LOG" \
    && pass "four connections refused, no request read" || fail "instance log: $(cat "$DARVO_INSTANCE_LOG")"
fi

answer=$(probe "message 3 0 0" "message 5 0 0" "message 12 40005 0" "message 12 119 7" "raise now" "")
[ "$answer" = "error error error error error error" ] && pass "other messages are refused: $answer" \
  || fail "other messages got: $answer"
answer=$(probe "$(printf 'x%.0s' $(seq 5000))")
[ "$answer" = closed ] && pass "an endless line closes the connection" || fail "an endless line got: $answer"
sleep 0.5
shot channel-after-malformed
same channel-before channel-after-malformed && pass "refused requests change nothing" \
  || fail "the reader changed after refused requests"

xdotool key Right
sleep 0.3
answer=$(probe "message 1023 0 0")
[ "$answer" = ok ] && pass "the close request is taken" || fail "the close request got: $answer"
rc=0
for _ in $(seq 100); do kill -0 "$darvo_pid" 2>/dev/null || break; sleep 0.1; done
wait "$darvo_pid" || rc=$?
[ "$rc" = 0 ] && clean_log && pass "the close request ends the reader with 0" || fail "the close request: rc $rc"
[ "$("$reg" get "$darvo_key" Lesson)" = 5 ] && pass "and saves like Exit" \
  || fail "Lesson $("$reg" get "$darvo_key" Lesson)"

if [ "$other_user" = yes ]; then
  # Another user holds the socket's name and answers like a running copy.
  squatter_py='
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0" + sys.argv[1]); s.listen(8)
s.settimeout(30)
while True:
    try:
        c, _ = s.accept()
    except socket.timeout:
        break
    try:
        c.sendall(b"main\n" * 8)
    except OSError:
        pass  # the reader hung up first; the squatter goes on answering
    c.close()
'
  # Started here rather than through as_nobody, so that $! is the helper itself.
  (cd / && exec setpriv --reuid=nobody --regid=nogroup --clear-groups env PATH=/usr/bin:/bin \
    python3 -c "$squatter_py" "$DARVO_INSTANCE") &
  squatter=$!
  pids+=("$squatter")
  for _ in $(seq 50); do [ "$(probe foreground)" != none ] && break; sleep 0.1; done
  start_darvo
  [ -n "$window" ] && pass "a socket held by another user does not keep the reader from starting" \
    || fail "the reader did not start beside another user's socket"
  stop_darvo || fail "the reader beside another user's socket did not end cleanly"
  kill "$squatter" 2>/dev/null || true
  wait "$squatter" 2>/dev/null || true
fi

if [ "$failures" -ne 0 ]; then
  echo "--- darvo output"; cat "$work/darvo.log"
  exit 1
fi
echo "all hostile-input checks passed; screenshots in $out"
