#!/bin/sh
# Frame times of the main window with the large show, under Xvfb with the renderer the program
# uses there. Builds the benchmark in build/ (or BUILD_DIR) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target bench_frames
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    env QT_QPA_PLATFORM=xcb "$build/bench-bin/bench_frames"
