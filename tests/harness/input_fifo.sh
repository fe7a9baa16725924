# An input tool behind two FIFOs, for kde.sh and wayland.sh (sourced by them): the tool
# reads one command a line from a FIFO that this shell holds open, and answers each on the
# other once the compositor has seen it.
#
#   chain_exit_trap FUNCTION    extends the EXIT trap (common.sh's removes the test's home)
#                               with FUNCTION, once
#   input_fifo_start SCRIPT TOOL PREFIX COMMAND...
#                               runs COMMAND reading PREFIX.in, answering on PREFIX.out and
#                               logging to PREFIX.log; returns once it says it is ready.
#                               SCRIPT and TOOL name them in messages ("kde.sh", "the input tool")
#   input_fifo_stop             closes the FIFOs and ends the tool; safe to call more than once
#   input_fifo_command WORD...  sends one command and waits for its answer
#   pointer_move X Y            pointer_press [BUTTON]    pointer_release [BUTTON]
#   pointer_click [BUTTON]      pointer_wheel N (notches, positive scrolls down)
#   pointer_drag X1 Y1 X2 Y2    press at 1, move there in a few steps, release at 2

chain_exit_trap() { # FUNCTION
  local -a previous
  eval "previous=($(trap -p EXIT))" # trap -- 'COMMAND' EXIT
  if [[ ${previous[2]:-} == "$1"* ]]; then
    return 0
  elif [ ${#previous[@]} -eq 4 ]; then
    trap "$1; ${previous[2]}" EXIT
  else
    trap "$1" EXIT
  fi
}

input_fifo_start() { # SCRIPT TOOL PREFIX COMMAND...
  input_fifo_script=$1 input_fifo_tool=$2 input_fifo_prefix=$3
  shift 3
  mkfifo "$input_fifo_prefix.in" "$input_fifo_prefix.out"
  "$@" <"$input_fifo_prefix.in" >"$input_fifo_prefix.out" 2>"$input_fifo_prefix.log" &
  input_fifo_pid=$!
  # The same order as the tool's own redirections, or both sides would wait.
  exec {input_fifo_in}>"$input_fifo_prefix.in"
  exec {input_fifo_out}<"$input_fifo_prefix.out"
  local ready=""
  read -r -t 30 ready <&"$input_fifo_out" || true
  if [ "$ready" != ready ]; then
    echo "$input_fifo_script: $input_fifo_tool did not start: $(cat "$input_fifo_prefix.log")" >&2
    return 1
  fi
}

input_fifo_stop() {
  [ -n "${input_fifo_in:-}" ] && exec {input_fifo_in}>&-
  [ -n "${input_fifo_out:-}" ] && exec {input_fifo_out}<&-
  # Closing its input would end the tool, but a program started since may hold the FIFO
  # open too.
  if [ -n "${input_fifo_pid:-}" ]; then
    kill "$input_fifo_pid" 2>/dev/null || true
    wait "$input_fifo_pid" 2>/dev/null || true
  fi
  input_fifo_in="" input_fifo_out="" input_fifo_pid=""
}

input_fifo_command() {
  local answer
  if [ -z "${input_fifo_in:-}" ] || ! kill -0 "$input_fifo_pid" 2>/dev/null; then
    echo "$input_fifo_script: $input_fifo_tool is not running (see $input_fifo_prefix.log)" >&2
    return 1
  fi
  printf '%s\n' "$*" >&"$input_fifo_in"
  # A generous bound, only so that a wedged compositor fails the test instead of hanging it.
  if ! read -r -t 30 answer <&"$input_fifo_out"; then
    echo "$input_fifo_script: no answer from $input_fifo_tool to \"$*\"" >&2
    return 1
  fi
  [ "$answer" = ok ] || { echo "$input_fifo_script: \"$*\": $answer" >&2; return 1; }
}

pointer_move() { input_fifo_command move "$1" "$2"; }
pointer_press() { input_fifo_command press "$@"; }
pointer_release() { input_fifo_command release "$@"; }
pointer_click() { input_fifo_command click "$@"; }
pointer_wheel() { input_fifo_command wheel "$1"; }
pointer_drag() { # X1 Y1 X2 Y2
  local steps=5 i
  pointer_move "$1" "$2"
  pointer_press
  for ((i = 1; i <= steps; i++)); do
    pointer_move $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
  done
  pointer_release
}
