# Sourced by the end-to-end scripts: starts a display of their own in $work (sets xvfb_pid, which
# their exit trap stops) and points the program at it. Needs fail() and $work.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
exec 3>&-
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software QT_GSTREAMER_PLAYBIN_AUDIOSINK=fakesink
unset QT_QUICK_BACKEND_DISABLE
