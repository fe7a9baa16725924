#!/usr/bin/env bash
# The resident Glimso's memory: idle 10 s after start, right after one capture and 10 s later,
# and 10 s after bursts of 30 and 200 whole-screen captures (`glimso capture --screen 0`).
# Prints the resident set (VmRSS) and the proportional set (Pss, shared pages divided
# among their users) in MB.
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
start_glimso "$out"
sleep 10

megabytes() { awk -v key="$2:" '$1 == key { printf "%.1f", $2 / 1024 }' "$1"; }
report() { # report WHAT
  printf '%-34s rss %6s MB   pss %6s MB\n' "$1" "$(megabytes /proc/$glimso_pid/status VmRSS)" \
    "$(megabytes /proc/$glimso_pid/smaps_rollup Pss)"
}
captures() { # captures N
  local i
  for ((i = 0; i < $1; i++)); do "$glimso" capture --screen 0 -o "$out/shot.png" >/dev/null; done
}

echo "resident memory at $size"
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
