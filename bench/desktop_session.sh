# Shared set-up of the benchmarks on a Wayland desktop (sourced, not run): the options and
# statistics of bench_options.sh, a private session of that desktop, Glimso's own state and
# settings, and a resident Glimso. The script sets default_rounds and session (gnome, kde
# or wayland: scripts/SESSION-session) before sourcing this.
#
#   start_glimso [ENV=VALUE...]  starts a resident Glimso ($glimso_pid) and waits for its launch
#   stop_glimso                  ends it
# $work is the script's own folder and $log Glimso's log; the EXIT trap ends the processes
# in pids and removes $work.
source "$(dirname "${BASH_SOURCE[0]}")/bench_options.sh"

# gnome-session sizes its monitor with --monitor; GNOME and KDE keep the session's home, as
# a user's desktop and Glimso share one (their portals write into its Pictures, where
# Glimso reads the picture as it is written; the trap empties it), sway gets one of its own.
case $session in
  gnome) session_dir=${GLIMSO_GNOME_SESSION_DIR:-} size_option=--monitor own_home= ;;
  kde) session_dir=${GLIMSO_KDE_SESSION_DIR:-} size_option=--size own_home= ;;
  wayland) session_dir=${GLIMSO_WAYLAND_SESSION_DIR:-} size_option=--size own_home=yes ;;
  *) echo "$0: unknown session \"$session\"" >&2; exit 2 ;;
esac
# Outside a session: start a private one of the chosen size and run this script in it.
if [ -z "$session_dir" ]; then
  exec "$bench_root/scripts/$session-session" --private-home "$size_option" "$size" -- \
    env GLIMSO_BUILD="$build" GLIMSO_BENCH_SIZE="$size" GLIMSO_BENCH_ROUNDS="$rounds" bash "$0"
fi

work=$(mktemp -d)
export XDG_STATE_HOME=$work/state
mkdir -p "$XDG_STATE_HOME/Glimso"
if [ -n "$own_home" ]; then export HOME=$work/home; mkdir -p "$HOME"; fi
printf '{"onboardingCompleted": true}\n' >"$XDG_STATE_HOME/Glimso/onboarding.json"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
pids=()
if [ -n "$own_home" ]; then
  trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
else
  trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work" "$HOME"/Pictures/*' EXIT
fi
"$glimso" settings set saveFolder "$work/shots"
"$glimso" settings set playSound false

launches() { local n; n=$(grep -c "launch Glimso" "$log" 2>/dev/null) || true; echo "${n:-0}"; }
start_glimso() { # [ENV=VALUE...]
  local before
  before=$(launches)
  env "$@" "$glimso" 2>>"$work/glimso.err" &
  glimso_pid=$!
  pids+=($glimso_pid)
  for _ in $(seq 150); do
    [ "$(launches)" -gt "$before" ] && return 0
    sleep 0.1
  done
  echo "$0: Glimso did not start" >&2; cat "$work/glimso.err" >&2; exit 1
}
stop_glimso() { kill "$glimso_pid" 2>/dev/null; wait "$glimso_pid" 2>/dev/null || true; }
