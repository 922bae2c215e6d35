#!/usr/bin/env bash
# How `tolvask-cli export` scales: every class of a generated SWF file is
# exported at 1x, 4x and 16x a base size, to show that the time grows in
# step with the amount of code and that the peak memory stays within the
# document's model plus the text it prints.
#
#   bench/export_scaling.sh [BUILD_DIR] [BASE_FACTOR] [RUNS]
#
# BUILD_DIR (default build/) must hold tolvask-cli and make_large_swf; this
# script builds nothing. BASE_FACTOR (default 0.0625) is the generator's
# factor for the smallest file, so by default the largest is factor 1 (40000
# classes). RUNS (default 3) is the number of timed exports of each file; the
# median time and the largest peak RSS are kept.
#
# The generated files and the export folders go to bench-out/ at the top of
# the repository; the export folders are removed afterwards.
#
# Beside each export, `tolvask-cli list` is run once on the same file: its
# peak RSS is the document's model alone, so what export takes above it is
# what printing costs, shown against the text written.
#
# Targets: seconds per MiB of ABC at 16x at most 1.5x that at 1x (linear
# time); peak RSS under 3x the ABC plus the text written, at every size.
# The generator's shared pools (names, literals) are the same at every size,
# so at small factors the ABC grows more slowly than the class count; the
# milliseconds per class are shown too.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")
base=${2:-0.0625}
runs=${3:-3}

cli=$build/src/tolvask-cli
generator=$build/bench/make_large_swf
require_programs "$cli" "$generator"

mkdir -p "$out"
scratch=$(mktemp -d)
exported=()
cleanup() {
    rm -rf "$scratch"
    if ((${#exported[@]})); then
        rm -rf "${exported[@]}"
    fi
}
trap cleanup EXIT

# The file of one factor, shared with list_vs_inflate.sh.
generate() { generate_large_swf "$generator" "$1"; }

# Exports every class of one file RUNS times into a fresh folder; prints the
# median wall time in seconds, the largest peak RSS in KiB, the number of .as
# files and their bytes, and the times of the runs.
measure() {
    local file=$1 folder=$2
    local median rss_max run_times files bytes
    read -r median rss_max run_times <<<"$(time_exports "$file" "$folder")"
    read -r files bytes < <(find "$folder" -type f -name '*.as' -printf '%s\n' |
        awk '{ n++; s += $1 } END { printf "%d %d\n", n, s }')
    rm -rf "$folder"
    echo "$median $rss_max $files $bytes $run_times"
}

# The peak RSS in KiB of `tolvask-cli list FILE`: the model without printing.
model_rss() {
    /usr/bin/time -f "%M" -o "$scratch/time" "$cli" list "$1" >/dev/null 2>"$scratch/err" || {
        echo "failed: $cli list $1" >&2
        tail -n 5 "$scratch/err" >&2
        exit 1
    }
    tail -n 1 "$scratch/time"
}

results=$scratch/results
for multiple in 1 4 16; do
    factor=$(awk -v b="$base" -v m="$multiple" 'BEGIN { printf "%g", b * m }')
    generate "$factor"
    facts=$out/large-$factor.txt
    folder=$out/export-$factor
    exported+=("$folder")
    read -r seconds rss files bytes run_times <<<"$(measure "$out/large-$factor.swf" "$folder")"
    list_rss=$(model_rss "$out/large-$factor.swf")
    if [[ -z ${seconds:-} || -z $list_rss ]]; then
        exit 1
    fi
    echo "$multiple $factor $(sed -n 's/^classes=//p' "$facts") $(sed -n 's/^abc_bytes=//p' "$facts") $files $bytes" \
        "$seconds $rss $list_rss $run_times" >>"$results"
done

awk -v runs="$runs" '
function mib(bytes) { return bytes / 1048576 }
{
    n++
    multiple[n] = $1; factor[n] = $2; classes[n] = $3; abc[n] = $4; files[n] = $5; text[n] = $6
    seconds[n] = $7; rss[n] = $8 * 1024; model[n] = $9 * 1024
    all = ""
    for (i = 10; i <= NF; i++) all = all (i > 10 ? " " : "") $i
    times[n] = all
}
END {
    printf "export of every class, median of %d run(s) each\n\n", runs
    printf "%5s %7s %8s %8s %8s %8s %7s %9s %8s %9s %10s %11s\n", "size", "factor", "classes", "ABC MiB",
           ".as MiB", "seconds", "s/MiB", "ms/class", "RSS MiB", "list MiB", "RSS/(A+T)", "(RSS-list)/T"
    worst = 0
    for (i = 1; i <= n; i++) {
        per[i] = seconds[i] / mib(abc[i])
        ratio[i] = rss[i] / (abc[i] + text[i])
        if (ratio[i] > worst) worst = ratio[i]
        printf "%4dx %7s %8d %8.1f %8.1f %8.2f %7.3f %9.4f %8.1f %9.1f %10.2f %11.2f\n", multiple[i], factor[i],
               classes[i], mib(abc[i]), mib(text[i]), seconds[i], per[i], 1000 * seconds[i] / classes[i],
               mib(rss[i]), mib(model[i]), ratio[i], (rss[i] - model[i]) / text[i]
        if (files[i] != classes[i]) {
            printf "      note: %d .as files for %d classes\n", files[i], classes[i]
        }
    }
    printf "\nruns (s):"
    for (i = 1; i <= n; i++) printf "  %dx: %s", multiple[i], times[i]
    printf "\n"
    growth = per[n] / per[1]
    printf "time:    %.1fx the ABC takes %.1fx the time; seconds per MiB at %dx are %.2fx those at %dx" \
           " (target at most 1.5x: %s)\n", abc[n] / abc[1], seconds[n] / seconds[1], multiple[n], growth,
           multiple[1], growth <= 1.5 ? "met" : "missed"
    printf "memory:  peak RSS at most %.2fx the ABC plus the text written (target under 3x: %s)\n", worst,
           worst < 3 ? "met" : "missed"
}' "$results"
