# Shared helpers for the x11 and e2e test scripts (sourced, not run).
# Every test gets its own home, settings, data and runtime folders, so nothing touches
# the user's real files.
set -euo pipefail

: "${GLIMSO_BIN:?GLIMSO_BIN must point at the glimso binary}"
test_home=$(mktemp -d "${TMPDIR:-/tmp}/glimso-test.XXXXXX")
export XDG_CONFIG_HOME=$test_home/config XDG_DATA_HOME=$test_home/data XDG_CACHE_HOME=$test_home/cache
export XDG_STATE_HOME=$test_home/state
# A Glimso that was set up before, so the onboarding window stays away from tests that
# are not about it (they remove this file).
onboarding_state=$XDG_STATE_HOME/Glimso/onboarding.json
mkdir -p "$XDG_STATE_HOME/Glimso"
printf '{"onboardingCompleted": true}\n' >"$onboarding_state"
# HOME too: the default save folder is ~/Downloads.
mkdir "$test_home/home"
export HOME=$test_home/home
unset XDG_DOWNLOAD_DIR
trap 'rm -rf "$test_home"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

failures=0
passes=0
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $what" >&2; failures=$((failures + 1)); fi
}
expect_eq() { # expect_eq DESCRIPTION ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then passes=$((passes + 1))
  else echo "FAIL: $1: got [$2], expected [$3]" >&2; failures=$((failures + 1)); fi
}
# Waits up to $1 seconds for a command to succeed.
wait_until() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
# The Glimso processes of this test, a pid a line: the running binary that shares our
# runtime folder.
instance_pids() {
  local p bin
  bin=$(realpath "$GLIMSO_BIN")
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$bin" ] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-}" && echo "${p#/proc/}"
  done
  return 0
}
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
