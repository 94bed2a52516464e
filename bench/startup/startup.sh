#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the reader against a minimal Qt Widgets program, and against the
# same with a labelled button and a line of text, all under the same Xvfb:
# time from spawn to first paint (bench_startup takes the spawn time itself
# and each program reports its first paint), and peak memory (VmHWM) at that
# moment, over RUNS interleaved starts each; with the median time of each step
# a program reports before its first paint ("phase NAME NS" on stderr).
# usage: bench/startup/startup.sh [DARVO (default build/release/darvo)] [RUNS (default 20)]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
darvo=$(realpath "${1:-$here/../../build/release/darvo}")
runs=${2:-20}
bench=$(dirname "$darvo")/bench
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

export DARVO_REGISTRY=$work/registry.db DARVO_INSTANCE=darvo-bench-$$ XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
exec 4>"$work/display"
# -noreset: like a desktop's X server, it does not start over each time a
# program ends and leaves it without clients; the next start would otherwise
# wait for that reset (a few ms, on both sides) or be turned away by it.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
# A stored font: the measured start is an ordinary one, not the very first.
"$(dirname "$darvo")/tools/darvo-reg/darvo-reg" set 'Software\Orvanta\Darvo' FontName text 'DejaVu Sans' 2>/dev/null || true

"$bench/bench_startup" "$runs" "$darvo" "$bench/startup_minimal" "$bench/startup_minimal_text"
