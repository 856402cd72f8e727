#!/bin/sh
# Takes the README's pictures: the end-to-end run builds a show in the real program under Xvfb
# and saves a screenshot at each main screen into docs/screenshots/ (or the folder given).
# Usage: scripts/screenshots.sh [folder]   Builds into build/ (or BUILD_DIR) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
case $out in
    /*) ;;
    *) out=$(pwd)/$out ;;
esac
for tool in Xvfb xdotool import lame; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing (Debian: xvfb, xdotool, imagemagick, lame)" >&2
        exit 1
    }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target tst_endtoend --parallel "$(nproc)"
mkdir -p "$out"
cd "$build"
ZANTIRO_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
    "$build/tests-bin/tst_endtoend"
ls -l "$out"/*.png
