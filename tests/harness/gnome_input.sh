# Input and focus for the gnome test scripts (sourced after common.sh and gnome.sh, inside
# scripts/gnome-session with its test shell extension).
#
# The headless shell has no input devices: a session of mutter's RemoteDesktop API
# (gnome_remote_input.py) reads commands from a FIFO that this shell holds open, and
# answers each once the shell has seen it. Its keyboard also gives the seat one, which
# wl-copy and wl-paste need on GNOME (they take the keyboard focus for a moment).
#
# Functions (coordinates in layout coordinates, as mutter lays the monitors out):
#   pointer_move X Y            pointer_press [BUTTON]    pointer_release [BUTTON]
#   pointer_click [BUTTON]      pointer_wheel N (notches, positive scrolls down)
#   pointer_drag X1 Y1 X2 Y2    press at 1, move there in a few steps, release at 2
#   key NAME                    one key by its XKB name (Escape, Return, Up, a), or with
#                               modifiers: Ctrl+Alt+p
#   type_text TEXT              types TEXT
#   focused_window              "APP_ID X Y WIDTH HEIGHT" of the window with the keyboard
#                               focus (its frame); nothing when none has it
#   app_has_focus APP_ID        succeeds when that window is APP_ID's; keys sent before a
#                               new window has the focus are lost, so wait for it first
#   shown_windows               the same line for each window shown, bottom to top
#   pointer_repick              makes the shell look afresh for the window under the still
#                               pointer, which mutter 43 does only at some later event
#   pointer_over APP_ID         succeeds when the shell has found the pointer over a window
#                               of APP_ID's (and so told its client where the pointer is)
# Positions are mapped onto the monitors as they are at each move (a new scale needs no
# restart; a monitor added later has no stream: call gnome_input_stop and
# gnome_input_start). common.sh's EXIT trap is extended to stop the input tool; a script
# with an EXIT trap of its own calls gnome_input_stop in it.

source "$(dirname "${BASH_SOURCE[0]}")/input_fifo.sh"

focused_window() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/glimso/TestShell \
    --method org.glimso.TestShell.FocusedWindow | sed -n "s/^('\(.*\)',)\$/\1/p"
}
shown_windows() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/glimso/TestShell \
    --method org.glimso.TestShell.Windows | sed 's/^(@as /(/' |
    /usr/bin/python3 -c 'import ast, sys; [print(w) for w in ast.literal_eval(sys.stdin.read())[0]]'
}
pointer_repick() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/glimso/TestShell \
    --method org.glimso.TestShell.Repick >/dev/null
}
pointer_over() {
  local app _
  read -r app _ < <(gdbus call --session --dest org.gnome.Shell --object-path /org/glimso/TestShell \
    --method org.glimso.TestShell.PointerWindow | sed -n "s/^('\(.*\)',)\$/\1/p") && [ "$app" = "$1" ]
}
app_has_focus() { local app _; read -r app _ < <(focused_window) && [ "$app" = "$1" ]; }
# An application's window gets the focus: at once when the shell gives it, else asked for.
focus_app() {
  wait_until 5 app_has_focus "$1" && return 0
  gdbus call --session --dest org.gnome.Shell --object-path /org/glimso/TestShell \
    --method org.glimso.TestShell.Activate "$1" >/dev/null 2>&1
  wait_until 15 app_has_focus "$1"
}

key() { # NAME or MOD+...+NAME
  local -a parts names=()
  local part
  IFS=+ read -r -a parts <<<"$1"
  for part in "${parts[@]:0:${#parts[@]}-1}"; do
    case "${part,,}" in
      ctrl | control) names+=(Control_L) ;;
      shift) names+=(Shift_L) ;;
      alt) names+=(Alt_L) ;;
      super | logo | win) names+=(Super_L) ;;
      *) echo "gnome_input.sh: unknown modifier \"$part\" in \"$1\"" >&2; return 1 ;;
    esac
  done
  names+=("${parts[-1]}")
  input_fifo_command key "${names[@]}"
}
type_text() { input_fifo_command type "$1"; }

gnome_input_stop() {
  [ -n "${gnome_input_dir:-}" ] || return 0
  input_fifo_stop
  rm -rf "$gnome_input_dir"
  gnome_input_dir=""
}
gnome_input_start() {
  if ! gdbus call --session --dest org.gnome.Shell --object-path /org/glimso/TestShell \
    --method org.glimso.TestShell.Pointer >/dev/null 2>&1; then
    echo "gnome_input.sh: the shell has no test extension (GLIMSO_GNOME_TEST_SHELL)" >&2
    return 1
  fi
  gnome_input_dir=$(mktemp -d "${TMPDIR:-/tmp}/glimso-gnome-input.XXXXXX")
  chain_exit_trap gnome_input_stop
  input_fifo_start gnome_input.sh "the input tool" "$gnome_input_dir/input" \
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gnome_remote_input.py"
}
gnome_input_start
