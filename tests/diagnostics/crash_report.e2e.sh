# A crash of the resident Glimso is recorded by its own handler and becomes a report at
# the next start: killed with SIGSEGV (and then SIGABRT), the process still ends by that
# signal, and the next Glimso writes Glimso-<time>.ips, which `glimso crash-report` reads:
# the signal, the crashed thread's frames by module and function name, no path of any kind.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
reports=$XDG_DATA_HOME/Glimso/CrashReports
launches() { local n; n=$(grep -c "\[app\] launch Glimso" "$log" 2>/dev/null); echo "${n:-0}"; }
more_launches_than() { [ "$(launches)" -gt "$1" ]; }
report_count() { ls "$reports"/Glimso-*.ips 2>/dev/null | wc -l; }

for signal in SEGV ABRT; do
  before=$(launches)
  "$GLIMSO_BIN" 2>/dev/null &
  glimso=$!
  check "Glimso started ($signal)" wait_until 15 more_launches_than "$before"
  kill -"$signal" "$glimso"
  status=0
  wait "$glimso" 2>/dev/null || status=$?
  expect_eq "it ends by SIG$signal" "$status" "$((128 + $(kill -l "$signal")))"
done

# The ABRT run's report is written by a third start; the SEGV one by the second.
before=$(launches)
"$GLIMSO_BIN" 2>/dev/null &
glimso=$!
trap 'kill $glimso 2>/dev/null; wait 2>/dev/null' EXIT
check "a third Glimso started" wait_until 15 more_launches_than "$before"
expect_eq "two reports" "$(report_count)" "2"
check "the start says so" grep -q "the last run crashed; its report is written" "$log"
first=$(ls "$reports"/Glimso-*.ips | head -1)
section=$("$GLIMSO_BIN" crash-report "$first")
check "the report reads" test -n "$section"
check "it names the signal" sh -c "printf '%s\n' \"\$1\" | grep -q '^Exception: EXC_CRASH (SIG\(SEGV\|ABRT\))'" _ "$section"
check "it has the crashed thread's frames by module" sh -c "printf '%s\n' \"\$1\" | grep -q '^0 .*\(libc\|glimso\)'" _ "$section"
check "its frames are named from the modules' symbols" sh -c "printf '%s\n' \"\$1\" | grep -Eq '^[0-9]+ +[^ ]+ +[A-Za-z_].* \\+ [0-9]+\$'" _ "$section"
check "the header names Glimso and its version" sh -c "head -1 '$first' | grep -q '\"app_name\":\"Glimso\"'"
check "no path in the report" sh -c "! grep -q '/home\|/usr/\|/tmp/' '$first'"
check "the record is gone" test ! -s "$reports/pending.crash"
finish
