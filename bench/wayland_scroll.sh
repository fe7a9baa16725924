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
# On sway (scripts/wayland-session) unless GLIMSO_BENCH_DESKTOP is kde or gnome
# (scripts/kde-session, scripts/gnome-session; on GNOME the page is a GTK 3 text view of
# 20 screens of lines, and the run's time includes the portal's dialog, answered by
# keys).
default_rounds=3
session=${GLIMSO_BENCH_DESKTOP:-wayland}
source "$(dirname "$0")/desktop_session.sh"

page_app=$build/tests/glimso_scrolling_page
[ -x "$page_app" ] || { echo "$0: $page_app is missing; build first (make build)" >&2; exit 1; }
# The page's window without Qt's own title bar: its viewport is then where the window is.
export QT_WAYLAND_DISABLE_WINDOWDECORATION=1
case $session in
  wayland)
    wtype -s 600000 >/dev/null 2>&1 & # a keyboard on the seat, for the Esc grab
    pids+=($!)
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
    ;;
  kde)
    # KWin gives Glimso its fake input (and its screenshots) through the desktop entry.
    XDG_DATA_HOME=$GLIMSO_KDE_SESSION_DIR/share XDG_CONFIG_HOME=$work/trust "$glimso" --install-desktop-integration >/dev/null
    XDG_CACHE_HOME=$GLIMSO_KDE_HOME/cache kbuildsycoca5 --noincremental >/dev/null 2>&1 || true
    # The page's window, from a KWin script, which prints into KWin's log.
    page_window() {
      local script=$work/where.js id
      printf 'var all = workspace.clientList();
for (var i = 0; i < all.length; ++i) if (all[i].resourceClass == "glimso_scrolling_page") print("glimso-bench-page " + all[i].frameGeometry.x + " " + all[i].frameGeometry.y);
' >"$script"
      id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        "string:$script" string:glimsobench | awk '/int32/ { print $2 }')
      dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null 2>&1
      sleep 0.2
      dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
        string:glimsobench >/dev/null 2>&1
      grep -o 'glimso-bench-page [0-9]* [0-9]*' "$GLIMSO_KDE_SESSION_DIR/kwin.log" | tail -n1 | cut -d' ' -f2-
    }
    ;;
  gnome)
    # GNOME asks at every run (its portal keeps no remote desktop grant): the dialog is
    # answered from mutter's keyboard; its time is in the run's. The page is a GTK 3 text
    # view over the work area, so that its place needs no window list.
    answer_dialog() {
      for _ in $(seq 60); do
        gnome-screenshot -f "$work/dialog.png" >/dev/null 2>&1
        tesseract "$work/dialog.png" - 2>/dev/null | grep -q "Allow remote interaction" && break
        sleep 0.2
      done
      /usr/bin/python3 "$bench_root/tests/harness/gnome_portal_answer.py" share
    }
    ;;
  *) echo "$0: no scrolling benchmark on $session" >&2; exit 2 ;;
esac
start_glimso
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

printf "%-10s %7s %10s %12s %22s\n" area frames "page px" "run ms" "ms/frame beyond waits"
for area in 400x500 1600x900; do
  w=${area%x*} h=${area#*x}
  runs=() beyond=() frames= height=
  for _ in $(seq "$rounds"); do
    # A fresh page each round, at its top.
    if [ "$session" = gnome ]; then
      /usr/bin/python3 "$bench_root/tests/harness/text_page.py" $((20 * h / 19)) --maximize >/dev/null 2>&1 &
      page=$!
      sleep 3
      x=0 y=100
    else
      "$page_app" --rows $((20 * h)) --width "$w" --height "$h" >/dev/null 2>&1 &
      page=$!
      [ "$session" = kde ] && sleep 1 # KWin lists it once it is mapped
      place=
      for _ in $(seq 100); do place=$(page_window); [ -n "$place" ] && break; sleep 0.1; done
      [ -n "$place" ] || { echo "$0: the page's window did not appear" >&2; exit 1; }
      sleep 1
      read -r x y <<<"$place"
    fi
    start=$(now_ms)
    timeout 120 "$glimso" capture --scroll --region "$x,$y,$w,$h" -o "$work/run.png" >/dev/null &
    run=$!
    [ "$session" = gnome ] && answer_dialog
    wait $run
    runs+=($(( $(now_ms) - start )))
    line=$(grep "scroll: [0-9]* frames" "$log" | tail -n1)
    frames=$(sed -E 's/.*scroll: ([0-9]+) frames.*/\1/' <<<"$line")
    height=$(sed -E 's/.* frames, ([0-9]+) px high.*/\1/' <<<"$line")
    beyond+=($(sed -E 's/.* ([0-9]+) ms per frame beyond the waits.*/\1/' <<<"$line"))
    kill "$page" 2>/dev/null; wait "$page" 2>/dev/null || true
    sleep 0.5 # its window gone before the next one's place is asked
  done
  printf "%-10s %7s %10s %12s %22s\n" "$area" "$frames" "$height" \
    "$(printf '%s\n' "${runs[@]}" | stats | cut -d' ' -f1)" "$(printf '%s\n' "${beyond[@]}" | stats | cut -d' ' -f1)"
done
