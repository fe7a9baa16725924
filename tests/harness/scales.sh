# Helpers for the scripts that capture at several scales (sourced after common.sh):
#   g ARGS...               runs Glimso's binary
#   logged TEXT             succeeds when Glimso's log ($log) has TEXT
#   sees_displays EXPECTED  succeeds when Glimso's last line about its displays, read afresh
#                           at a capture, is "displays: EXPECTED" (a new scale alone may reach
#                           Qt without any signal)
#   png_size FILE           prints a PNG's "WIDTHxHEIGHT"
#   show_text TEXT          a terminal ($term) showing TEXT, for the captures to have something
#                           to show; the EXIT trap ends it and the resident ($glimso)
# $out is a folder for the test's files; the capture sound is off.
g() { "$GLIMSO_BIN" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
sees_displays() { # EXPECTED
  "$GLIMSO_BIN" capture --screen 0 -o "$out/probe.png" >/dev/null 2>&1
  [ "$(grep -o 'displays: .*' "$log" | tail -1)" = "displays: $1" ]
}
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
show_text() { # TEXT
  foot --override=colors.background=f4f1e8 --override=colors.foreground=000000 -f "Liberation Mono:size=16" \
    sh -c "printf '%s\n' \"\$1\"; sleep 600" sh "$1" >/dev/null 2>&1 &
  term=$!
  glimso=
  trap 'kill $term $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
}

out=$test_home/out
mkdir -p "$out"
g settings set playSound false >/dev/null
