#!/usr/bin/env bash
# The desktop program's source view: the time from selecting a class to its
# text in the editor, and how late a 10 ms timer on the window thread comes
# meanwhile (the window must keep answering: under 50 ms), for
#   - FILE and CLASS when given;
#   - else the biggest class of the corpus (SoundManager2_AS3 of
#     soundmanager2_flash9_debug.swf, the longest `show` output), when the
#     corpus is there, and a generated class of METHODS methods
#     (bench-out/big-class-METHODS.swf, big.Huge).
#
#   bench/gui_first_source.sh [BUILD_DIR] [FILE.swf CLASS | METHODS]
#
# BUILD_DIR (default build/) must hold gui_first_source and make_big_class_swf.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")
require_programs "$build/bench/gui_first_source" "$build/bench/make_big_class_swf"
runs=5

if [[ $# -ge 3 ]]; then
    echo "file: $2"
    "$build/bench/gui_first_source" "$2" "$3" "$runs" 2>/dev/null
    exit 0
fi

corpus=$root/../shared/corpus/third-party/soundmanager2-2.97-soundmanager2_flash9_debug.swf
if [[ -f $corpus ]]; then
    echo "file: $corpus"
    "$build/bench/gui_first_source" "$corpus" SoundManager2_AS3 "$runs" 2>/dev/null
else
    echo "no corpus at $corpus: its class is left out"
fi

methods=${2:-4000}
swf=$out/big-class-$methods.swf
mkdir -p "$out"
if [[ ! -s $swf || $build/bench/make_big_class_swf -nt $swf ]]; then
    "$build/bench/make_big_class_swf" "$swf" "$methods"
fi
echo "file: $swf"
"$build/bench/gui_first_source" "$swf" big.Huge "$runs" 2>/dev/null
