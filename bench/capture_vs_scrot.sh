#!/usr/bin/env bash
# `glimso capture --screen 0 -o FILE.png` against `scrot FILE.png` on real-looking screens,
# at several screen sizes: each size in a private X session of its own (Xvfb) holding
# gtk3-widget-factory and two xterms full of text, once over a photo-like wallpaper
# (glimso_photo_wallpaper, the same picture on every machine) and once over a flat
# desktop colour ("plain UI"). The two commands run interleaved, alternating which goes
# first, after two warm-up rounds each; the table gives the medians of the whole command
# (process start to exit, the PNG written), the sizes of the files, their ratios and the
# cost per megapixel, and checks them against Glimso's goals:
#   file  <= 1.05x scrot's on the photo-like screen, <= 0.90x on plain UI, at every size;
#   time  <= 0.50x scrot's at 1920x1080 and above (1280x720 is shown, not judged);
#   Glimso's ms per megapixel at 5120x2880 <= 1.2x that at 1920x1080.
# Exits 1 when a goal is missed.
#
#   bench/capture_vs_scrot.sh [--build DIR] [--rounds N] [--sizes "WxH WxH ..."]
#
# The machine should be otherwise idle: the script reports `uptime`'s load with the table.
# GLIMSO_BENCH_KEEP=DIR keeps the last file of each tool, screen and size there.
set -euo pipefail

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The outer run: one session per size, then the table.
if [ -z "${GLIMSO_BENCH_TABLE:-}" ]; then
  build=$bench_root/build
  rounds=15
  sizes="1280x720 1920x1080 3840x2160 5120x2880"
  while [ $# -gt 0 ]; do
    case "$1" in
      --build) build=$(cd "$2" && pwd); shift 2 ;;
      --rounds) rounds=$2; shift 2 ;;
      --sizes) sizes=$2; shift 2 ;;
      *) echo "usage: $0 [--build DIR] [--rounds N] [--sizes \"WxH ...\"]" >&2; exit 2 ;;
    esac
  done
  for tool in scrot hsetroot xterm gtk3-widget-factory xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing; run scripts/install-deps" >&2; exit 1; }
  done
  [ -x "$build/bench/glimso_photo_wallpaper" ] || { echo "$0: build first (make build)" >&2; exit 1; }
  table=$(mktemp) log=$(mktemp)
  trap 'rm -f "$table" "$log"' EXIT
  echo "load before: $(uptime | sed 's/.*load average: //')"
  for size in $sizes; do
    # The session's own chatter goes to a log, shown when a run fails.
    GLIMSO_BENCH_TABLE=$table GLIMSO_BENCH_SIZE=$size GLIMSO_BENCH_ROUNDS=$rounds \
      GLIMSO_BUILD=$build bash "$0" >"$log" 2>&1 || { cat "$log" >&2; echo "$0: the run at $size failed" >&2; exit 1; }
  done
  echo "load after:  $(uptime | sed 's/.*load average: //')"
  echo
  echo "glimso capture --screen 0 -o FILE.png vs scrot FILE.png: medians of $rounds interleaved rounds"
  awk '
    BEGIN {
      printf "%-10s %-6s %9s %9s %6s %9s %9s %6s %8s %8s  %s\n", "screen", "kind", "glimso ms",
             "scrot ms", "time", "glimso MB", "scrot MB", "size", "g ms/MP", "s ms/MP", "goals"
      bad = 0
    }
    {
      split($1, wh, "x"); mp = wh[1] * wh[2] / 1e6
      t = $3 / $4; s = $5 / $6
      goal = ($2 == "photo") ? 1.05 : 0.90
      verdict = (s <= goal) ? "size ok" : "SIZE MISSED"
      if (s > goal) bad = 1
      if (wh[1] * wh[2] >= 1920 * 1080) {
        if (t <= 0.5) verdict = verdict ", time ok"; else { verdict = verdict ", TIME MISSED"; bad = 1 }
      }
      printf "%-10s %-6s %9.0f %9.0f %5.2fx %9.2f %9.2f %5.2fx %8.1f %8.1f  %s\n", $1, $2, $3, $4,
             t, $5 / 1e6, $6 / 1e6, s, $3 / mp, $4 / mp, verdict
      perMP[$1 " " $2] = $3 / mp
    }
    END {
      split("photo plain", kinds, " ")
      for (k = 1; k <= 2; k++) {
        small = perMP["1920x1080 " kinds[k]]; large = perMP["5120x2880 " kinds[k]]
        if (small == "" || large == "") continue
        r = large / small
        printf "%s: glimso ms per megapixel at 5120x2880 %.2fx that at 1920x1080 (goal <= 1.20): %s\n",
               kinds[k], r, r <= 1.2 ? "ok" : "MISSED"
        if (r > 1.2) bad = 1
      }
      exit bad
    }' "$table"
  exit $?
