#!/usr/bin/env bash
# Runs the demo headless with its device script on a fresh device and
# checks what it reports, its screenshots and its exit status.
set -euo pipefail
demo=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QEV_DEVICE_DIR=$work/device XDG_RUNTIME_DIR=$work/run QEV_DEVICE_DISPLAY=headless LANG=C
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
QEV_DEVICE_SCRIPT=$here/demo.script "$demo" > out.txt 2> err.txt || { echo "demo failed: $?"; cat err.txt; exit 1; }
expected=$'pressed: Hello\nanswer: no\npressed: Hello\nanswer: yes\npressed: Quit'
[ "$(cat out.txt)" = "$expected" ] || { echo "unexpected output:"; cat out.txt; cat err.txt; exit 1; }
for shot in demo-1-window.png demo-2-box.png; do
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "$shot is no PNG"; exit 1; }
done
grep -q '"class": "Dialog", "id": 0, "text": "Demo"' demo-box.json || { echo "no box in the tree"; cat demo-box.json; exit 1; }
grep -q '"text": "Hello from the device.\\nDo you like it?"' demo-box.json || { echo "no box text"; exit 1; }
if [ -n "${QEV_DEMO_SHOTS:-}" ]; then cp demo-*.png "$QEV_DEMO_SHOTS"/; fi

# A tap-text that finds nothing ends the run with status 3.
printf 'tap-text "Nowhere"\n' > bad.script
status=0
QEV_DEVICE_SCRIPT=bad.script "$demo" > /dev/null 2> err.txt || status=$?
[ "$status" = 3 ] || { echo "status $status for a missing text"; exit 1; }
grep -q 'line 1: nothing visible shows "Nowhere"' err.txt || { cat err.txt; exit 1; }

# Without a script the device says there is no screen and closes the window.
status=0
"$demo" > out.txt 2> err.txt || status=$?
[ "$status" = 0 ] || { echo "status $status without a script"; cat err.txt; exit 1; }
grep -q 'no screen' err.txt || { cat err.txt; exit 1; }
grep -q '^closed$' out.txt || { cat out.txt; exit 1; }
echo ok
