# A `glimso settings set` that has returned has taken effect: the capture asked for right
# after it uses the new value, every time, in a Glimso that was already running.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
png_width() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(struct.unpack('>I', d[16:20])[0])" "$1"; }

out=$test_home/out
mkdir -p "$out"
g settings set saveFolder "$test_home/shots0"
glimso=
trap 'kill $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

# The first capture starts the running Glimso.
g capture --region 0,0,40,30 -o "$out/start.png" >/dev/null
glimso=$(instance_pids)
check "a Glimso runs" test -n "$glimso"

for i in 1 2 3 4 5 6; do
  width=$((100 + 10 * i))
  g settings set maxWidth "$width"
  g capture --screen 0 -o "$out/w$i.png" >/dev/null
  expect_eq "capture $i right after maxWidth $width" "$(png_width "$out/w$i.png")" "$width"

  g settings set saveFolder "$test_home/shots$i"
  path=$(g capture --region 0,0,50,40)
  expect_eq "capture $i right after a new save folder" "$(dirname "$path")" "$test_home/shots$i"
done

g settings set format jpeg
path=$(g capture --region 0,0,50,40)
expect_eq "a capture right after format jpeg" "${path##*.}" "jpg"
g settings set format png
path=$(g capture --region 0,0,50,40)
expect_eq "and right after format png" "${path##*.}" "png"

expect_eq "one Glimso took every capture" "$(instance_pids)" "$glimso"
finish
