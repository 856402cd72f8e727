#!/bin/sh
# Builds and runs every benchmark; each prints its own figures.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release
for bench in "$build"/bench-bin/*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    case $(basename "$bench") in
        # Times real frames: needs a display.
        bench_startup) BUILD_DIR=$build "$root/scripts/bench-startup.sh" ;;
        bench_frames) BUILD_DIR=$build "$root/scripts/bench-frames.sh" ;;
        *) QT_QPA_PLATFORM=offscreen "$bench" ;;
    esac
done
