# A FIFO, a socket or a device given where a command reads a file is refused at once with
# the reason; none is ever waited on (a FIFO without a writer would block its reader).
source "$GLIMSO_TESTS/harness/common.sh"
cd "$test_home"
mkfifo fifo.png
ln -s fifo.png link.png
python3 -c "import socket; s = socket.socket(socket.AF_UNIX); s.bind('socket.png')"

# command|exit code|what it says|arguments (FILE is the special file)
cases=$(cat <<'CASES'
process|2|not an image: FILE (not a regular file)|FILE -o out.png
text|2|not an image: FILE (not a regular file)|FILE
stitch|2|not an image: FILE (not a regular file)|FILE FILE -o out.png
deck|1|not a PNG image: FILE|FILE -o deck.pptx
save|2|not an image: FILE (not a regular file)|FILE
crash-report|2|cannot read FILE: not a regular file|FILE
edit|2|cannot read FILE: not a regular file|FILE
pin|2|cannot read FILE: not a regular file|FILE
CASES
)
for file in fifo.png link.png socket.png /dev/zero; do
  while IFS='|' read -r command code says args; do
    set +e
    # A generous bound only so that a command that waits fails here instead of hanging.
    err=$(timeout 60 "$GLIMSO_BIN" "$command" ${args//FILE/$file} 2>&1 >/dev/null)
    rc=$?
    set -e
    expect_eq "$command $file exits $code" "$rc" "$code"
    check "$command $file says why" grep -qF "glimso: ${says//FILE/$file}" <<<"$err"
  done <<<"$cases"
done
check "nothing was written" test ! -e out.png -a ! -e deck.pptx
check "no Glimso was started" test -z "$(instance_pids)"
finish