fi

# One size: sourcing the shared set-up moves this run into a private session of that size.
default_rounds=15
source "$bench_root/bench/e2e_session.sh"

width=${size%x*} height=${size#*x}
out=$(mktemp -d)
apps=()
cleanup() {
  local pid
  for pid in "${apps[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_glimso
  rm -rf "$out"
}
trap cleanup EXIT
start_glimso "$out"

"$build/bench/glimso_photo_wallpaper" "$width" "$height" >"$out/wallpaper.ppm"

# The applications, at twice the scale on the large screens, as a HiDPI desktop runs them.
scale=1
[ "$width" -lt 3840 ] || scale=2
GDK_SCALE=$scale gtk3-widget-factory >/dev/null 2>&1 &
apps+=($!)
# Text for the terminals: sources of this tree, the same on every checkout of one commit.
term() {
  local x=$1 y=$2 file=$3
  xterm -fa "Liberation Mono" -fs $((10 * scale)) -geometry 80x24+$x+$y -bg "#1e1e1e" -fg "#d4d4d4" \
    -hold -e cat "$file" >/dev/null 2>&1 &
  apps+=($!)
}
term $((width * 4 / 100)) $((height * 50 / 100)) "$bench_root/src/capture/pipeline.cpp"
term $((width * 60 / 100)) $((height * 6 / 100)) "$bench_root/README.md"
wait_until 20 xdotool search --onlyvisible --class gtk3-widget-factory ||
  { echo "$0: gtk3-widget-factory did not show" >&2; exit 1; }
# Off to the lower right, so that even a small screen shows some of the wallpaper.
xdotool search --onlyvisible --class gtk3-widget-factory | while read -r id; do
  xdotool windowmove "$id" $((width / 3)) $((height / 4))
done
wait_until 20 test "$(xdotool search --onlyvisible --class xterm | wc -l)" -ge 2 ||
  { echo "$0: the terminals did not show" >&2; exit 1; }
sleep 2

now_us() { echo "${EPOCHREALTIME/./}"; }
# run_ms FILE COMMAND...: the command's wall time in ms, FILE removed first.
run_ms() {
  local file=$1; shift
  rm -f "$file"
  local start; start=$(now_us)
  "$@" >/dev/null 2>&1 || { echo "$0: failed: $*" >&2; return 1; }
  echo $(( ($(now_us) - start) / 1000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for kind in photo plain; do
  if [ $kind = photo ]; then hsetroot -fill "$out/wallpaper.ppm" >/dev/null
  else hsetroot -solid "#3b4252" >/dev/null; fi
  sleep 1
  g=$out/glimso.png s=$out/scrot.png
  : >"$out/g.ms"; : >"$out/s.ms"
  for ((i = -2; i < rounds; i++)); do
    # Alternating the order spreads whatever the machine is doing over both.
    if (( i % 2 )); then
      a=$(run_ms "$g" "$glimso" capture --screen 0 -o "$g"); b=$(run_ms "$s" scrot "$s")
    else
      b=$(run_ms "$s" scrot "$s"); a=$(run_ms "$g" "$glimso" capture --screen 0 -o "$g")
    fi
    [ $i -lt 0 ] || { echo "$a" >>"$out/g.ms"; echo "$b" >>"$out/s.ms"; }
  done
  echo "$size $kind $(median <"$out/g.ms") $(median <"$out/s.ms") $(stat -c %s "$g") $(stat -c %s "$s")" \
    >>"$GLIMSO_BENCH_TABLE"
  if [ -n "${GLIMSO_BENCH_KEEP:-}" ]; then
    cp "$g" "$GLIMSO_BENCH_KEEP/glimso-$size-$kind.png"; cp "$s" "$GLIMSO_BENCH_KEEP/scrot-$size-$kind.png"
  fi
done
