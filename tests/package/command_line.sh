#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of darvo, darvo-pack and darvo-reg: --help and --version
# print on stdout and end with 0, a wrong option prints the usage on stderr and
# ends with 64. No display is offered, so a program that tried to open a
# window would abort instead of passing.
#   command_line.sh VERSION DARVO DARVO_PACK DARVO_REG
set -uo pipefail
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a program without any display; sets rc, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for program in "$@"; do
  name=$(basename "$program")
  run "$program" --help
  [ "$rc" -eq 0 ] || fail "$name --help ended with $rc: $err"
  [[ "$out" == usage:* && "$out" == *"$name "* ]] || fail "$name --help printed: $out"
  [ -z "$err" ] || fail "$name --help wrote on stderr: $err"

  run "$program" --version
  [ "$rc" -eq 0 ] || fail "$name --version ended with $rc: $err"
  [ "$out" = "$name $version" ] || fail "$name --version printed '$out', not '$name $version'"
  [ -z "$err" ] || fail "$name --version wrote on stderr: $err"

  run "$program" --no-such-option
  [ "$rc" -eq 64 ] || fail "$name --no-such-option ended with $rc"
  [ -z "$out" ] || fail "$name --no-such-option wrote on stdout: $out"
  grep -q "^usage:" "$work/err" || fail "$name --no-such-option printed no usage on stderr: $err"

  # Output that cannot be written is a failure, not a silent success.
  if [ -w /dev/full ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version >/dev/full 2>/dev/null
    [ $? -ne 0 ] || fail "$name --version into a full disk ended with 0"
  fi
done

# The reader takes no operands: a file name is refused, not silently ignored.
run "$1" lesson.txt
[ "$rc" -eq 64 ] || fail "darvo lesson.txt ended with $rc"
[[ "$err" == "darvo: unexpected argument 'lesson.txt'"* ]] || fail "darvo lesson.txt printed: $err"
run "$1" -h
[[ "$rc" -eq 0 && "$out" == "usage: darvo "* ]] || fail "darvo -h ended with $rc: $out"

[ "$failures" -eq 0 ] || exit 1
echo "command line: all checks passed"
