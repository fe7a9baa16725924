# Finding Glimso's own windows in a test session (sourced, not run).

# Glimso's visible windows whose WM_WINDOW_ROLE is $1 ("settings", "preview", …), one
# window id a line; nothing when there is none.
glimso_windows() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^glimso$' 2>/dev/null); do
    xprop -id "$w" WM_WINDOW_ROLE 2>/dev/null | grep -q "\"$1\"" && echo "$w"
  done
  return 0
}
# The first of them; fails when there is none.
glimso_window() {
  local w
  w=$(glimso_windows "$1" | head -1)
  [ -n "$w" ] && echo "$w"
}
