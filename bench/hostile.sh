#!/usr/bin/env bash
# Hostile files: each one is small and built to make a decompiler spend out of
# all proportion (deep nesting, huge counts, decompression bombs, work that
# repeats). This script makes them with make_hostile_swf (files that hurt
# loading and listing) and write_hostile_swf (classes that hurt decompiling)
# and times `list`,
# `show` of the first class and `export` of each, printing the wall time, the
# peak RSS and the exit status, and flags every run over the targets.
#
#   bench/hostile.sh [BUILD_DIR]
#
# BUILD_DIR (default build/) must hold tolvask-cli and both generators; this
# script builds nothing. Files and export folders go to bench-out/hostile/.
#
# Targets: every run under 2 s and under 200 MB peak RSS, exit status 0 or 1
# (never a signal), one line of output per tree item.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")

cli=$build/src/tolvask-cli
generator=$build/bench/make_hostile_swf
class_generator=$build/tests/engine/write_hostile_swf
require_programs "$cli" "$generator" "$class_generator"

folder=$out/hostile
rm -rf "$folder"
mkdir -p "$folder/files"
"$generator" "$folder/files" >/dev/null
"$class_generator" "$folder/files" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs one command under GNU time; prints "seconds peakMiB status flag".
timed() {
    local status=0
    /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    local seconds kib
    read -r seconds kib < <(tail -n 1 "$scratch/time")
    local mib=$((kib / 1024)) flag=""
    if awk -v s="$seconds" 'BEGIN { exit !(s >= 2) }' || ((mib >= 200)) || ((status > 1)); then
        flag=" OVER"
    fi
    printf '%6.2f s %5d MiB  exit %d%s' "$seconds" "$mib" "$status" "$flag"
}

printf '%-44s %8s  %-30s %-30s %-30s\n' file bytes list show export
over=0
for file in "$folder"/files/*.swf; do
    name=$(basename "$file")
    bytes=$(stat -c %s "$file")
    list=$(timed "$cli" list "$file")
    # The first class whose name can be passed as an argument as it is.
    first=$("$cli" list --json "$file" 2>/dev/null | grep -o '"qualified":"[^"\\]\{1,200\}"' | head -n 1 | cut -d'"' -f4 || true)
    if [[ -n $first ]]; then
        show=$(timed "$cli" show "$file" "$first")
    else
        show="(no class)"
    fi
    rm -rf "$folder/export"
    export_=$(timed "$cli" export "$file" -o "$folder/export")
    rm -rf "$folder/export"
    printf '%-44s %8s  %-30s %-30s %-30s\n' "$name" "$bytes" "$list" "$show" "$export_"
    if [[ "$list$show$export_" == *OVER* ]]; then
        over=$((over + 1))
    fi
done
echo "$over file(s) over the targets"
