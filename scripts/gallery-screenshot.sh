#!/bin/sh
# Renders the component gallery (tests/qml/gallery) under Xvfb and saves a screenshot of it.
# Usage: scripts/gallery-screenshot.sh [output.png [gallery program]]
# Without a program it builds the gallery in build/ (or BUILD_DIR) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$build/gallery.png}
program=${2:-}
if [ -z "$program" ]; then
    cmake --build "$build" --target gallery
    program=$build/tests-bin/gallery
fi
case $out in
    /*) ;;
    *) out=$(pwd)/$out ;;
esac

shoot() {
    xvfb-run -a -s "-screen 0 1920x2160x24 -nolisten tcp" \
        env QT_QPA_PLATFORM=xcb "$@" "$program" --screenshot "$out"
}

# A renderer chosen in the environment is used as it is. Otherwise the gallery draws with OpenGL,
# as the program does; where that is missing, the software renderer still shows everything but
# the menu's drop shadow.
if [ -n "${QT_QUICK_BACKEND:-}" ]; then
    shoot
    exit
fi
rm -f "$out"
if ! shoot; then
    [ -s "$out" ] && exit 1
    echo "OpenGL rendering failed, trying the software renderer" >&2
    shoot QT_QUICK_BACKEND=software
fi
