#!/usr/bin/env bash
# The desktop program's filter field and change of grouping on the generated
# file of 40000 classes (FACTOR 1): milliseconds per keystroke, the tree laid
# out and painted after each, and per change of View > Group by DoABC tag.
#
#   bench/gui_filter.sh [BUILD_DIR] [FACTOR]
#
# BUILD_DIR (default build/) must hold gui_filter and make_large_swf.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$(build_folder "${1:-build}")
factor=${2:-1}
require_programs "$build/bench/gui_filter" "$build/bench/make_large_swf"
generate_large_swf "$build/bench/make_large_swf" "$factor"
echo "file: $out/large-$factor.swf"
"$build/bench/gui_filter" "$out/large-$factor.swf" 2>/dev/null
