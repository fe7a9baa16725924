#!/usr/bin/env bash
# From the shortcut or command to the overlay mapped and painted (glimso_x_event_watch:
# MapNotify, then DAMAGE covering 90 % of the window), Glimso against ksnip's rectangle
# mode and Flameshot's `gui`, all three resident in the same private X session and
# measured in interleaved rounds (the order rotates every round):
#   start  the first capture after start-up: the three are started together, and each is
#          asked once 12 s later, with the tray up; their resident memory (RSS and PSS) is
#          read just before;
#   warm   rounds 0.3 s apart;
#   idle   each round after --idle seconds (30) without any capture.
# Glimso is asked by its shortcut Ctrl+Alt+P and ksnip by Ctrl+Alt+R (its rectangle-area
# hot key, set here), both pressed by `xdotool key`; Flameshot by `flameshot gui` (a D-Bus
# client to its daemon). Prints medians and p90 per phase and tool, Glimso's ratios to
# the peers (goals: at most 0.5 of ksnip and 0.25 of Flameshot), and the load.
#
#   bench/overlay_vs_peers.sh [--build DIR] [--size WxH] [--rounds N] [--idle S] [--starts N]
#
# Needs ksnip and flameshot (scripts/install-deps) and DIR/bench/glimso_x_event_watch.
idle_s=30
starts=3
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --idle) idle_s=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
set -- "${args[@]+"${args[@]}"}"
export GLIMSO_BENCH_IDLE=${GLIMSO_BENCH_IDLE:-$idle_s} GLIMSO_BENCH_STARTS=${GLIMSO_BENCH_STARTS:-$starts}
default_rounds=7
source "$(dirname "$0")/e2e_session.sh"
idle_s=$GLIMSO_BENCH_IDLE starts=$GLIMSO_BENCH_STARTS

for tool in ksnip flameshot xdotool; do
  has_tool "$tool" || { echo "$0: $tool is missing; run scripts/install-deps" >&2; exit 1; }
done
watch=$build/bench/glimso_x_event_watch
[ -x "$watch" ] || { echo "$0: $watch is missing (install libxcb-damage0-dev and rebuild)" >&2; exit 1; }
results=$(mktemp -d)
folder=$results/saved
mkdir "$folder"
ksnip_pid= flameshot_pid=
stop_peers() {
  local pid
  for pid in $ksnip_pid $flameshot_pid; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  ksnip_pid= flameshot_pid=
}
trap 'stop_glimso; stop_peers; rm -rf "$results"' EXIT
load_before=$(uptime | sed 's/.*load average: //')

# Quiet peers: tray icon (ksnip), no help texts, notifications, update checks or editors.
mkdir -p "$XDG_CONFIG_HOME/ksnip"
cat >"$XDG_CONFIG_HOME/ksnip/ksnip.conf" <<EOF
[Application]
UseTrayIcon=true
StartMinimizedToTray=true
MinimizeToTray=true
CloseToTray=true
UseSingleInstance=true
AutoCopyToClipboardNewCaptures=false
AutoSaveNewCaptures=false
TrayIconNotificationsEnabled=false
[HotKeys]
GlobalHotKeysEnabled=true
RectAreaHotKey=Ctrl+Alt+R
[ImageGrabber]
FreezeImageWhileSnippingEnabled=true
[SnippingArea]
ShowSnippingAreaInfoText=false
EOF
quiet_flameshot "$folder"

start_all() {
  rm -f "$log"
  start_glimso "$folder"
  ksnip >/dev/null 2>&1 &
  ksnip_pid=$!
  flameshot >/dev/null 2>&1 &
  flameshot_pid=$!
}
stop_all() { stop_glimso; glimso_pid=; stop_peers; }

