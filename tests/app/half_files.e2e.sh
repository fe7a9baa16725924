# A command killed at the moment it writes a file leaves no half file and no copy behind,
# or the next write of that file removes it: strace kills the process at the syscall that
# would put the new file in place (the rename), or in the middle of writing a deck.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
# Runs a glimso command that strace kills at the given syscall (and occurrence).
killed_at() { # killed_at SYSCALLS[:when=N] ARGS...
  local at=$1; shift
  set +e
  strace -f -qq -o /dev/null -e "trace=${at%%:*}" -e "inject=$at:signal=KILL" "$GLIMSO_BIN" "$@" >/dev/null 2>&1
  local rc=$?
  set -e
  echo "$rc"
}
listing() { ls -A "$1" | tr '\n' ' ' | sed 's/ $//'; }
# A PNG of noise, so that a deck of them takes many writes.
noise_png() { # noise_png FILE SEED
  python3 - "$1" "$2" <<'PY'
import random, struct, sys, zlib
random.seed(int(sys.argv[2]))
w, h = 256, 256
raw = b''.join(b'\0' + random.randbytes(w * 3) for _ in range(h))
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                              + chunk(b'IDAT', zlib.compress(raw, 1)) + chunk(b'IEND', b''))
PY
}

work=$test_home/work
mkdir -p "$work/out" "$work/steps"
noise_png "$work/in.png" 1
g settings set saveFolder "$test_home/shots" >/dev/null

# An -o file replaced: killed at the rename, the new copy stays under its hidden name
# until the next write into that folder.
g process "$work/in.png" -o "$work/out/x.png" >/dev/null
expect_eq "process killed at its rename" "$(killed_at rename process "$work/in.png" -o "$work/out/x.png")" "137"
check "left its copy under a hidden name" bash -c "ls -A '$work/out' | grep -q '^\.glimso-.*\.tmp$'"
g process "$work/in.png" -o "$work/out/x.png" >/dev/null
expect_eq "the next write there removes it" "$(listing "$work/out")" "x.png"

# The settings file: QSettings' copy "Glimso.conf.XXXXXX" goes when the file is next opened.
g settings set playSound false
expect_eq "settings set killed at its rename" "$(killed_at rename settings set playSound true)" "137"
check "left a copy of the settings file" bash -c "ls -A '$XDG_CONFIG_HOME/Glimso' | grep -q '^Glimso\.conf\.......$'"
expect_eq "the settings still read" "$(g settings get playSound)" "false"
expect_eq "and the copy is gone" "$(listing "$XDG_CONFIG_HOME/Glimso")" "Glimso.conf"

# The log's trim: a full log, and a save that logs a line (its clipboard copy goes
# nowhere without the tray app) and so rewrites it; the image itself is linked, not
# renamed, into place.
logs=$XDG_DATA_HOME/Glimso/Logs
fill_log() { python3 -c "import sys; open(sys.argv[1], 'w').write('2025-01-01 00:00:00.000 [app] filler line\n' * 3120)" "$logs/glimso.log"; }
mkdir -p "$logs"
fill_log
expect_eq "a save killed at the log's rename" "$(killed_at rename save "$work/in.png")" "137"
check "left a copy of the log" bash -c "[ \$(ls -A '$logs' | wc -l) -gt 1 ]"
g save "$work/in.png" >/dev/null
expect_eq "the next run removes it" "$(listing "$logs")" "glimso.log"

# A deck of 30 steps killed while it is written, then at the rename over an earlier deck.
steps=()
for i in $(seq -w 1 30); do noise_png "$work/steps/Step $i.png" "$i"; steps+=("$work/steps/Step $i.png"); done
expect_eq "a deck killed half-way" "$(killed_at write,pwrite64:when=300 deck "${steps[@]}" -o "$work/steps/d.pptx")" "137"
expect_eq "leaves nothing but the steps" "$(ls -A "$work/steps" | grep -vc '^Step [0-9]*\.png$' || true)" "0"
expect_eq "a whole deck" "$(g deck "${steps[@]}" -o "$work/steps/d.pptx")" "$work/steps/d.pptx"
expect_eq "a deck killed at the rename over it" "$(killed_at rename deck "${steps[@]}" -o "$work/steps/d.pptx")" "137"
g deck "${steps[@]:0:2}" -o "$work/steps/d.pptx" >/dev/null
expect_eq "the next export leaves only its deck" "$(ls -A "$work/steps" | grep -v '^Step [0-9]*\.png$' || true)" "d.pptx"
expect_eq "of two slides" "$(python3 -c "import sys, zipfile; print(sum(n.startswith('ppt/slides/slide') for n in zipfile.ZipFile(sys.argv[1]).namelist()))" "$work/steps/d.pptx")" "2"
finish
