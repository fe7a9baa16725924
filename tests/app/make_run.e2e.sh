# `make run` on a machine without a desktop: scripts/run-glimso starts a private display,
# prints a command that reaches the running Glimso from another shell (also when the
# caller has no runtime folder), and Ctrl+C in its terminal stops Glimso before the display
# and ends with status 0, leaving no process behind.
source "$GLIMSO_TESTS/harness/common.sh"
run_glimso=$(realpath "$GLIMSO_TESTS/../scripts/run-glimso")
log=$test_home/run.log

# A terminal of its own (Ctrl+C is the terminal's), without this session's display.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS \
  /usr/bin/python3 - "$run_glimso" "$GLIMSO_BIN" "$log" <<'PY'
import os, pty, select, subprocess, sys, time
script, binary, log_path = sys.argv[1:4]
pid, fd = pty.fork()
if pid == 0:
    os.execv(script, [script, binary])
out = b""
def pump(seconds, until=None):
    global out
    end = time.time() + seconds
    while time.time() < end and not (until and until in out):
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                data = os.read(fd, 4096)
            except OSError:
                return
            if not data:
                return
            out += data
pump(60, b"Captured the virtual screen")
# The printed command, run as another shell would (without a runtime folder of its own):
# it must reach the running Glimso, not start a second one on the display.
reach = next((l for l in out.decode(errors="replace").splitlines() if "Reach it:" in l), "")
command = reach.split("Reach it:", 1)[1].strip() if reach else "false"
environment = {k: v for k, v in os.environ.items() if k != "XDG_RUNTIME_DIR"}
subprocess.run(["sh", "-c", command], env=environment, capture_output=True, timeout=30)
time.sleep(2)
display = next((w[len("DISPLAY="):] for w in command.split() if w.startswith("DISPLAY=")), "none")
def on_display(p):
    try:
        return (os.path.realpath("/proc/%s/exe" % p) == os.path.realpath(binary)
                and ("DISPLAY=" + display).encode() in open("/proc/%s/environ" % p, "rb").read().split(b"\0"))
    except OSError:
        return False
instances = [p for p in os.listdir("/proc") if p.isdigit() and on_display(p)]
os.write(fd, b"\x03")
pump(20, b"\x00")
_, status = os.waitpid(pid, 0)
with open(log_path, "w") as log:
    log.write(out.decode(errors="replace"))
    log.write("\nREACH " + reach + "\n")
    log.write("INSTANCES %d\n" % len(instances))
    log.write("EXIT %d\n" % os.waitstatus_to_exitcode(status))
PY
cat "$log" >&2
check "the private display came up and took its capture" grep -q "Captured the virtual screen" "$log"
check "the printed command names the session's runtime folder" \
  grep -Eq "REACH +Reach it: +DISPLAY=:[0-9]+ XDG_RUNTIME_DIR=/" "$log"
check "and reaches the running Glimso: one instance on the display" grep -qx "INSTANCES 1" "$log"
check "Ctrl+C says Glimso stopped" grep -q "Glimso stopped\." "$log"
check "and ends with status 0" grep -qx "EXIT 0" "$log"
check "Glimso ended before its display" sh -c "! grep -q 'X11 connection broke' '$log'"
# The captured file went into this test's home, and is removed with it.
session=$(sed -n 's/^REACH .*XDG_RUNTIME_DIR=\([^ ]*\)\/runtime .*/\1/p' "$log")
check "the session's folder is gone" test ! -e "${session:-/nonexistent}"
left=$(ps -eo pid=,args= | grep -F "${session:-/nonexistent}" | grep -v grep || true)
check "no process of the session is left" test -z "$left"
finish
