# Input for the wayland test scripts (sourced after common.sh, inside scripts/wayland-session).
#
# The headless compositor has no input devices, and a Qt client gets pointer and keyboard
# events only while the seat has a pointer and a keyboard. This starts both and keeps them
# attached until the script ends:
#   - a virtual pointer ($GLIMSO_VIRTUAL_POINTER) reading commands from a FIFO that this
#     shell holds open, and answering each once the compositor has seen it;
#   - a keyboard keeper: a wtype that creates a virtual keyboard and then sleeps.
#     Each `key` runs a wtype of its own; the keeper only keeps the seat's keyboard, so
#     Qt keeps its keyboard focus between them.
#
# Functions (coordinates in layout points, as the compositor and Qt count them):
#   pointer_move X Y            pointer_press [BUTTON]    pointer_release [BUTTON]
#   pointer_click [BUTTON]      pointer_wheel N (notches, positive scrolls down)
#   pointer_drag X1 Y1 X2 Y2    press at 1, move there in a few steps, release at 2
#   key NAME                    one key by its XKB name (Escape, Return, a, F5), or with
#                               modifiers: Ctrl+z, Ctrl+Shift+z, Alt+F4, Super+p
#   type_text TEXT              types TEXT
#   screen_size                 prints "WIDTH HEIGHT" of the output layout
#   focused_window              prints "APP_ID X Y WIDTH HEIGHT" of the window with the
#                               keyboard focus (focused_app_id: its app_id alone)
#   app_has_focus APP_ID        succeeds when that window is APP_ID's; input sent before a
#                               new window has the focus is lost, so wait for it first:
#                               wait_until 10 app_has_focus glimso
# BUTTON is left (the default), right or middle. Each pointer function returns once the
# compositor has applied the command, so the next one (pointer or key) comes after it.
#
# The pointer maps positions onto the layout size it was started with: a script that
# changes an output's size or scale calls wayland_input_stop and wayland_input_start.
#
# common.sh's EXIT trap is extended to stop the input devices. A script that sets its own
# EXIT trap must call wayland_input_stop in it, before any bare `wait` (which would
# otherwise wait for the keyboard keeper).

: "${GLIMSO_VIRTUAL_POINTER:?GLIMSO_VIRTUAL_POINTER must point at the virtual pointer tool}"
: "${WAYLAND_DISPLAY:?wayland.sh runs inside scripts/wayland-session}"
: "${SWAYSOCK:?wayland.sh runs inside scripts/wayland-session}"

# Prints the output layout's size: the box around every active output, in points.
screen_size() {
  swaymsg -r -t get_outputs | python3 -c '
import json, sys
rects = [o["rect"] for o in json.load(sys.stdin) if o.get("active")]
print(max(r["x"] + r["width"] for r in rects), max(r["y"] + r["height"] for r in rects))'
}

# The window that has the keyboard focus: "APP_ID X Y WIDTH HEIGHT" (its place in the
# layout, in points, without borders); nothing when none has. A Qt application's app_id is
# its desktop file name, else its executable's name.
focused_window() {
  swaymsg -r -t get_tree | python3 -c '
import json, sys
def focused(node):
    if node.get("focused") and node.get("type") in ("con", "floating_con"):
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = focused(child)
        if found:
            return found
node = focused(json.load(sys.stdin))
if node:
    r, g = node["rect"], node.get("window_rect", {})
    print(node.get("app_id") or "-", r["x"] + g.get("x", 0), r["y"] + g.get("y", 0),
          g.get("width", r["width"]), g.get("height", r["height"]))'
}
focused_app_id() { local app _; read -r app _ < <(focused_window) || true; echo "${app:-}"; }
# Succeeds when a window of APP_ID has the keyboard focus: it is on screen, and the keys
# typed from now on go to it.
app_has_focus() { [ "$(focused_app_id)" = "$1" ]; }

source "$(dirname "${BASH_SOURCE[0]}")/input_fifo.sh"

# Stops the virtual pointer and the keyboard keeper; safe to call more than once.
wayland_input_stop() {
  [ -n "${wayland_input_dir:-}" ] || return 0
  input_fifo_stop
  if [ -n "${wayland_keyboard_pid:-}" ]; then
    kill "$wayland_keyboard_pid" 2>/dev/null || true
    wait "$wayland_keyboard_pid" 2>/dev/null || true
  fi
  rm -rf "$wayland_input_dir"
  wayland_input_dir="" wayland_keyboard_pid=""
}

# key NAME or key MOD+...+NAME, MOD one of Ctrl, Shift, Alt, Super (any case).
key() {
  local -a parts modifiers=() args=()
  local name part i
  IFS=+ read -r -a parts <<<"$1"
  name=${parts[-1]}
  [[ $1 == *++ ]] && name=plus
  for part in "${parts[@]:0:${#parts[@]}-1}"; do
    case "${part,,}" in
      ctrl | control) modifiers+=(ctrl) ;;
      shift) modifiers+=(shift) ;;
      alt) modifiers+=(alt) ;;
      super | logo | win) modifiers+=(logo) ;;
      *) echo "wayland.sh: unknown modifier \"$part\" in \"$1\"" >&2; return 1 ;;
    esac
  done
  for part in "${modifiers[@]}"; do args+=(-M "$part"); done
  args+=(-k "$name")
  for ((i = ${#modifiers[@]} - 1; i >= 0; i--)); do args+=(-m "${modifiers[i]}"); done
  wtype "${args[@]}"
}
type_text() { wtype -- "$1"; }

# Succeeds when the seat has the virtual pointer and a virtual keyboard.
wayland_inputs_attached() {
  local inputs
  inputs=$(swaymsg -r -t get_inputs) &&
    grep -q ':virtual_pointer"' <<<"$inputs" &&
    grep -q ':virtual_keyboard"' <<<"$inputs"
}

# Starts both devices and waits until the compositor lists them.
wayland_input_start() {
  local width height
  read -r width height < <(screen_size)
  wayland_input_dir=$(mktemp -d "${TMPDIR:-/tmp}/glimso-wayland-input.XXXXXX")
  chain_exit_trap wayland_input_stop
  # Long enough for any test (they time out after 300 s) and short enough that a keeper
  # left behind by a killed test does not linger.
  wtype -s 600000 >"$wayland_input_dir/keyboard.log" 2>&1 &
  wayland_keyboard_pid=$!
  input_fifo_start wayland.sh "the virtual pointer" "$wayland_input_dir/pointer" \
    "$GLIMSO_VIRTUAL_POINTER" "$width" "$height" || return 1
  if ! wait_until 10 wayland_inputs_attached; then
    echo "wayland.sh: the compositor did not list the virtual pointer and keyboard" >&2
    return 1
  fi
}
wayland_input_start