visible_windows_of() { { xdotool search --onlyvisible --class "$1" 2>/dev/null || true; } | wc -l; }
windows_back_to() { [ "$(visible_windows_of "$1")" -le "$2" ]; }
# ask PHASE TOOL: one request to the tool, dismissed with Esc; "map paint" goes to a file.
ask() {
  local phase=$1 tool=$2 before out
  local -a command
  case $tool in
    glimso) command=(xdotool key ctrl+alt+p) ;;
    ksnip) command=(xdotool key ctrl+alt+r) ;;
    flameshot) command=(flameshot gui) ;;
  esac
  before=$(visible_windows_of "$tool")
  if out=$("$watch" --class "$tool" --timeout 10000 -- "${command[@]}" 2>/dev/null); then
    echo "$out" >>"$results/$phase.$tool"
  else
    echo "$0: $phase round of $tool timed out" >&2
  fi
  for _ in 1 2 3 4 5 6 7 8; do
    xdotool key Escape
    wait_until 1 windows_back_to "$tool" "$before" && break
  done
  sleep 0.3
}
tools=(glimso ksnip flameshot)
# round PHASE N: the three tools, the order rotated by N.
round() {
  local i
  for ((i = 0; i < 3; i++)); do ask "$1" "${tools[$(( (i + $2) % 3 ))]}"; done
}
megabytes() { awk -v key="$2:" '$1 == key { printf "%.1f", $2 / 1024 }' "$1" 2>/dev/null; }
memory_of() { # memory_of PHASE TOOL PID
  echo "$(megabytes /proc/$3/status VmRSS) $(megabytes /proc/$3/smaps_rollup Pss)" >>"$results/$1.mem.$2"
}
xserver=$(pgrep -P "$PPID" -x Xvfb | head -n1 || true)

for ((s = 0; s < starts; s++)); do
  start_all
  sleep 12
  memory_of start glimso "$glimso_pid"
  memory_of start ksnip "$ksnip_pid"
  [ -z "$xserver" ] || memory_of start X "$xserver"
  round start "$s"
  if ((s < starts - 1)); then stop_all; fi
done
for ((r = 0; r < rounds; r++)); do round warm "$r"; done
for ((r = 0; r < rounds; r++)); do
  sleep "$idle_s"
  memory_of idle glimso "$glimso_pid"
  memory_of idle ksnip "$ksnip_pid"
  [ -z "$xserver" ] || memory_of idle X "$xserver"
  round idle "$r"
done
stop_all

column_of() { if [ -s "$1" ]; then cut -d' ' -f"$2" "$1"; fi; }
median_of() { column_of "$1" "$2" | stats | cut -d' ' -f1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else print "-" }'; }
echo
echo "Overlay latency at $size, ms from the request (median / p90), $rounds rounds ($starts after start-up), interleaved"
echo "load: before $load_before, after $(uptime | sed 's/.*load average: //')"
printf "%-8s %-10s %15s %15s %6s\n" phase tool map paint runs
for phase in start warm idle; do
  for tool in "${tools[@]}"; do
    f=$results/$phase.$tool
    printf "%-8s %-10s %15s %15s %6s\n" "$phase" "$tool" "$(column_of "$f" 1 | stats | tr ' ' /)" \
      "$(column_of "$f" 2 | stats | tr ' ' /)" "$([ -s "$f" ] && wc -l <"$f" || echo 0)"
  done
done
echo
echo "Glimso's painted overlay against the peers' (ratio of medians; goals <= 0.50 ksnip, <= 0.25 flameshot)"
missed=0
for phase in start warm idle; do
  g=$(median_of "$results/$phase.glimso" 2)
  k=$(ratio "$g" "$(median_of "$results/$phase.ksnip" 2)")
  f=$(ratio "$g" "$(median_of "$results/$phase.flameshot" 2)")
  verdict=ok
  awk -v k="$k" -v f="$f" 'BEGIN { exit !(k != "-" && f != "-" && k <= 0.5 && f <= 0.25) }' || { verdict=MISSED; missed=1; }
  printf "%-8s glimso/ksnip %5s   glimso/flameshot %5s   %s\n" "$phase" "$k" "$f" "$verdict"
done
echo
echo "Resident memory, MB (RSS / PSS medians; the X server's whole RSS for reference)"
for phase in start idle; do
  for who in glimso ksnip X; do
    f=$results/$phase.mem.$who
    [ -s "$f" ] || continue
    printf "%-8s %-8s rss %7s   pss %7s\n" "$phase" "$who" "$(median_of "$f" 1)" "$(median_of "$f" 2)"
  done
done
exit $missed
