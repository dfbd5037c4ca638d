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

# start_xvfb FIRST LAST: the first display number in the range nobody uses;
# Xvfb itself refuses one that is taken meanwhile, and the next is tried.
start_xvfb() {
  local n
  for n in $(seq "$1" "$2"); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.05; done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=''
  done
  echo "no Xvfb display could be started" >&2
  cat "$work/xvfb.log" >&2
  return 1
}

# start_window VITRANO: runs it with --window and waits for its window.
start_window() {
  (cd "$work" && exec "$1" --window >"$work/app.log" 2>&1) &
  app_pid=$!
  for _ in $(seq 200); do
    wid=$(xdotool search --name '^Vitrano$' 2>/dev/null | head -1) && [[ -n $wid ]] && return 0
    sleep 0.1
  done
  echo "no window appeared" >&2
  cat "$work/app.log" >&2
  return 1
}
