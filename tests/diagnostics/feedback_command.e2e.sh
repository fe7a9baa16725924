# `glimso feedback`: a stand-in xdg-email on PATH records what the draft would be: the
# support address, the subject, the body with the report, and the report attached from
# Glimso's private folder. Without a mail program (xdg-email failing), a mailto: link goes
# to xdg-open instead; with neither, the command says where to write and exits 1.
source "$GLIMSO_TESTS/harness/common.sh"
bin=$(mktemp -d)
record=$bin/record
trap 'rm -rf "$bin"' EXIT
cat >"$bin/xdg-email" <<'SH'
#!/bin/sh
[ -n "$FAIL_XDG_EMAIL" ] && exit 3
for a in "$@"; do printf '%s\n--\n' "$a"; done >"$(dirname "$0")/record"
SH
cat >"$bin/xdg-open" <<'SH'
#!/bin/sh
[ -n "$FAIL_XDG_OPEN" ] && exit 4
printf '%s\n' "$1" >"$(dirname "$0")/opened"
SH
chmod +x "$bin/xdg-email" "$bin/xdg-open"
export PATH="$bin:$PATH"

check "a problem report opens a draft" "$GLIMSO_BIN" feedback problem
check "with the subject" grep -q "^Glimso .*: problem report$" "$record"
check "the report in the body" grep -q "^Glimso problem report$" "$record"
check "the report attached" sh -c "grep -A2 -x -- '--attach' '$record' | grep -q 'Glimso-report.txt'"
attached=$(grep -A2 -x -- '--attach' "$record" | sed -n 3p)
check "from Glimso's private folder" sh -c "case '$attached' in '$XDG_RUNTIME_DIR'/glimso/*) true ;; *) false ;; esac"
check "to the support address" sh -c "tail -2 '$record' | head -1 | grep -q '@'"

check "a suggestion attaches nothing" sh -c "'$GLIMSO_BIN' feedback suggestion && ! grep -qx -- '--attach' '$record'"

FAIL_XDG_EMAIL=1 "$GLIMSO_BIN" feedback problem 2>"$bin/err"
check "without a mail program a mailto link opens" grep -q "^mailto:.*subject=Glimso" "$bin/opened"
check "and the command says what to attach" grep -q "attach .*Glimso-report.txt" "$bin/err"

status=0
FAIL_XDG_EMAIL=1 FAIL_XDG_OPEN=1 "$GLIMSO_BIN" feedback problem 2>"$bin/err" || status=$?
expect_eq "with neither it exits 1" "$status" "1"
check "saying where to write" grep -q "write to .*@" "$bin/err"
finish
