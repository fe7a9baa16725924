#!/usr/bin/env bash
# Glimso on a headless KDE Plasma (KWin 5.27 on Wayland), against spectacle in the same
# session, in interleaved rounds: `glimso capture --screen 0 -o FILE` as a whole command
# (process start to exit, the PNG written), with a resident Glimso, against `spectacle -b
# -n -f -o FILE`; through KWin's screenshot interface (Glimso's desktop entry lets it) and
# through the desktop portal (GLIMSO_WAYLAND_CAPTURE=portal).
#
#   bench/kde_capture.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private headless KDE session of its own (scripts/kde-session, 1920x1080 by
# default).
default_rounds=15
session=kde
source "$(dirname "$0")/desktop_session.sh"
# KWin lets Glimso use its screenshot interface through the desktop entry naming its binary.
XDG_DATA_HOME=$GLIMSO_KDE_SESSION_DIR/share XDG_CONFIG_HOME=$work/trust "$glimso" --install-desktop-integration >/dev/null
XDG_CACHE_HOME=$GLIMSO_KDE_HOME/cache kbuildsycoca5 --noincremental >/dev/null 2>&1 || true

# Something on the screen besides the background.
GDK_BACKEND=wayland gtk3-demo >/dev/null 2>&1 &
pids+=($!)
sleep 1

peer() { wall spectacle -b -n -f -o "$work/shot.png"; }
ours() { wall "$glimso" capture --screen 0 -o "$work/shot.png"; }
printf '%-58s %9s %9s\n' "KDE Plasma ($size), $rounds interleaved rounds" "median" "p90"
row() { printf '%-58s %6s ms %6s ms\n' "$1" $2; }
for mode in kwin portal; do
  if [ $mode = portal ]; then start_glimso GLIMSO_WAYLAND_CAPTURE=portal; else start_glimso; fi
  # Until KWin has read the desktop entry it refuses, and the portal serves.
  for _ in $(seq 50); do
    "$glimso" capture --screen 0 -o "$work/shot.png" >/dev/null 2>&1
    [ $mode = portal ] || ! grep -E 'KWin refused|KWin lets' "$log" | tail -1 | grep -q refused && break
    sleep 0.2
  done
  rm -f "$work"/times.*
  interleave peer ours
  spectacle_stats=$(stats <"$work/times.peer")
  capture_stats=$(stats <"$work/times.ours")
  row "spectacle -b -n -f -o FILE (beside $mode)" "$spectacle_stats"
  row "glimso capture --screen 0 -o FILE ($mode)" "$capture_stats"
  printf '%-58s %9s\n' "  against spectacle" "$(ratio "$capture_stats" "$spectacle_stats")"
  stop_glimso
done
