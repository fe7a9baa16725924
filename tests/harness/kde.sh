# Input and window queries for the kde test scripts (sourced after common.sh, inside
# scripts/kde-session).
#
# KWin on its virtual back end has no input devices: KWin's fake input tool
# ($GLIMSO_KDE_INPUT, which the session gave a desktop entry that lets it) reads commands
# from a FIFO that this shell holds open, and answers each once KWin has seen it.
#
# Functions (coordinates in layout points):
#   pointer_move X Y            pointer_press [BUTTON]    pointer_release [BUTTON]
#   pointer_click [BUTTON]      pointer_wheel N (notches, positive scrolls down)
#   pointer_drag X1 Y1 X2 Y2    press at 1, move there in a few steps, release at 2
#   key NAME                    one key (Escape, Return, Up, Down, a letter), or with
#                               modifiers: Ctrl+Alt+p
#   kwin_eval JS                runs JS as a KWin script and prints what it gives out(TEXT)
#   active_app                  the resource class of the window with the focus
#   app_has_focus CLASS         succeeds when that window is CLASS's
#   window_rect CLASS           "X Y WIDTH HEIGHT" of CLASS's first window
#   trust_glimso                gives Glimso's binary the desktop entry KWin asks for
#   distrust_glimso             takes it away again
# common.sh's EXIT trap is extended to stop the input tool.

: "${GLIMSO_KDE_INPUT:?kde.sh runs inside scripts/kde-session with GLIMSO_KWIN_FAKE_INPUT set}"
: "${GLIMSO_KDE_SESSION_DIR:?kde.sh runs inside scripts/kde-session}"
kwin_log=$GLIMSO_KDE_SESSION_DIR/kwin.log

source "$(dirname "${BASH_SOURCE[0]}")/input_fifo.sh"

kde_input_stop() {
  [ -n "${kde_input_dir:-}" ] || return 0
  input_fifo_stop
  rm -rf "$kde_input_dir"
  kde_input_dir=""
}

# Linux key codes of the keys the tests use.
kde_key_code() {
  case "${1,,}" in
    ctrl | control) echo 29 ;; shift) echo 42 ;; alt) echo 56 ;; super | logo | meta) echo 125 ;;
    escape) echo 1 ;; return | enter) echo 28 ;; tab) echo 15 ;; space) echo 57 ;;
    up) echo 103 ;; down) echo 108 ;; left) echo 105 ;; right) echo 106 ;;
    a) echo 30 ;; c) echo 46 ;; p) echo 25 ;; q) echo 16 ;; t) echo 20 ;; v) echo 47 ;; z) echo 44 ;;
    *) return 1 ;;
  esac
}
key() { # NAME or MOD+...+NAME
  local -a parts codes=()
  local part code
  IFS=+ read -r -a parts <<<"$1"
  for part in "${parts[@]}"; do
    code=$(kde_key_code "$part") || { echo "kde.sh: unknown key \"$part\" in \"$1\"" >&2; return 1; }
    codes+=("$code")
  done
  input_fifo_command key "${codes[@]}"
}

# Runs JS as a KWin script; prints each line it gives out(). KWin writes them to its log.
kwin_eval() {
  local name="glimsotest${BASHPID}x$RANDOM$RANDOM" file id lines
  file=$GLIMSO_KDE_SESSION_DIR/$name.js
  printf 'function out(text) { print("%s " + text); }\n%s\nout("%s-done");\n' "$name" "$1" "$name" >"$file"
  lines=$(wc -l <"$kwin_log")
  id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    "string:$file" "string:$name" | awk '/int32/ { print $2 }')
  [ -n "$id" ] || return 1
  dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
    dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null
  for _ in $(seq 100); do
    tail -n +"$((lines + 1))" "$kwin_log" | grep -q "$name $name-done" && break
    sleep 0.05
  done
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
    "string:$name" >/dev/null
  rm -f "$file"
  tail -n +"$((lines + 1))" "$kwin_log" | sed -n "s/^js: $name //p" | grep -v "^$name-done\$"
}
active_app() { kwin_eval 'out(workspace.activeClient ? workspace.activeClient.resourceClass : "none");'; }
app_has_focus() { [ "$(active_app)" = "$1" ]; }
window_rect() {
  kwin_eval "var all = workspace.clientList(); for (var i = 0; i < all.length; ++i) if (all[i].resourceClass == \"$1\") { var g = all[i].frameGeometry; out(g.x + \" \" + g.y + \" \" + g.width + \" \" + g.height); }" | head -1
}

# KWin reads the entries through its service cache, which is rebuilt here at once (it would
# notice the change itself only a while later).
kde_rebuild_service_cache() {
  XDG_CACHE_HOME=$GLIMSO_KDE_HOME/cache XDG_CONFIG_HOME=$GLIMSO_KDE_HOME/config kbuildsycoca5 --noincremental \
    >/dev/null 2>&1
}
trust_glimso() {
  XDG_DATA_HOME=$GLIMSO_KDE_SESSION_DIR/share XDG_CONFIG_HOME=$GLIMSO_KDE_SESSION_DIR/trust-config \
    "$GLIMSO_BIN" --install-desktop-integration >/dev/null
  kde_rebuild_service_cache
}
distrust_glimso() { rm -f "$GLIMSO_KDE_APPLICATIONS/glimso.desktop"; kde_rebuild_service_cache; }

kde_input_start() {
  kde_input_dir=$(mktemp -d "${TMPDIR:-/tmp}/glimso-kde-input.XXXXXX")
  chain_exit_trap kde_input_stop
  input_fifo_start kde.sh "the input tool" "$kde_input_dir/input" "$GLIMSO_KDE_INPUT"
}
kde_input_start
