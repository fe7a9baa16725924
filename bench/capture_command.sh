#!/usr/bin/env bash
# Wall time of `glimso capture --screen 0 -o FILE` as a whole command (process start to
# exit, the PNG written), with a resident Glimso, against scrot (and maim and
# ImageMagick's import when installed) in the same session; prints the medians, the
# ratio to scrot and the file sizes. Uses hyperfine (--warmup 3, --runs N, JSON export)
# when installed, else a loop of its own.
#
#   bench/capture_command.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private X session of its own (scripts/x11-session, 1920x1080 by default).
default_rounds=20
source "$(dirname "$0")/e2e_session.sh"

if ! "$glimso" --help 2>/dev/null | grep -qE '^ +capture( |$)'; then
  echo "$0: this glimso has no capture command yet; nothing to measure"
  exit 0
fi

out=$(mktemp -d)
trap 'stop_glimso; rm -rf "$out"' EXIT
start_glimso "$out"
# Something on the screen besides the background, as in real use.
xterm -geometry 100x30+100+100 -e sleep 600 &
term=$!
trap 'kill $term 2>/dev/null; stop_glimso; rm -rf "$out"' EXIT
sleep 1

# median_seconds NAME FILE COMMAND...: runs the command (removing FILE before each run)
# and prints its median wall time in seconds.
median_seconds() {
  local name=$1 file=$2; shift 2
  if has_tool hyperfine; then
    hyperfine -N --warmup 3 --runs "$rounds" --prepare "rm -f $file" \
      --export-json "$out/$name.json" "$*" >/dev/null 2>&1 || return 1
    python3 -c 'import json,sys; print("%.4f" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$out/$name.json"
  else
    local i start times=$out/$name.times
    for ((i = 0; i < rounds + 3; i++)); do
      rm -f "$file"
      start=$(date +%s%N)
      "$@" >/dev/null 2>&1 || return 1
      [ $i -lt 3 ] || echo $(( $(date +%s%N) - start )) >>"$times"
    done
    awk '{ print $1 / 1e6 }' "$times" | stats | awk '{ printf "%.4f\n", $1 / 1000 }'
  fi
}

png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }

names=() commands=()
add() { names+=("$1"); commands+=("$2"); }
# A trial run first: the command may be listed before the running Glimso carries it out.
if trial=$("$glimso" capture --screen 0 -o "$out/glimso.png" 2>&1); then
  add glimso "$glimso capture --screen 0 -o $out/glimso.png"
else
  echo "$0: glimso capture does not work yet (${trial//$'\n'/ }); measuring the peers only"
fi
has_tool scrot && add scrot "scrot $out/scrot.png"
has_tool maim && add maim "maim $out/maim.png"
has_tool import && add import "import -window root $out/import.png"

echo
echo "Whole-command screen capture at $size ($rounds runs$(has_tool hyperfine && echo ", hyperfine"))"
printf "%-8s %10s %10s %12s %10s\n" tool "median s" "vs scrot" "file bytes" "image"
declare -A medians
for i in "${!names[@]}"; do
  name=${names[$i]}
  # shellcheck disable=SC2086 # the command is a plain word list
  if ! medians[$name]=$(median_seconds "$name" "$out/$name.png" ${commands[$i]}); then
    echo "$name: the command failed: ${commands[$i]}" >&2
    continue
  fi
done
for name in "${names[@]}"; do
  [ -n "${medians[$name]:-}" ] || continue
  file=$out/$name.png
  ratio=-
  [ -n "${medians[scrot]:-}" ] && ratio=$(awk -v a="${medians[$name]}" -v b="${medians[scrot]}" 'BEGIN { printf "%.2f", a / b }')
  bytes=$(stat -c %s "$file" 2>/dev/null || echo -)
  image=$(png_size "$file" 2>/dev/null || echo -)
  printf "%-8s %10s %10s %12s %10s\n" "$name" "${medians[$name]}" "$ratio" "$bytes" "$image"
done
has_tool scrot || echo "(scrot is not installed: no ratio)"
