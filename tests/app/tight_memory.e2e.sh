# Short of memory, a command finishes or fails with "Not enough memory to ..."; it never
# aborts or hangs. Each run is limited to an address space (ulimit -v, setrlimit in the
# child shell) from barely enough to start up to plenty.
source "$GLIMSO_TESTS/harness/common.sh"
# A sanitizer's runtime reserves terabytes of address space for its shadow memory: under an
# address-space limit it cannot start at all.
if [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ]; then
  echo "skipped: an address-space limit leaves no room for the sanitizer's shadow memory"
  exit 77
fi
work=$test_home/work
mkdir -p "$work"
python3 - "$work/in.png" <<'PY'
import random, struct, sys, zlib
random.seed(1)
w, h = 1600, 1200
raw = b''.join(b'\0' + random.randbytes(w * 3) for _ in range(h))
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                              + chunk(b'IDAT', zlib.compress(raw, 1)) + chunk(b'IEND', b''))
PY
limited() { # limited KiB ARGS...: the exit code, 124 when it did not end within 60 s
  local kib=$1; shift
  set +e
  (ulimit -v "$kib"; exec timeout 60 "$GLIMSO_BIN" "$@") >/dev/null 2>"$work/err"
  local rc=$?
  set -e
  echo "$rc"
}
for kib in 250000 300000 400000 600000 800000 1200000 1600000; do
  for args in "process $work/in.png -o $work/out.png" "process $work/in.png -o $work/out.heic" \
              "stitch $work/in.png $work/in.png -o $work/joined.png"; do
    # shellcheck disable=SC2086
    rc=$(limited "$kib" $args)
    what="$args within $((kib / 1000)) MB"
    case "$rc" in
      0) passes=$((passes + 1)) ;;
      1) check "$what: says it ran short ($(grep -v '^QThread' "$work/err" | head -1))" \
           grep -q "^glimso: \(Not enough memory to\|could not write\)" "$work/err" ;;
      *) echo "FAIL: $what: exit $rc: $(grep -v '^QThread' "$work/err" | head -1)" >&2; failures=$((failures + 1)) ;;
    esac
  done
done
finish
