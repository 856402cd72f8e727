#!/bin/bash
# A crash of the real program under Xvfb, driven with real input: an edit reaches the recovery
# copy within the (shortened) interval, survives SIGKILL, and the next start offers it. Recover
# brings the edit back, Discard removes the copy, a clean exit leaves none, and a second window
# never touches the copy of a first one that crashed.
set -u
program=$(realpath "$1")
work=$(mktemp -d)
app_pid=""
xvfb_pid=""
trap 'kill -9 $app_pid 2>/dev/null; kill $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    echo "windows shown:"
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null
    echo "recovery folder:"
    ls -la "${copies:-}" 2>&1
    [ -f "$work/debugLog.txt" ] && tail -n 30 "$work/debugLog.txt"
    exit 1
}

. "$(dirname "$0")/xvfb.sh"
# The program's own data folder, never the user's.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/home/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ZANTIRO_RECOVERY_INTERVAL_MS=200
copies=$XDG_DATA_HOME/sceneeditor/recovery

show=$work/crypt.zpr
cat >"$show" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Project>
    <Timelines>
        <Timeline Name="Crypt">
            <RightRange>10000</RightRange>
            <Outputs/>
        </Timeline>
    </Timelines>
</Project>
EOF

# wait_for <tenths of a second> <command...>: true once the command succeeds.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
copy_count() { find "$copies" -name '*.recovery' 2>/dev/null | wc -l; }
no_copies() { [ "$(copy_count)" = 0 ]; }
copy_holds() { grep -qs "$1" "$copies"/*.recovery; }
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
title_is() { [ "$(xdotool getwindowname "$main")" = "Zantiro Scene Builder - $1" ]; }
question_gone() { ! has_window "^Recover Unsaved Changes"; }

# start [project file]
start() {
    (cd "$work" && exec "$program" -qwindowgeometry 1280x900+0+0 "$@") &
    app_pid=$!
    wait_for 300 has_window "^Zantiro Scene Builder - " || fail "no window appeared"
    main=$(visible_window "^Zantiro Scene Builder - ")
}

# Keys go to the window that has the input focus, as typed on a keyboard.
type_into() {
    xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"
}

# The tool bar's add-comment button: the bar's buttons have fixed places from the left. The
# pointer leaves first: a move onto the place it already is would never be seen.
add_comment() { xdotool mousemove 640 600 mousemove --sync 157 56 click 1; }

crash_with_an_edit() {
    start "$show"
    add_comment
    wait_for 100 copy_holds "Enter comment" || fail "no recovery copy of the edit appeared"
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null
    [ "$(copy_count)" = 1 ] || fail "the copy did not survive the crash"
}

# A start without changes keeps no copy.
start "$show"
sleep 0.6
[ "$(copy_count)" = 0 ] || fail "a copy was kept of a project without changes"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null

# Recover, in a program started without a project: the edit comes back under the project's
# name, unsaved; Ctrl+S saves it and the copy goes.
crash_with_an_edit
start
wait_for 100 has_window "^Recover Unsaved Changes" || fail "the recovery question did not appear"
type_into "$(visible_window "^Recover Unsaved Changes")" Return
wait_for 50 question_gone || fail "the question stayed after Recover"
grep -q "Enter comment" "$show" && fail "the edit reached the project file before saving"
# Recovered changes are not saved yet: the title marks them.
wait_for 50 title_is "$show *" \
    || fail "the recovered project is not under its own file name: $(xdotool getwindowname "$main")"
type_into "$main" ctrl+s
wait_for 50 grep -q "Enter comment" "$show" || fail "the recovered edit was not saved"
wait_for 50 no_copies || fail "the copy stayed after saving"
echo "ok: Recover"

# Discard: the copy goes, the project is as saved.
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
cp "$show" "$work/saved.zpr"
crash_with_an_edit
start
wait_for 100 has_window "^Recover Unsaved Changes" || fail "the recovery question did not appear"
question=$(visible_window "^Recover Unsaved Changes")
type_into "$question" Tab
type_into "$question" Return
wait_for 50 no_copies || fail "Discard left the copy"
cmp -s "$show" "$work/saved.zpr" || fail "Discard changed the project file"
title_is "Untitled Project" || fail "Discard opened something: $(xdotool getwindowname "$main")"
echo "ok: Discard"

# A clean exit with Ctrl+Q, answered "Don't Save" in the exit question, leaves no copy.
add_comment
wait_for 100 copy_holds "Enter comment" || fail "no recovery copy of the edit appeared"
type_into "$main" ctrl+q
wait_for 100 has_window "^Exit Zantiro Scene Builder" || fail "Ctrl+Q did not ask"
type_into "$(visible_window "^Exit Zantiro Scene Builder")" alt+d
wait_for 100 exited || fail "the program did not exit"
wait "$app_pid" 2>/dev/null
[ "$(copy_count)" = 0 ] || fail "a clean exit left a copy"
echo "ok: clean exit"

# Two windows on the same project, the first crashes: the second keeps writing and saving its
# own copy and never touches the crashed one's, which the next start offers.
start "$show"
first_pid=$app_pid
add_comment
wait_for 100 copy_holds "Enter comment" || fail "no recovery copy of the first window's edit"
first_copy=$(find "$copies" -name '*.recovery')
(cd "$work" && exec "$program" -qwindowgeometry 1280x900+0+0 "$show") &
app_pid=$!
window_count() { xdotool search --onlyvisible --name "^Zantiro Scene Builder - " 2>/dev/null | wc -l; }
wait_for 300 eval '[ "$(window_count)" = 2 ]' || fail "no second window appeared"
sleep 0.5
add_comment
wait_for 100 eval '[ "$(copy_count)" = 2 ]' || fail "the second window kept no copy of its own"
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null
cp "$first_copy" "$work/first.copy"
second_copy() { find "$copies" -name '*.recovery' ! -path "$first_copy"; }
comments() { grep -o "Enter comment" "$(second_copy)" | wc -l; }
before=$(comments)
add_comment
wait_for 100 eval '[ "$(comments)" = $((before + 1)) ]' \
    || fail "the second window's copy did not follow its edits"
cmp -s "$first_copy" "$work/first.copy" || fail "the second window wrote the crashed one's copy"
main=$(visible_window "^Zantiro Scene Builder - ")
type_into "$main" ctrl+s
wait_for 50 eval '[ "$(copy_count)" = 1 ]' || fail "saving in the second window kept its copy"
cmp -s "$first_copy" "$work/first.copy" || fail "saving in the second window took the crashed one's copy"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
start
wait_for 100 has_window "^Recover Unsaved Changes" || fail "the crashed window's copy was not offered"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
echo "ok: a second window leaves a crashed one's copy alone"

if grep -E "^(Warning|Critical)" "$work/debugLog.txt" | grep -qiE "qml|\.js"; then
    fail "QML warnings in the log"
fi
exit 0
