# A resident Glimso that takes a command's connection and never answers (its main thread
# stuck) is given up on: every command that talks to it ends, exit 1, and says what it
# waited for. None starts a second Glimso beside it.
source "$GLIMSO_TESTS/harness/common.sh"
folder=$XDG_RUNTIME_DIR/glimso
mkdir -p -m 700 "$folder"
cd "$test_home"
python3 -c "import zlib,struct,sys
def chunk(k, d): return struct.pack('>I', len(d)) + k + d + struct.pack('>I', zlib.crc32(k + d))
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0))
  + chunk(b'IDAT', zlib.compress(b'\0\0\0\0')) + chunk(b'IEND', b''))" >shot.png

# The stand-in: holds the instance lock saying it listens, takes every connection, reads
# nothing and says nothing.
python3 - "$folder" <<'PY' &
import fcntl, os, socket, sys, time
folder = sys.argv[1]
lock = os.open(os.path.join(folder, "instance.lock"), os.O_RDWR | os.O_CREAT, 0o600)
fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
os.ftruncate(lock, 0)
os.write(lock, b"listening")
server = socket.socket(socket.AF_UNIX)
path = os.path.join(folder, "instance")
if os.path.exists(path): os.unlink(path)
server.bind(path)
server.listen(64)
held = []
while True:
    held.append(server.accept()[0])
PY
stand_in=$!
trap 'kill $stand_in 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
check "the stand-in listens" wait_until 10 test -S "$folder/instance"

# command|what it waited for
cases=$(cat <<'CASES'
steps status|the step recording's status
steps start|the step recording to start
steps stop --keep|the step recording to end
edit shot.png|the editor to open
capture --region 0,0,10,10 -o out.png|the capture; it may have saved the capture before it stopped
open glimso://capture|the URL to be taken
settings open|the settings window
CASES
)
# All at once: each gives up after the same bound. The outer bound only keeps a command
# that never gives up from hanging the test.
i=0
while IFS='|' read -r args what; do
  i=$((i + 1))
  (set +e; timeout 90 "$GLIMSO_BIN" $args >/dev/null 2>"err$i"; echo $? >"rc$i") &
done <<<"$cases"
wait_children() { for f in $(seq "$i"); do test -s "rc$f" || return 1; done; }
check "every command has ended" wait_until 100 wait_children
i=0
while IFS='|' read -r args what; do
  i=$((i + 1))
  expect_eq "$args exits 1" "$(cat "rc$i")" "1"
  check "$args says what it waited for" grep -q "^glimso: .* while waiting for $what\$" "err$i"
done <<<"$cases"
check "no file was written" test ! -e out.png
check "no Glimso was started beside it" test -z "$(instance_pids)"
finish
