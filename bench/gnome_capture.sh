#!/usr/bin/env bash
# Glimso on a headless GNOME Shell, against the desktop's own screenshot tool and the bare
# portal call in the same session: `glimso capture --screen 0 -o FILE` as a whole command
# (process start to exit, the PNG written) with a resident Glimso, against
# `gnome-screenshot -f FILE`, and against the portal's own time from call to answer
# (bench/portal_call.py, which writes no PNG of its own).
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

row() { printf '%-48s %9s %9s\n' "$1" ${2}; }

printf '%-48s %9s %9s\n' "GNOME Shell ($size), $rounds rounds, ms" "median" "p90"
tool=$(times_ms gnome-screenshot -f "$work/shot.png" | stats)
row "gnome-screenshot -f FILE" "$tool"
portal=$(/usr/bin/python3 "$bench_root/bench/portal_call.py" $((rounds + 3)) | tail -n +4 | stats)
row "the bare portal call (call to answer)" "$portal"
ours=$(times_ms "$glimso" capture --screen 0 -o "$work/shot.png" | stats)
row "glimso capture --screen 0 -o FILE" "$ours"
printf '%-48s %9s\n' "  against gnome-screenshot" "$(ratio "$ours" "$tool")"
printf '%-48s %9s\n' "  against the bare portal call" "$(ratio "$ours" "$portal")"
