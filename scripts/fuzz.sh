#!/bin/sh
# Builds the fuzzers with clang into build-fuzz/ and runs each for the given number of seconds
# (60 unless told) from its committed seed corpus: the project file reader, the reader of
# recovery copies, the Virtual Halvorn's store,
# CSV tables and MIDI songs. Fails on any crash, leak, timeout or running
# out of memory; the input that did it is left in fuzz-out/<fuzzer>/.
# Usage: scripts/fuzz.sh [seconds per fuzzer] [fuzzer...]
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
fuzzers=${*:-projectfile recoveryfile controllerstore timelinecsv midifile}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1 -gline-tables-only" \
    -DZANTIRO_SANITIZE=ON -DZANTIRO_FUZZ=ON -DZANTIRO_BUILD_BENCH=OFF
targets=
for fuzzer in $fuzzers; do
    targets="$targets fuzz_$fuzzer"
done
# shellcheck disable=SC2086
cmake --build "$build" --target $targets --parallel "${FUZZ_JOBS:-2}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in $fuzzers; do
    case $fuzzer in
    projectfile) seeds=corpus; dict="-dict=$root/tests/fuzz/projectfile.dict" ;;
    recoveryfile) seeds=recovery-corpus; dict="-dict=$root/tests/fuzz/projectfile.dict" ;;
    controllerstore) seeds=store-corpus; dict= ;;
    timelinecsv) seeds=corpus-csv; dict= ;;
    midifile) seeds=corpus-midi; dict= ;;
    *) echo "no fuzzer called $fuzzer" >&2; exit 2 ;;
    esac
    # New inputs go to a scratch corpus, so the committed one stays as it is.
    out=$root/fuzz-out/$fuzzer
    mkdir -p "$out" "$work/$fuzzer"
    echo "== fuzz_$fuzzer for $seconds s"
    # shellcheck disable=SC2086
    "$build/fuzz-bin/fuzz_$fuzzer" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        $dict -artifact_prefix="$out/" -print_final_stats=1 \
        "$work/$fuzzer" "$root/tests/fuzz/$seeds"
done
echo "fuzzing: no crash, leak or timeout in $seconds s for each of: $fuzzers"
