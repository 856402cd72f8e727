#!/bin/bash
# Starts the real program under Xvfb in a fresh working directory and inspects its window.
set -u
program=$1
work=$(mktemp -d)
app_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/debugLog.txt" ] && cat "$work/debugLog.txt"
    cat "$work/xvfb.log"
    exit 1
}

. "$(dirname "$0")/xvfb.sh"
# Copies of unsaved changes are looked for here, never in the user's data folder.
export XDG_DATA_HOME=$work/data

# run <expected title as xprop prints it> <arguments...>
run() {
    local expected=$1
    shift
    rm -f "$work/debugLog.txt"
    (cd "$work" && exec "$program" "$@") &
    app_pid=$!
    local window=""
    for _ in $(seq 600); do
        window=$(xdotool search --name "^Zantiro Scene Builder - " 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window appeared for: $*"
    # The title follows the project: a file that fails to open is named until the failure is known.
    local props
    for _ in $(seq 100); do
        props=$(xprop -id "$window")
        echo "$props" | grep -qF "_NET_WM_NAME(UTF8_STRING) = \"$expected\"" && break
        sleep 0.1
    done
    echo "$props" | grep -qF "_NET_WM_NAME(UTF8_STRING) = \"$expected\"" \
        || fail "title is not '$expected': $(echo "$props" | grep _NET_WM_NAME)"
    echo "$props" | grep -q "_NET_WM_STATE_MAXIMIZED_VERT" || fail "window does not ask to be maximised"
    echo "$props" | grep -q "program specified minimum size: 800 by 500" || fail "minimum size is not 800x500"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null
    [ -f "$work/debugLog.txt" ] || fail "no debugLog.txt in the working directory"
    if grep -E "^(Warning|Critical)" "$work/debugLog.txt" | grep -qiE "qml|\.js"; then
        fail "QML warnings in the log"
    fi
    echo "ok: $expected"
}

run "Zantiro Scene Builder - Untitled Project"
run "Zantiro Scene Builder - Untitled Project" -style Fusion
# A file that cannot be opened leaves no name behind, so that Save asks for one.
run "Zantiro Scene Builder - Untitled Project" 'C:\shows\crypt.zpr' second-ignored
exit 0
