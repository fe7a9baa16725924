# A crash of the resident Glimso is offered at the next start, once: "Send Report…" opens an
# e-mail draft through xdg-email (a stand-in here, recording what it is given) with the
# crash in its body and the report attached; when xdg-email fails, the draft goes out as a
# mailto link through the desktop's mail handler (a test .desktop entry). The same report
# is never offered again, neither later in that run nor at the next start.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
launches() { local n; n=$(grep -c "\[app\] launch Glimso" "$log" 2>/dev/null); echo "${n:-0}"; }
offers() { local n; n=$(grep -c "crash report from the previous run found" "$log" 2>/dev/null); echo "${n:-0}"; }
more_launches_than() { [ "$(launches)" -gt "$1" ]; }
glimso=

# The stand-ins: xdg-email records its arguments a line each (and a copy of the attachment),
# or fails when told to; the mailto handler records the link it is opened with.
tools=$test_home/bin
records=$test_home/records
mkdir -p "$tools" "$records" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
cat >"$tools/xdg-email" <<'SH'
#!/bin/sh
[ -e "$RECORDS/xdg-email-fails" ] && exit 1
printf '%s\n' "$@" >"$RECORDS/xdg-email.args.tmp"
prev=
for a in "$@"; do [ "$prev" = --attach ] && cp "$a" "$RECORDS/attachment"; prev=$a; done
mv "$RECORDS/xdg-email.args.tmp" "$RECORDS/xdg-email.args"
SH
cat >"$tools/record-mailto" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >"$RECORDS/mailto"
SH
chmod +x "$tools/xdg-email" "$tools/record-mailto"
cat >"$XDG_DATA_HOME/applications/test-mail.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Test Mail
Exec=$tools/record-mailto %u
MimeType=x-scheme-handler/mailto;
DESKTOP
printf '[Default Applications]\nx-scheme-handler/mailto=test-mail.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
export PATH=$tools:$PATH RECORDS=$records

start_glimso() {
  local before
  before=$(launches)
  "$GLIMSO_BIN" 2>/dev/null &
  glimso=$!
  check "Glimso started ($1)" wait_until 15 more_launches_than "$before"
}
crash_glimso() {
  kill -SEGV "$glimso"
  wait "$glimso" 2>/dev/null || true
}
offer_window() { xdotool search --onlyvisible --name 'quit unexpectedly' 2>/dev/null | head -1; }
offer_shown() { [ -n "$(offer_window)" ]; }
# Return on the offer, once it is there; true once the offer has gone. The key goes to the
# focused window through XTEST: sent to a window found a moment before Qt replaced it,
# xdotool dies between the press and the release, and Return stays down for the next
# dialog. A few tries are given.
press_return_on_offer() {
  local w
  w=$(offer_window)
  [ -n "$w" ] || return 1
  xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key Return 2>/dev/null || true
  xdotool keyup Return 2>/dev/null || true
  wait_until 2 sh -c "! xdotool search --onlyvisible --name 'quit unexpectedly' >/dev/null 2>&1"
}
# Presses the dialog's default button, "Send Report…".
send_report() {
  # At the first look (2 s), or on a loaded machine at the second (20 s).
  check "the offer is shown ($1)" wait_until 25 offer_shown
  local i
  for i in 1 2 3; do press_return_on_offer && break; done
  check "Return closes the offer ($1)" sh -c "! xdotool search --onlyvisible --name 'quit unexpectedly' >/dev/null 2>&1"
}
trap '[ -n "$glimso" ] && kill "$glimso" 2>/dev/null; wait 2>/dev/null' EXIT

start_glimso "first run"
# Killed only once it has noted its launch: a run that never did is a first run ever.
check "the first run noted its launch" wait_until 10 test -s "$XDG_STATE_HOME/Glimso/crash-check.json"
crash_glimso

start_glimso "after the crash"
send_report "after the crash"
check "xdg-email was run" wait_until 10 test -s "$records/xdg-email.args"
args=$(cat "$records/xdg-email.args")
check "the subject names a crash report" sh -c "printf '%s\n' \"\$1\" | grep -q '^Glimso .*: crash report$'" _ "$args"
check "the body holds the crash" sh -c "printf '%s\n' \"\$1\" | grep -q '^== Crash ==$'" _ "$args"
check "the body names the signal" sh -c "printf '%s\n' \"\$1\" | grep -q 'SIGSEGV'" _ "$args"
check "the body holds the system line" sh -c "printf '%s\n' \"\$1\" | grep -q '^System: '" _ "$args"
check "it goes to the support address" sh -c "printf '%s\n' \"\$1\" | tail -1 | grep -q '@'" _ "$args"
check "the report is attached" grep -q '^== Crash ==$' "$records/attachment"
check "no path of the test's home in the draft" sh -c "! grep -qF '$test_home' '$records/xdg-email.args' '$records/attachment'"
# The second look of this run (20 s after the start) must not ask again.
sleep 21
expect_eq "offered once in this run" "$(offers)" "1"
crash_glimso

# The next run offers the new crash only; xdg-email now fails, so the mailto link is used.
touch "$records/xdg-email-fails"
start_glimso "after the second crash"
send_report "after the second crash"
check "the mail handler got a mailto link" wait_until 15 test -s "$records/mailto"
check "the link is a mailto link with the subject" grep -q '^mailto:.*subject=Glimso' "$records/mailto"
check "the link's body holds the crash" grep -q 'Crash' "$records/mailto"
expect_eq "two offers in all" "$(offers)" "2"
kill "$glimso"; wait "$glimso" 2>/dev/null || true

# A clean start after that: nothing to offer.
start_glimso "after a clean quit"
sleep 3
check "no offer window" sh -c "! xdotool search --name 'quit unexpectedly' >/dev/null 2>&1"
expect_eq "still two offers" "$(offers)" "2"
finish
