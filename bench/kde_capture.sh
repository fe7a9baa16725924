#!/usr/bin/env bash
# Glimso on a headless KDE Plasma (KWin 5.27 on Wayland), against spectacle in the same
# session: `glimso capture --screen 0 -o FILE` as a whole command (process start to exit,
# the PNG written), with a resident Glimso, against `spectacle -b -n -f -o FILE`; through
# KWin's screenshot interface (Glimso's desktop entry lets it) and through the desktop
# portal (GLIMSO_WAYLAND_CAPTURE=portal); and the bare KWin call, as Glimso's freeze log
# times it.
#
#   bench/kde_capture.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private headless KDE session of its own (scripts/kde-session, 1920x1080 by
# default).
default_rounds=15
source "$(dirname "$0")/bench_options.sh"
if [ -z "${GLIMSO_KDE_SESSION_DIR:-}" ]; then
  exec "$bench_root/scripts/kde-session" --private-home --size "$size" -- \
    env GLIMSO_BUILD="$build" GLIMSO_BENCH_SIZE="$size" GLIMSO_BENCH_ROUNDS="$rounds" bash "$0"
fi

work=$(mktemp -d)
export XDG_STATE_HOME=$work/state
mkdir -p "$XDG_STATE_HOME/Glimso"
printf '{"onboardingCompleted": true}\n' >"$XDG_STATE_HOME/Glimso/onboarding.json"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work" "$HOME"/Pictures/*' EXIT
"$glimso" settings set saveFolder "$work/shots"
"$glimso" settings set playSound false
# KWin lets Glimso use its screenshot interface through the desktop entry naming its binary.
XDG_DATA_HOME=$GLIMSO_KDE_SESSION_DIR/share XDG_CONFIG_HOME=$work/trust "$glimso" --install-desktop-integration >/dev/null
XDG_CACHE_HOME=$GLIMSO_KDE_HOME/cache kbuildsycoca5 --noincremental >/dev/null 2>&1 || true

# Something on the screen besides the background.
GDK_BACKEND=wayland gtk3-demo >/dev/null 2>&1 &
pids+=($!)
sleep 1

times_ms() {
  local i start
  for ((i = 0; i < rounds + 3; i++)); do
    rm -f "$work/shot.png"
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    [ $i -lt 3 ] || echo $(( ($(date +%s%N) - start) / 1000000 ))
  done
}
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
ratio() { awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.2fx", a / b }'; }

printf '%-58s %9s %9s\n' "KDE Plasma ($size), $rounds rounds" "median" "p90"
row() { printf '%-58s %6s ms %6s ms\n' "$1" $2; }
spectacle_stats=$(times_ms spectacle -b -n -f -o "$work/shot.png" | stats)
row "spectacle -b -n -f -o FILE" "$spectacle_stats"
for mode in kwin portal; do
  if [ $mode = portal ]; then start_glimso GLIMSO_WAYLAND_CAPTURE=portal; else start_glimso; fi
  # Until KWin has read the desktop entry it refuses, and the portal serves.
  for _ in $(seq 50); do
    "$glimso" capture --screen 0 -o "$work/shot.png" >/dev/null 2>&1
    [ $mode = portal ] || ! grep -E 'KWin refused|KWin lets' "$log" | tail -1 | grep -q refused && break
    sleep 0.2
  done
  capture_stats=$(times_ms "$glimso" capture --screen 0 -o "$work/shot.png" | stats)
  row "glimso capture --screen 0 -o FILE ($mode)" "$capture_stats"
  printf '%-58s %9s\n' "  against spectacle" "$(ratio "$capture_stats" "$spectacle_stats")"
  stop_glimso
done
