#!/usr/bin/env bash
# The resident Glimso's memory, its tray icon shown: idle 12 s after start, right after one
# capture and 10 s later, and 10 s after bursts of 30 and 200 whole-screen captures
# (`glimso capture --screen 0`). Prints the resident set (VmRSS) and the proportional set
# (Pss, shared pages divided among their users) in MB, and the X server's resident set,
# which holds the parked capture buffers between captures. With ksnip installed, its idle
# resident set (tray icon shown, 12 s after start) is printed for comparison.
#
#   bench/resident_memory.sh [--build DIR] [--size WxH] [--rounds N]
#
# --rounds is ignored. Runs in a private X session of its own (1920x1080 by default).
default_rounds=1
source "$(dirname "$0")/e2e_session.sh"

out=$(mktemp -d)
trap 'kill $term 2>/dev/null; stop_glimso; rm -rf "$out"' EXIT
xterm -geometry 100x30+100+100 -e sleep 3600 &
term=$!
xserver=$(pgrep -P "$PPID" -x Xvfb | head -n1 || true)
x_before=$(awk '$1 == "VmRSS:" { printf "%.1f", $2 / 1024 }' /proc/$xserver/status 2>/dev/null || echo -)
start_glimso "$out"
sleep 12

megabytes() { awk -v key="$2:" '$1 == key { printf "%.1f", $2 / 1024 }' "$1"; }
report() { # report WHAT
  printf '%-34s rss %6s MB   pss %6s MB   X server rss %6s MB\n' "$1" \
    "$(megabytes /proc/$glimso_pid/status VmRSS)" "$(megabytes /proc/$glimso_pid/smaps_rollup Pss)" \
    "$(megabytes /proc/$xserver/status VmRSS)"
}
captures() { # captures N
  local i
  for ((i = 0; i < $1; i++)); do "$glimso" capture --screen 0 -o "$out/shot.png" >/dev/null; done
}

echo "resident memory at $size (the X server's rss before Glimso started: $x_before MB)"
report "idle"
captures 1
report "right after 1 capture"
sleep 10
report "10 s after 1 capture"
captures 30
report "right after 30 captures"
sleep 10
report "10 s after 30 captures"
captures 200
sleep 10
report "10 s after 200 captures"
stop_glimso
glimso_pid=
if command -v ksnip >/dev/null; then
  mkdir -p "$XDG_CONFIG_HOME/ksnip"
  printf '[Application]\nUseTrayIcon=true\nStartMinimizedToTray=true\n' >"$XDG_CONFIG_HOME/ksnip/ksnip.conf"
  ksnip >/dev/null 2>&1 &
  ksnip_pid=$!
  sleep 12
  printf '%-34s rss %6s MB   pss %6s MB\n' "ksnip idle, 12 s after start" "$(megabytes /proc/$ksnip_pid/status VmRSS)" \
    "$(megabytes /proc/$ksnip_pid/smaps_rollup Pss)"
  kill $ksnip_pid 2>/dev/null; wait $ksnip_pid 2>/dev/null || true
fi
