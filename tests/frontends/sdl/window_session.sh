# Sourced by the window's Xvfb test and benchmark: a private Xvfb on a free
# display, the program started in its window there, and everything stopped
# and removed again on the way out.
# After start_window: $DISPLAY, $work (a scratch directory, the program's
# current directory), $app_pid and $wid (the window).

work=$(mktemp -d)
xvfb_pid='' app_pid='' wid=''
stop_session() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_session EXIT

# start_xvfb: a display of its own, whose number Xvfb picks itself and
# reports (-displayfd), so runs side by side never meet on one display.
# -noreset: by default the server resets when its last client leaves, and a
# client that connects during the reset is turned away; the program would
# then start right after the readiness check below has disconnected.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    if [[ -s $work/display ]] && grep -q '^[0-9]*$' "$work/display"; then
      export DISPLAY=":$(cat "$work/display")"
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "no Xvfb display could be started" >&2
  cat "$work/xvfb.log" >&2
  return 1
}

# start_window VITRANO: runs it with --window and waits for its window.
start_window() {
  (cd "$work" && exec "$1" --window >"$work/app.log" 2>&1) &
  app_pid=$!
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    wid=$(xdotool search --name '^Vitrano$' 2>/dev/null | head -1) && [[ -n $wid ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no window appeared" >&2
  kill -0 "$app_pid" 2>/dev/null || echo "the program has ended" >&2
  cat "$work/app.log" >&2
  return 1
}
