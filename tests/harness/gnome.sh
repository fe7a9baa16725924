# Helpers for the gnome test scripts (sourced after common.sh, inside scripts/gnome-session).
#
#   desktop_shot FILE            the desktop's own screenshot (gnome-screenshot) into FILE
#   like_desktop ACTUAL [X Y W H]
#                                succeeds when ACTUAL has the desktop's pixels (of that
#                                part, in pixels): compared with a screenshot taken just
#                                before ($out/desktop.png, by remember_desktop) or one taken
#                                now, as the top bar's clock may have moved on in between
#   remember_desktop             takes that screenshot before a capture
#   pictures_left                prints how many files the desktop's ~/Pictures holds
#   monitors                     mutter's monitors: CONNECTOR X Y WIDTH HEIGHT SCALE lines
#   set_scales S [S...]          gives the monitors these scales and waits until Glimso's
#                                resident has seen them (its screen list in the log)
: "${GLIMSO_GNOME_SESSION_DIR:?gnome.sh runs inside scripts/gnome-session}"
: "${GLIMSO_IMAGE_COMPARE:?GLIMSO_IMAGE_COMPARE must point at the image comparer}"

gnome_home=$GLIMSO_GNOME_SESSION_DIR/home
gnome_display() { /usr/bin/python3 "$GLIMSO_TESTS/harness/gnome_display.py" "$@"; }
monitors() { gnome_display state | grep -v '^layout '; }
pictures_left() { find "$gnome_home/Pictures" "$gnome_home" -maxdepth 1 -name '*.png' | wc -l; }

desktop_shot() { gnome-screenshot -f "$1" >/dev/null 2>&1 && test -s "$1"; }
remember_desktop() { desktop_shot "$out/desktop.png"; }
like_desktop() { # ACTUAL [X Y W H]
  local actual=$1; shift
  [ -f "$out/desktop.png" ] && "$GLIMSO_IMAGE_COMPARE" "$actual" "$out/desktop.png" "$@" >/dev/null 2>&1 && return 0
  desktop_shot "$out/desktop-now.png" || return 1
  "$GLIMSO_IMAGE_COMPARE" "$actual" "$out/desktop-now.png" "$@" >&2
}

set_scales() {
  gnome_display scale "$@" || return 1
  # Mutter applies it at once; the clients hear of it through their outputs.
  local want
  want=$(monitors | awk '{printf "%s ", $6}')
  [ "$want" = "$(printf '%s ' "$@" | sed 's/\.0 / /g')" ] || { echo "gnome.sh: mutter gave scales $want" >&2; return 1; }
}
