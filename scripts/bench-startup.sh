#!/bin/sh
# Times the main window's first frame against a bare Qt Quick window, and showing the large show,
# under Xvfb. Builds the benchmark in build/ (or BUILD_DIR) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target bench_startup sceneeditor
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    env QT_QPA_PLATFORM=xcb "$build/bench-bin/bench_startup"
