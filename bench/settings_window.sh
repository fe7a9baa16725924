#!/usr/bin/env bash
# The settings window and live settings, with a resident Glimso in a private X session:
#   (a) `glimso settings open` to the window mapped and first fully painted: the first
#       time (the window is made) and again after closing it (kept, shown again);
#       goal 250 ms;
#   (b) `glimso settings set playSound …` to the change taken in by the resident (the
#       "setting changed elsewhere" line of its log), from the command's start and from
#       the file written (its modification time); goal 200 ms.
# The tab switch alone is BM_SettingsTabSwitch in `make bench` (goal 50 ms).
#
#   bench/settings_window.sh [--build DIR] [--size WxH] [--rounds N]
default_rounds=10
source "$(dirname "$0")/e2e_session.sh"
source "$(dirname "$0")/../tests/harness/windows.sh"

watch=$build/bench/glimso_x_event_watch
[ -x "$watch" ] || { echo "$0: $watch is missing (install libxcb-damage0-dev and rebuild)" >&2; exit 1; }
results=$(mktemp -d)
trap 'stop_glimso; rm -rf "$results"' EXIT

settings_window() { glimso_windows settings; }
closed() { [ -z "$(settings_window)" ]; }
close_window() {
  local w
  w=$(settings_window)
  [ -n "$w" ] && xdotool windowactivate --sync "$w" key ctrl+w
  wait_until 5 closed || echo "$0: the settings window did not close" >&2
  sleep 0.3
}

start_glimso "$results/saved"
"$watch" --class glimso --timeout 10000 -- "$glimso" settings open output >"$results/first"
close_window
for ((i = 1; i <= rounds; i++)); do
  "$watch" --class glimso --timeout 10000 -- "$glimso" settings open output >>"$results/again" ||
    echo "$0: round $i timed out" >&2
  close_window
done

# The log's timestamp in ms since the epoch, of the nth line saying so.
changed_at() {
  local line
  line=$(grep -- "setting changed elsewhere: playSound" "$log" | sed -n "${1}p")
  [ -n "$line" ] || return 1
  echo $(( $(date -d "${line:0:23}" +%s%N) / 1000000 ))
}
sound=true
for ((i = 1; i <= rounds; i++)); do
  sound=$([ "$sound" = true ] && echo false || echo true)
  start=$(now_ms)
  "$glimso" settings set playSound "$sound"
  written=$(( $(date -r "$XDG_CONFIG_HOME/Glimso/Glimso.conf" +%s%N) / 1000000 ))
  wait_until 5 changed_at "$i" || { echo "$0: change $i not taken in" >&2; continue; }
  applied=$(changed_at "$i")
  echo "$((applied - start)) $((applied - written))" >>"$results/reload"
  sleep 0.2
done

printf '%-44s %8s %8s\n' "" "median" "p90"
printf '%-44s %8s %8s\n' "first open: mapped (ms)" $(cut -d' ' -f1 "$results/first" | stats)
printf '%-44s %8s %8s\n' "first open: painted (ms)" $(cut -d' ' -f2 "$results/first" | stats)
printf '%-44s %8s %8s\n' "open again: mapped (ms)" $(cut -d' ' -f1 "$results/again" | stats)
printf '%-44s %8s %8s\n' "open again: painted (ms)" $(cut -d' ' -f2 "$results/again" | stats)
printf '%-44s %8s %8s\n' "settings set -> applied, from start (ms)" $(cut -d' ' -f1 "$results/reload" | stats)
printf '%-44s %8s %8s\n' "settings set -> applied, from file write (ms)" $(cut -d' ' -f2 "$results/reload" | stats)
