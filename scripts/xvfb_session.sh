# The X session that the window scripts share; sourced, not run. It gives:
#   free_display            the first display number from 90 on that nobody holds
#   start_xvfb N LOG        Xvfb on display N (1280 x 1024) with DISPLAY set to it and
#                           its process in xvfb_pid, once its socket is there
#   wait_for_window         the editor's window id in window, within 10 s; false if none

free_display() {
  local n
  for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      echo "$n"
      return
    fi
  done
  echo "$0: no free X display" >&2
  exit 1
}

start_xvfb() {
  local number="$1" log="$2"
  export DISPLAY=":$number"
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
  done
}

wait_for_window() {
  window=""
  for _ in $(seq 100); do
    window="$(xdotool search --name '^vgasprite$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}
