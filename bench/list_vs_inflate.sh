#!/usr/bin/env bash
# How much slower `tolvask-cli list` is than inflating the same file, and how
# much memory it takes against the size of the ABC it reads, on two generated
# files: one that compresses about as poorly as real bytecode, and one whose
# classes repeat each other's code, which compresses well (so inflating is
# cheap and reading the tables is most of the work).
#
#   bench/list_vs_inflate.sh [BUILD_DIR] [FACTOR] [RUNS]
#
# BUILD_DIR (default build/) must hold tolvask-cli, make_large_swf and
# inflate_only; this script builds nothing. FACTOR (default 1) scales the
# generated files, RUNS (default 5) is the number of timed runs of each program.
# The generated files go to bench-out/ at the top of the repository.
#
# Targets: list time at most 2x the inflate time; peak RSS of list under 1.5x
# the uncompressed ABC size.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")
factor=${2:-1}
runs=${3:-5}

cli=$build/src/tolvask-cli
generator=$build/bench/make_large_swf
inflater=$build/bench/inflate_only
require_programs "$cli" "$generator" "$inflater"

fact() { sed -n "s/^$1=//p" "$facts"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a command RUNS times (after one untimed run that warms the page cache);
# prints the median wall time in seconds and the largest peak RSS in KiB.
measure() {
    "$@" >/dev/null 2>&1
    local times=() rss_max=0
    for ((i = 0; i < runs; i++)); do
        local start=$EPOCHREALTIME
        /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>"$scratch/err" || {
            echo "failed: $*" >&2
            cat "$scratch/err" >&2
            exit 1
        }
        local end=$EPOCHREALTIME
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
        local rss
        rss=$(tail -n 1 "$scratch/rss")
        if ((rss > rss_max)); then
            rss_max=$rss
        fi
    done
    local median
    median=$(median "${times[@]}")
    echo "$median $rss_max ${times[*]}"
}

# Measures one generated file: FACTOR, and "repeated" for the one that compresses well.
bench_file() {
    local variant=${1:-}
    local name=large-$factor${variant:+-$variant}
    generate_large_swf "$generator" "$factor" $variant
    local file=$out/$name.swf
    facts=$out/$name.txt
    local abc_bytes
    abc_bytes=$(fact abc_bytes)
    read -r inflate_time inflate_rss inflate_runs <<<"$(measure "$inflater" "$file")"
    read -r list_time list_rss list_runs <<<"$(measure "$cli" list "$file")"
    if [[ -z $inflate_time || -z $list_time ]]; then
        exit 1
    fi

    awk -v file="$file" -v swf="$(fact swf_bytes)" -v abc="$abc_bytes" -v classes="$(fact classes)" \
        -v packages="$(fact packages)" -v methods="$(fact methods)" -v runs="$runs" \
        -v it="$inflate_time" -v irss="$inflate_rss" -v iruns="$inflate_runs" \
        -v lt="$list_time" -v lrss="$list_rss" -v lruns="$list_runs" '
    function mib(bytes) { return bytes / 1048576 }
    BEGIN {
        ratio = lt / it
        rss_ratio = lrss * 1024 / abc
        printf "file:          %s\n", file
        printf "               %d classes in %d packages, %d methods\n", classes, packages, methods
        printf "               %.1f MiB compressed, %.1f MiB of ABC uncompressed\n", mib(swf), mib(abc)
        printf "inflate_only:  median %.3f s of %d runs (%s), peak RSS %.1f MiB\n", it, runs, iruns, irss / 1024
        printf "list:          median %.3f s of %d runs (%s), peak RSS %.1f MiB\n", lt, runs, lruns, lrss / 1024
        printf "list/inflate:  %.2fx  (target at most 2x: %s)\n", ratio, ratio <= 2 ? "met" : "missed"
        printf "RSS/ABC:       %.2fx  (target under 1.5x: %s)\n", rss_ratio, rss_ratio < 1.5 ? "met" : "missed"
    }'
}

bench_file
echo
bench_file repeated
