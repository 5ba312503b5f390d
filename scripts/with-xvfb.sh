#!/usr/bin/env bash
# Runs a command against a private Xvfb screen of 1920x1080x24 (the default window is then 1728 x 972).
set -euo pipefail
fdfile="$(mktemp)"
# -noreset: by default the server resets whenever its last client leaves, and a test program that connects
# during that reset fails to open the display; the tests connect and leave many times, in parallel.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$fdfile"' EXIT
for _ in $(seq 100); do
  [ -s "$fdfile" ] && break
  sleep 0.1
done
[ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fdfile")"
"$@"
