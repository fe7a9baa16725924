#!/usr/bin/env bash
# Glimso on a headless GNOME Shell, against the desktop's own screenshot tool and the bare
# portal call in the same session, in interleaved rounds: `glimso capture --screen 0 -o
# FILE` as a whole command (process start to exit, the PNG written) with a resident Glimso,
# `gnome-screenshot -f FILE`, and the portal's own time from call to answer
# (bench/portal_call.py, one long-lived caller as the resident is, which writes no PNG of
# its own). Glimso shares the desktop's home, as on a user's desktop, so that it reads the
# portal's picture in ~/Pictures as GNOME Shell writes it. Also prints the resident's part
# (request to done, from its log) and the goals: <= 0.5x gnome-screenshot, <= 1.1x the
# bare portal call.
#
#   bench/gnome_capture.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private headless GNOME session of its own (scripts/gnome-session).
default_rounds=15
session=gnome
source "$(dirname "$0")/desktop_session.sh"

foot sh -c 'ls -l /usr/bin | head -60; sleep 600' >/dev/null 2>&1 &
pids+=($!)
start_glimso

# The bare call from one caller that stays, asked once a line.
coproc PORTAL { /usr/bin/python3 "$bench_root/bench/portal_call.py" -; }
pids+=($PORTAL_PID)
tool() { wall gnome-screenshot -f "$work/shot.png"; }
portal() { echo >&"${PORTAL[1]}"; read -r ms <&"${PORTAL[0]}"; }
ours() { wall "$glimso" capture --screen 0 -o "$work/shot.png"; }
load_before=$(uptime | sed 's/.*load average: //')
interleave tool portal ours

# The resident's part of each measured capture: from the request to done, in its log.
resident=$(grep -E '\[capture\] (scripted capture requested|done )' "$log" | awk '
  { split($2, t, ":"); at = (t[1] * 3600 + t[2] * 60 + t[3]) * 1000 }
  /requested/ { asked = at; next }
  asked != "" { printf "%.0f\n", at - asked; asked = "" }' | tail -n "$rounds" | stats)
followed=$(grep -c "read as it was written" "$log" || true)

row() { printf '%-50s %9s %9s\n' "$1" ${2}; }
printf '%-50s %9s %9s\n' "GNOME Shell ($size), $rounds interleaved rounds, ms" "median" "p90"
tool_stats=$(stats <"$work/times.tool")
portal_stats=$(stats <"$work/times.portal")
ours_stats=$(stats <"$work/times.ours")
row "gnome-screenshot -f FILE" "$tool_stats"
row "the bare portal call (call to answer)" "$portal_stats"
row "glimso capture --screen 0 -o FILE" "$ours_stats"
row "  of which the resident (request to done)" "$resident"
printf '%-50s %9s  (goal <= 0.50x)\n' "  against gnome-screenshot" "$(ratio "$ours_stats" "$tool_stats")"
printf '%-50s %9s  (goal <= 1.10x)\n' "  against the bare portal call" "$(ratio "$ours_stats" "$portal_stats")"
echo "pictures read as GNOME Shell wrote them: $followed of $((rounds + 3)); load $load_before"
