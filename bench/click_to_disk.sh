#!/usr/bin/env bash
# Time from the click that accepts a whole-screen pick to the PNG in the save folder,
# with a resident Glimso. The pointer rests on the bare desktop (openbox draws no desktop
# window), so the screen itself is the pick; every file's pixel size is checked. The
# file is published atomically, so its appearance means it is complete: watched with
# inotifywait when inotify-tools is installed, else by polling every few ms. The click
# is `xdotool click 1`, whose start-up and press-to-release pause (about 20 ms) are
# included; the time from Glimso's own "picked" log line (ms resolution) is shown too.
#
#   bench/click_to_disk.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private X session of its own (scripts/x11-session, 1920x1080 by default).
default_rounds=10
source "$(dirname "$0")/e2e_session.sh"

work=$(mktemp -d)
folder=$work/saved
mkdir "$folder"
watcher=
stop_watcher() { [ -z "$watcher" ] || { kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null || true; watcher=; }; }
trap 'stop_watcher; stop_glimso; rm -rf "$work"' EXIT
start_glimso "$folder"

# Writes the time a PNG appears in the folder to $1, in ns.
watch_folder() {
  local stamp=$1
  if has_tool inotifywait; then
    rm -f "$work/fifo" "$work/inotify.err"
    mkfifo "$work/fifo"
    inotifywait -m -e create -e moved_to --format %f "$folder" >"$work/fifo" 2>"$work/inotify.err" &
    watcher=$!
    ( while read -r name; do
        case $name in *.png) date +%s%N >"$stamp"; break ;; esac
      done <"$work/fifo"; cat "$work/fifo" >/dev/null ) &
    wait_until 5 grep -q "Watches established" "$work/inotify.err"
  else
    ( until compgen -G "$folder/*.png" >/dev/null; do sleep 0.002; done; date +%s%N >"$stamp" ) &
    watcher=$!
  fi
}

png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
more_than() { [ "$(log_count "$1")" -gt "$2" ]; }

: >"$work/times"
: >"$work/from_pick"
sizes=()
for ((i = 1; i <= rounds; i++)); do
  rm -f "$folder"/* "$work/stamp"
  watch_folder "$work/stamp"
  shown=$(log_count "overlays after")
  xdotool key ctrl+alt+p
  wait_until 10 more_than "overlays after" "$shown" || { echo "$0: round $i: no overlay" >&2; stop_watcher; continue; }
  # Hover the bare desktop, away from the tray, and let the overlay settle on it.
  xdotool mousemove 960 700
  sleep 0.05
  xdotool mousemove 964 704
  sleep 0.5
  saved=$(log_count "\[capture\] done ")
  start=$(date +%s%N)
  xdotool click 1
  if wait_until 10 test -s "$work/stamp"; then
    echo $(( ($(cat "$work/stamp") - start) / 1000 )) | awk '{ printf "%.1f\n", $1 / 1000 }' >>"$work/times"
    picked=$(grep "\[capture\] picked " "$log" | tail -1 | cut -d' ' -f1,2)
    [ -z "$picked" ] || echo $(( ($(cat "$work/stamp") - $(date -d "$picked" +%s%N)) / 1000000 )) >>"$work/from_pick"
  else
    echo "$0: round $i: no file appeared" >&2
  fi
  wait_until 10 more_than "\[capture\] done " "$saved" || true
  stop_watcher
  png=$(compgen -G "$folder/*.png" | head -1 || true)
  sizes+=("$( [ -n "$png" ] && echo "$(png_size "$png") $(stat -c %s "$png") bytes" || echo none)")
  sleep 0.3
done

echo
echo "Click to PNG on disk, whole-screen pick at $size ($(wc -l <"$work/times") of $rounds rounds," \
  "$(has_tool inotifywait && echo inotifywait || echo polling))"
read -r median p90 < <(stats <"$work/times")
echo "from the click:  median $median ms, p90 $p90 ms"
read -r median p90 < <(stats <"$work/from_pick")
echo "from the pick:   median $median ms, p90 $p90 ms (log time, ms resolution)"
echo "files: $(printf '%s\n' "${sizes[@]}" | sort | uniq -c | sed 's/^ *//' | paste -sd ';' | sed 's/;/; /g')"
