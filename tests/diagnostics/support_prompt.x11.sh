# The 50th saved capture shows the support prompt once; the 51st does not.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }

g settings set saveFolder "$test_home/shots"
trap 'kill $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
state=$XDG_STATE_HOME/Glimso/support.json
mkdir -p "$(dirname "$state")"
printf '{"supportCaptureCount": 48, "supportPromptShown": false}\n' >"$state"

support_windows() { glimso_windows support; }
count() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["supportCaptureCount"])' "$state"; }
counted() { [ "$(count)" = "$1" ]; }
prompt_shown() { [ -n "$(support_windows)" ]; }

g capture --region 0,30,60,40 >/dev/null
check "the 49th capture is counted" wait_until 5 counted 49
expect_eq "the 49th capture shows nothing" "$(support_windows)" ""

g capture --region 0,30,60,40 >/dev/null
check "the 50th capture shows the prompt" wait_until 5 prompt_shown
prompt=$(support_windows)
expect_eq "one prompt" "$(wc -w <<<"$prompt")" "1"
expect_eq "its title" "$(xdotool getwindowname "$prompt")" "Glimso"
check "it is marked shown" grep -q '"supportPromptShown": true' "$state"
xdotool windowactivate --sync "$prompt" key Escape
check "Esc closes it" wait_until 5 sh -c "! xwininfo -id $prompt | grep -q IsViewable"

g capture --region 0,30,60,40 >/dev/null
check "the 51st capture is counted" wait_until 5 counted 51
expect_eq "the 51st capture shows nothing" "$(support_windows)" ""
finish
