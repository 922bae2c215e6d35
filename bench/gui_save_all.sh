#!/usr/bin/env bash
# The desktop program's Save all against `tolvask-cli export` of the same
# generated file: what the worker's calls to the main thread (tree reads,
# progress, method names) add to the time of printing and writing.
#
#   bench/gui_save_all.sh [BUILD_DIR] [FACTOR] [RUNS]
#
# BUILD_DIR (default build/) must hold tolvask-cli, gui_save_all and
# make_large_swf. FACTOR (default 0.25, 10000 classes) is the generator's.
# RUNS (default 3): the median of each is kept.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")
factor=${2:-0.25}
runs=${3:-3}
require_programs "$build/src/tolvask-cli" "$build/bench/gui_save_all" "$build/bench/make_large_swf"
generate_large_swf "$build/bench/make_large_swf" "$factor"
swf=$out/large-$factor.swf
folder=$out/gui-save-all

cli_times=() gui_times=()
for ((run = 0; run < runs; ++run)); do
    rm -rf "$folder"
    start=$(date +%s.%N)
    "$build/src/tolvask-cli" export "$swf" -o "$folder" >/dev/null 2>&1
    cli_times+=("$(echo "$(date +%s.%N) - $start" | bc)")
    rm -rf "$folder"
    line=$("$build/bench/gui_save_all" "$swf" "$folder" 2>/dev/null)
    gui_times+=("$(echo "$line" | sed 's/.*save all \([0-9.]*\) s/\1/')")
done
rm -rf "$folder"
cli=$(median "${cli_times[@]}")
gui=$(median "${gui_times[@]}")
classes=$("$build/src/tolvask-cli" list "$swf" | grep -c '^ *[^ ]' || true)
echo "file: $swf"
echo "tolvask-cli export (open + write): median ${cli} s   runs: ${cli_times[*]}"
echo "desktop Save all (write only):     median ${gui} s   runs: ${gui_times[*]}"
echo "ratio: $(echo "scale=2; $gui / $cli" | bc)"
