#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang (optimised, with AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs each for a bounded time. Exits non-zero
# on any finding; prints the number of inputs run and the rate.
#   scripts/fuzz.sh [SECONDS]    (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_lesson_store fuzz_export fuzz_search

# Seeds: every resource of the sample volume, so the fuzzer starts from real streams.
corpus=build/fuzz/corpus/lesson_store
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  cmake --build --preset fuzz --target darvo_content_bundle >/dev/null
  python3 - build/fuzz/content/darvo-content.bin "$corpus" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<I", data, 8)[0]
for i in range(count):
    rtype, rid, offset, size = struct.unpack_from("<HHII", data, 12 + 12 * i)
    open("%s/resource-%d" % (sys.argv[2], rid), "wb").write(data[offset:offset + size])
PY
fi

# fuzz NAME WHAT SECONDS CORPUS ARTIFACT_PREFIX: runs build/fuzz/fuzz/fuzz_NAME,
# logging to build/fuzz/NAME.log (./test reads the rate from there).
fuzz() {
  local name=$1 what=$2 time=$3 corpus=$4 prefix=$5 log=build/fuzz/$1.log
  echo "Fuzzing $what for ${time}s"
  mkdir -p "$corpus"
  rm -f "$log"
  if UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_$name" -max_total_time="$time" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$prefix" "$corpus" >"$log" 2>&1; then
    grep -E '^Done|exec_per_sec' "$log"
  else
    tail -n 80 "$log"
    echo "Fuzzing $what found a problem (input saved under build/fuzz/; full log: $log)" >&2
    exit 1
  fi
}

fuzz lesson_store "the lesson store" "$seconds" "$corpus" build/fuzz/
# Arbitrary documents through the clipboard export, and arbitrary documents and
# patterns through the matcher, each for half as long.
fuzz export "the clipboard export" "$(( (seconds + 1) / 2 ))" build/fuzz/corpus/export build/fuzz/export-
fuzz search "the search" "$(( (seconds + 1) / 2 ))" build/fuzz/corpus/search build/fuzz/search-
