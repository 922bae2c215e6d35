#!/usr/bin/env bash
# How `tolvask-cli export` gains from printing on several threads: every class
# of a generated SWF file is exported with --jobs 1 and with --jobs 2, and the
# two output trees are compared byte for byte.
#
#   bench/export_jobs.sh [BUILD_DIR] [FACTOR] [RUNS]
#
# BUILD_DIR (default build/) must hold tolvask-cli and make_large_swf; this
# script builds nothing. FACTOR (default 1, 40000 classes) is the generator's
# factor. RUNS (default 3) is the number of timed exports with each job count;
# the median time and the largest peak RSS are kept.
#
# Target: --jobs 2 at least 1.8x as fast as --jobs 1 at factor 1, on a
# machine with two idle cores. The load average is printed before and after:
# other work on the machine takes cores from the threads.
#
# The generated file goes to bench-out/ at the top of the repository; the
# export folders are removed afterwards.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")
factor=${2:-1}
runs=${3:-3}

cli=$build/src/tolvask-cli
generator=$build/bench/make_large_swf
require_programs "$cli" "$generator"

generate_large_swf "$generator" "$factor"
file=$out/large-$factor.swf
scratch=$(mktemp -d)
folders=("$out/export-jobs1-$factor" "$out/export-jobs2-$factor")
cleanup() { rm -rf "$scratch" "${folders[@]}"; }
trap cleanup EXIT

echo "cores: $(nproc); load before: $(uptime | sed 's/.*load average: //')"

# Exports the file RUNS times with JOBS threads into FOLDER (the last run's
# tree is kept); prints the median wall time in seconds, the largest peak RSS
# in KiB and the times of the runs.
measure() { time_exports "$file" "$2" --jobs "$1"; }

read -r seconds1 rss1 times1 <<<"$(measure 1 "${folders[0]}")"
read -r seconds2 rss2 times2 <<<"$(measure 2 "${folders[1]}")"
echo "load after: $(uptime | sed 's/.*load average: //')"

if diff -r "${folders[0]}" "${folders[1]}" >"$scratch/diff"; then
    same="identical"
else
    same="DIFFERENT ($(wc -l <"$scratch/diff") lines of diff -r)"
fi
files=$(find "${folders[0]}" -type f -name '*.as' | wc -l)
classes=$(sed -n 's/^classes=//p' "$out/large-$factor.txt")

awk -v f="$factor" -v c="$classes" -v n="$files" -v s1="$seconds1" -v s2="$seconds2" -v r1="$rss1" -v r2="$rss2" \
    -v t1="$times1" -v t2="$times2" -v runs="$runs" -v same="$same" 'BEGIN {
    printf "export of every class of large-%s.swf (%d classes, %d files), median of %d run(s)\n\n", f, c, n, runs
    printf "%6s %9s %9s %9s\n", "jobs", "seconds", "speed-up", "RSS MiB"
    printf "%6d %9.2f %9.2f %9.1f\n", 1, s1, 1, r1 / 1024
    printf "%6d %9.2f %9.2f %9.1f\n", 2, s2, s1 / s2, r2 / 1024
    printf "\nruns (s):  jobs 1: %s  jobs 2: %s\n", t1, t2
    printf "output trees: %s\n", same
    printf "speed-up: %.2fx with 2 threads (target at least 1.8x: %s)\n", s1 / s2, (s1 / s2 >= 1.8) ? "met" : "missed"
}'
[[ $same == identical ]]
