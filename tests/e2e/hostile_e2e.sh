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
. "$(dirname "$0")/e2e_lib.sh"
# The start of a hang is told from a slow start by a wide margin: a font of
# a huge stored size once kept the window from appearing for minutes or for
# ever. The time each start took is printed.
E2E_TIMEOUT=15
e2e_init "$@"
reg=$E2E_REG
darvo_key='Software\Orvanta\Darvo'

# True when the reader's output since its last start holds no sanitizer report.
clean_log() {
  if darvo_output | grep -qE 'runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer'; then
    darvo_output
    return 1
  fi
}

# Starts the reader with one stored value, takes a shot, ends it.
try_value() {
  local what=$1 key=$2 name=$3
  shift 3
  "$reg" set "$key" "$name" "$@"
  local started elapsed rc=0
  started=$(date +%s%N)
  if ! darvo_start; then
    elapsed=$((($(date +%s%N) - started) / 1000000))
    kill -KILL "$DARVO_PID" 2>/dev/null || true
    wait "$DARVO_PID" 2>/dev/null || rc=$?
    fail "$what: no window drawn after ${elapsed} ms (ended with $rc)"
    darvo_output
    return
  fi
  elapsed=$((($(date +%s%N) - started) / 1000000))
  shot "$name-${what//[^A-Za-z0-9]/_}"
  darvo_stop || rc=$?
  if [ "$rc" = 0 ] && clean_log; then
    pass "$what: window after ${elapsed} ms, ended cleanly"
  else
    fail "$what: did not end cleanly (ended with $rc)"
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
# The reader is listening once it answers; a request of its own user, answered,
# shows that it has dealt with every connection before it.
darvo_start || fail "no window for the channel checks"
e2e_poll "the reader's channel" foreground_is main || fail "the reader does not answer"
shot_settles channel-before
: >"$DARVO_INSTANCE_LOG"

if [ "$other_user" = yes ]; then
  for line in "message 1023 0 0" "message 12 119 0" "message 3 0 0" "foreground"; do
    answer=$(as_nobody python3 -c "$probe_py" "$DARVO_INSTANCE" "$line")
    [ "$answer" = closed ] && pass "another user's \"$line\": connection closed" \
      || fail "another user's \"$line\" got: $answer"
  done
  # Each is noted before it is closed.
  [ "$(grep -c '^(a connection of another user) -> closed$' "$DARVO_INSTANCE_LOG")" = 4 ] \
    && ! grep -q '^message\|^foreground\|^raise' "$DARVO_INSTANCE_LOG" \
    && pass "four connections refused, no request read" || fail "instance log: $(cat "$DARVO_INSTANCE_LOG")"
  ! darvo_ended && foreground_is main && pass "the reader still runs and answers its own user" || fail "the reader ended"
  shot_settles channel-after-other-user
  same channel-before channel-after-other-user && pass "the reader is unchanged" \
    || fail "the reader changed after another user's requests"
fi

answer=$(probe "message 3 0 0" "message 5 0 0" "message 12 40005 0" "message 12 119 7" "raise now" "")
[ "$answer" = "error error error error error error" ] && pass "other messages are refused: $answer" \
  || fail "other messages got: $answer"
answer=$(probe "$(printf 'x%.0s' $(seq 5000))")
[ "$answer" = closed ] && pass "an endless line closes the connection" || fail "an endless line got: $answer"
foreground_is main || fail "the reader no longer answers"
shot_settles channel-after-malformed
same channel-before channel-after-malformed && pass "refused requests change nothing" \
  || fail "the reader changed after refused requests"

key Right
shot_differs channel-before channel-next-lesson || fail "the key did not turn to the next lesson"
answer=$(probe "message 1023 0 0")
[ "$answer" = ok ] && pass "the close request is taken" || fail "the close request got: $answer"
rc=0
darvo_wait || rc=$?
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
  e2e_poll "the squatter's socket" eval '[ "$(probe foreground)" != none ]'
  darvo_start && pass "a socket held by another user does not keep the reader from starting" \
    || fail "the reader did not start beside another user's socket"
  rc=0
  darvo_stop || rc=$?
  [ "$rc" = 0 ] && clean_log || fail "the reader beside another user's socket did not end cleanly (rc $rc)"
  kill "$squatter" 2>/dev/null || true
  wait "$squatter" 2>/dev/null || true
fi

e2e_finish
