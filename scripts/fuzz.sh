#!/bin/sh
# Builds the project file reader's fuzzer with clang into build-fuzz/ and runs it for the given
# number of seconds (60 unless told) from the committed seed corpus. Fails on any crash, leak,
# timeout or running out of memory; the input that did it is left in fuzz-out/.
# Usage: scripts/fuzz.sh [seconds]
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
out=$root/fuzz-out
seeds=$root/tests/fuzz/corpus

cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1 -gline-tables-only" \
    -DZANTIRO_SANITIZE=ON -DZANTIRO_FUZZ=ON -DZANTIRO_BUILD_BENCH=OFF
cmake --build "$build" --target fuzz_projectfile --parallel "${FUZZ_JOBS:-2}"

# New inputs go to a scratch corpus, so the committed one stays as it is.
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
"$build/fuzz-bin/fuzz_projectfile" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$root/tests/fuzz/projectfile.dict" -artifact_prefix="$out/" -print_final_stats=1 \
    "$work" "$seeds"
echo "fuzzing: no crash, leak or timeout in $seconds s"
