# Shared set-up of the X11 end-to-end latency scripts (sourced, not run): the options and
# statistics of bench_options.sh, the private X session, and a resident Glimso with its
# own settings. The script sets default_rounds before sourcing this.
source "$(dirname "${BASH_SOURCE[0]}")/bench_options.sh"

# Outside a session: start a private one of the chosen size and run this script in it.
if [ -z "${GLIMSO_X11_SESSION_DIR:-}" ]; then
  exec "$bench_root/scripts/x11-session" --private-home --size "$size" -- \
    env GLIMSO_BUILD="$build" GLIMSO_BENCH_SIZE="$size" GLIMSO_BENCH_ROUNDS="$rounds" bash "$0"
fi

log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
log_count() { grep -c -- "$1" "$log" 2>/dev/null || true; }
# Waits up to $1 seconds for a command to succeed.
wait_until() {
  local seconds=$1; shift
  local end=$(( $(date +%s%N) + seconds * 1000000000 ))
  while [ "$(date +%s%N)" -lt $end ]; do "$@" >/dev/null 2>&1 && return 0; sleep 0.01; done
  return 1
}
has_tool() { command -v "$1" >/dev/null 2>&1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

glimso_pid=
stop_glimso() { [ -z "$glimso_pid" ] || { kill "$glimso_pid" 2>/dev/null; wait "$glimso_pid" 2>/dev/null || true; }; }
# A resident Glimso saving PNG files into $1, with the pointer parked on the screen.
start_glimso() {
  "$glimso" settings set saveFolder "$1"
  "$glimso" 2>/dev/null &
  glimso_pid=$!
  wait_until 15 grep -q "\[app\] launch Glimso" "$log" || { echo "$0: Glimso did not start" >&2; exit 1; }
  xdotool mousemove 960 540
}

# Flameshot, as a peer, with quiet settings (no help text, tray icon, notifications or
# update check), saving into $1.
quiet_flameshot() {
  mkdir -p "$XDG_CONFIG_HOME/flameshot"
  cat >"$XDG_CONFIG_HOME/flameshot/flameshot.ini" <<INI
[General]
showHelp=false
showStartupLaunchMessage=false
showDesktopNotification=false
checkForUpdates=false
disabledTrayIcon=true
savePath=$1
INI
}
