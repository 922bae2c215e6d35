# Shared by the benchmark scripts (sourced, not run): where things are, the
# programs they need, and the generated files they share in bench-out/.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/bench-out

# The build folder from the first argument (default build/), made absolute.
build_folder() {
    local build=${1:-build}
    case $build in
    /*) echo "$build" ;;
    *) echo "$PWD/$build" ;;
    esac
}

# Stops unless every program given is built, and GNU time is there.
require_programs() {
    local program
    for program in "$@"; do
        if [[ ! -x $program ]]; then
            echo "missing $program: build the project first (TOLVASK_BENCH on, e.g." >&2
            echo "  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build-release)" >&2
            exit 2
        fi
    done
    if [[ ! -x /usr/bin/time ]]; then
        echo "needs /usr/bin/time (GNU time) for the peak RSS" >&2
        exit 2
    fi
}

# Writes bench-out/large-FACTOR.swf and its facts file with GENERATOR, when
# missing or older than the generator; with a third argument "repeated", the
# file that compresses well, bench-out/large-FACTOR-repeated.swf.
generate_large_swf() {
    local generator=$1 factor=$2 variant=${3:-}
    local name=large-$factor${variant:+-$variant}
    local file=$out/$name.swf facts=$out/$name.txt
    mkdir -p "$out"
    if [[ ! -s $file || ! -s $facts || $generator -nt $file ]]; then
        echo "generating $file ..." >&2
        "$generator" "$file" "$factor" $variant >"$facts"
    fi
}
# The median of the numbers given, one per argument.
median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Exports FILE into FOLDER RUNS times (the folder made afresh each time),
# with the export options given after the two; prints the median wall time
# in seconds, the largest peak RSS in KiB and the times of the runs. Needs
# $cli, $runs and a $scratch folder; the last export stays in FOLDER.
time_exports() {
    local file=$1 folder=$2
    shift 2
    local times=() rss_max=0
    for ((i = 0; i < runs; i++)); do
        rm -rf "$folder"
        /usr/bin/time -f "%e %M" -o "$scratch/time" "$cli" export "$@" "$file" -o "$folder" \
            >/dev/null 2>"$scratch/err" || {
            echo "failed: $cli export $* $file -o $folder" >&2
            tail -n 5 "$scratch/err" >&2
            exit 1
        }
        local seconds rss
        read -r seconds rss <"$scratch/time"
        times+=("$seconds")
        if ((rss > rss_max)); then
            rss_max=$rss
        fi
    done
    echo "$(median "${times[@]}") $rss_max ${times[*]}"
}
