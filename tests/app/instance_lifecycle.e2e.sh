# One Glimso per user, its command channel and how it ends, as scripts, a logout, a
# leftover file or a crowd of idle clients meet them.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
folder=$XDG_RUNTIME_DIR/glimso
socket=$folder/instance
out=$test_home/out
mkdir -p "$out"
g settings set saveFolder "$test_home/shots"
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
# Whether a PNG file is whole: every chunk's CRC holds and it ends with IEND.
png_whole() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n'
i = 8
while True:
    n, kind = struct.unpack('>I4s', d[i:i + 8])
    assert zlib.crc32(d[i + 4:i + 8 + n]) == struct.unpack('>I', d[i + 8 + n:i + 12 + n])[0]
    i += 12 + n
    if kind == b'IEND':
        assert i == len(d)
        break
PY
}
# The tray app, with the quit signals at their default action whatever this shell ignores.
start_glimso() {
  env --default-signal=INT,HUP,TERM "$GLIMSO_BIN" >"$test_home/glimso.log" 2>&1 &
  resident=$!
}
resident=
trap '[ -z "$resident" ] || kill $resident 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

# A second Glimso never starts beside the first.
start_glimso
check "the first Glimso listens" wait_until 10 test -S "$socket"
set +e; err=$(g 2>&1); rc=$?; set -e
expect_eq "a second Glimso exits 0" "$rc" "0"
check "and says one is running" grep -q "already running" <<<"$err"
expect_eq "one Glimso runs" "$(instance_pids)" "$resident"

# A URL longer than the running Glimso reads is refused at once, not after a wait.
long="glimso://capture?x=$(head -c 5000 /dev/zero | tr '\0' a)"
for args in "open --dry-run" "open"; do
  set +e; err=$(g $args "$long" 2>&1); rc=$?; set -e
  expect_eq "$args with a 5000-character URL exits 2" "$rc" "2"
  check "$args with a 5000-character URL says why" grep -q "too long" <<<"$err"
done

# Scripts capture in parallel: every capture is taken, none refused.
pids=()
for i in 1 2 3 4 5 6 7 8; do g capture --region 0,0,200,100 -o "$out/p$i.png" >/dev/null & pids+=($!); done
ok=0
for p in "${pids[@]}"; do wait "$p" && ok=$((ok + 1)); done
expect_eq "eight parallel captures all succeed" "$ok" "8"
for i in 1 8; do expect_eq "parallel capture $i has its size" "$(png_size "$out/p$i.png")" "200x100"; done

# A thousand idle connections never make a busy Glimso look absent.
flood_result=$(python3 - "$socket" "$GLIMSO_BIN" "$out/flood.png" <<'PY'
import resource, socket, subprocess, sys
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
idle = []
for _ in range(1000):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(sys.argv[1])
    except BlockingIOError:
        pass
    except OSError:
        s.close()
        continue
    idle.append(s)
r = subprocess.run([sys.argv[2], 'capture', '--screen', '0', '-o', sys.argv[3]], capture_output=True, text=True)
print(r.returncode, r.stderr.strip())
PY
)
expect_eq "a capture amid 1000 idle connections succeeds" "$flood_result" "0 "
expect_eq "and no second Glimso was started" "$(instance_pids)" "$resident"

# TERM, INT and HUP end Glimso as "Quit Glimso" does: exit 0, the socket removed, the
# lock let go, so the next one starts.
for sig in TERM INT HUP; do
  [ -n "$resident" ] || { start_glimso; check "Glimso restarts after $sig" wait_until 10 test -S "$socket"; }
  kill -s "$sig" "$resident"
  set +e; wait "$resident"; rc=$?; set -e
  resident=
  expect_eq "SIG$sig: exit 0" "$rc" "0"
  check "SIG$sig: the socket is removed" test ! -e "$socket"
  check "SIG$sig: the lock is removed" test ! -e "$folder/instance.lock"
done

# A quit in the middle of captures: the one in progress is finished whole, the waiting
# ones are told, nothing half-written or temporary is left, and no Glimso stays.
start_glimso
check "Glimso starts for the quit test" wait_until 10 test -S "$socket"
mkdir "$out/quit"
pids=()
for i in 1 2 3 4 5 6; do
  g capture --screen 0 --delay 1 -o "$out/quit/q$i.png" >/dev/null 2>"$out/quit.err$i" & pids+=($!)
done
# Every request has reached Glimso before it quits (a later one would find no Glimso and
# start a new one, as it should).
asked() { [ "$(grep -c 'scripted capture requested' "$XDG_DATA_HOME/Glimso/Logs/glimso.log")" -ge "$1" ]; }
check "the six requests reached Glimso" wait_until 20 asked 6
sleep 0.5
kill -TERM "$resident"
set +e; wait "$resident"; rc=$?; set -e
resident=
expect_eq "a quit amid captures exits 0" "$rc" "0"
for i in 1 2 3 4 5 6; do
  set +e; wait "${pids[$((i - 1))]}"; rc=$?; set -e
  if [ "$rc" = 0 ]; then
    check "capture $i, finished before the quit, is whole" png_whole "$out/quit/q$i.png"
  else
    check "capture $i, cut short, says Glimso is quitting" grep -q "Glimso is quitting" "$out/quit.err$i"
    check "capture $i, cut short, left no file" test ! -e "$out/quit/q$i.png"
  fi
done
expect_eq "nothing else is left in the output folder" \
  "$(ls -A "$out/quit" | grep -v '^q[1-6]\.png$' || true)" ""
expect_eq "no Glimso is left running" "$(instance_pids)" ""

# Something that is not a socket at the socket's path: Glimso runs without a channel and
# says so, and commands say so at once instead of starting a second Glimso.
mkdir "$socket"
start_glimso
check "the lock says there is no channel" wait_until 10 grep -q "no channel" "$folder/instance.lock"
set +e; err=$(g open glimso://capture 2>&1); rc=$?; set -e
expect_eq "a command to a Glimso without a channel exits 1" "$rc" "1"
check "and says why ($err)" grep -q "cannot receive commands: .*is in the way" <<<"$err"
expect_eq "still one Glimso" "$(instance_pids)" "$resident"
check "the directory in the way is kept" test -d "$socket"
kill -TERM "$resident"; wait "$resident" || true; resident=
rmdir "$socket"

# Without XDG_RUNTIME_DIR, a temporary folder another user made beforehand is refused.
if [ "$(id -u)" = 0 ]; then
  foreign=$test_home/tmp
  mkdir -p "$foreign/glimso-0"
  chown 65534:65534 "$foreign/glimso-0"
  chmod 777 "$foreign/glimso-0"
  set +e; err=$(env -u XDG_RUNTIME_DIR TMPDIR="$foreign" "$GLIMSO_BIN" open glimso://capture 2>&1); rc=$?; set -e
  expect_eq "a foreign runtime folder: exit 1" "$rc" "1"
  check "and says whose it is ($err)" grep -q "belongs to another user" <<<"$err"
  check "and nothing was put into it" test -z "$(ls -A "$foreign/glimso-0")"
fi
finish
