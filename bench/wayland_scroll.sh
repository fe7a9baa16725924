#!/usr/bin/env bash
# Scrolling captures on a headless Wayland desktop: `glimso capture --scroll --region` over
# a Qt scroll area (`glimso_scrolling_page`) of 20 screens, at 400x500 and 1600x900 (each
# run ends at its 30 frames). Prints, per area, the run's wall time (the command, its 0.25 s
# start and 29 waits of 0.35 s included), the page height joined and Glimso's own time per
# frame beyond the waits (picture, signature, matching, joining, the scroll and the pointer's
# moves), from Glimso's log. Goal: 30 ms a frame at 1920x1080.
#
#   bench/wayland_scroll.sh [--build DIR] [--size WxH] [--rounds N]
#
# On sway (scripts/wayland-session) unless GLIMSO_BENCH_DESKTOP names kde or gnome.
default_rounds=3
session=${GLIMSO_BENCH_DESKTOP:-wayland}
source "$(dirname "$0")/desktop_session.sh"

page_app=$build/tests/glimso_scrolling_page
[ -x "$page_app" ] || { echo "$0: $page_app is missing; build first (make build)" >&2; exit 1; }
wtype -s 600000 >/dev/null 2>&1 & # a keyboard on the seat, for the Esc grab
pids+=($!)
start_glimso

# The page's window, floated by sway: its place in the layout.
page_window() {
  swaymsg -r -t get_tree | python3 -c '
import json, sys
def find(node):
    if node.get("app_id") == "glimso_scrolling_page":
        r, g = node["rect"], node.get("window_rect", {})
        return "%d %d" % (r["x"] + g.get("x", 0), r["y"] + g.get("y", 0))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child)
        if found: return found
print(find(json.load(sys.stdin)) or "")'
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

printf "%-10s %7s %10s %12s %22s\n" area frames "page px" "run ms" "ms/frame beyond waits"
for area in 400x500 1600x900; do
  w=${area%x*} h=${area#*x}
  runs=() beyond=() frames= height=
  for _ in $(seq "$rounds"); do
    # A fresh page each round, at its top.
    "$page_app" --rows $((20 * h)) --width "$w" --height "$h" >/dev/null 2>&1 &
    page=$!
    place=
    for _ in $(seq 100); do place=$(page_window); [ -n "$place" ] && break; sleep 0.1; done
    [ -n "$place" ] || { echo "$0: the page's window did not appear" >&2; exit 1; }
    sleep 1
    read -r x y <<<"$place"
    start=$(now_ms)
    timeout 120 "$glimso" capture --scroll --region "$x,$y,$w,$h" -o "$work/run.png" >/dev/null
    runs+=($(( $(now_ms) - start )))
    line=$(grep "scroll: [0-9]* frames" "$log" | tail -n1)
    frames=$(sed -E 's/.*scroll: ([0-9]+) frames.*/\1/' <<<"$line")
    height=$(sed -E 's/.* frames, ([0-9]+) px high.*/\1/' <<<"$line")
    beyond+=($(sed -E 's/.* ([0-9]+) ms per frame beyond the waits.*/\1/' <<<"$line"))
    kill "$page" 2>/dev/null; wait "$page" 2>/dev/null || true
  done
  printf "%-10s %7s %10s %12s %22s\n" "$area" "$frames" "$height" \
    "$(printf '%s\n' "${runs[@]}" | stats | cut -d' ' -f1)" "$(printf '%s\n' "${beyond[@]}" | stats | cut -d' ' -f1)"
done
