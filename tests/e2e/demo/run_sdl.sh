#!/usr/bin/env bash
# Runs the demo through the SDL back end on an Xvfb display: xdotool taps
# its Hello button, answers the message box with Return and quits with
# Ctrl+Q, while a device script takes screenshots. Skips (77) when Xvfb or
# xdotool is missing.
set -euo pipefail
demo=$1
here=$2
if ! command -v xvfb-run > /dev/null || ! command -v xdotool > /dev/null; then
  echo "xvfb-run or xdotool is missing: skipped"
  exit 77
fi
if [ -z "${QEV_INSIDE_XVFB:-}" ]; then
  export QEV_INSIDE_XVFB=1
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 800x800x24" "$0" "$@"
fi
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$work"; }
trap cleanup EXIT
cd "$work"
export QEV_DEVICE_DIR=$work/device XDG_RUNTIME_DIR=$work/run QEV_DEVICE_DISPLAY=sdl LANG=C
# SDL's video drivers (D-Bus, libraries loaded and unloaded with dlopen)
# leave allocations behind at exit that are not the device's; the headless
# run checks the device's own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'shot sdl-1-window.png\nwait 3000\nshot sdl-2-box.png\n' > sdl.script

# Waits up to 20 s for a command to succeed.
await() {
  for _ in $(seq 200); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1"; cat out.txt err.txt; return 1
}

QEV_DEVICE_SCRIPT=sdl.script "$demo" > out.txt 2> err.txt &
pid=$!
await '[ -s sdl-1-window.png ]'
# The desktop knows the window by its class, which the desktop entry's
# StartupWMClass names, and shows it titled "Qev".
window=$(xdotool search --classname '^qev$' | head -1)
[ -n "$window" ] || { echo "no SDL window of the class qev"; exit 1; }
title=$(xdotool getwindowname "$window")
[ "$title" = Qev ] || { echo "the window is titled \"$title\""; exit 1; }
xdotool windowfocus --sync "$window" 2> /dev/null || true
# The Hello button's centre (60, 240) on the device screen, at zoom 2.
xdotool mousemove --window "$window" 120 480 click 1
await 'grep -q "pressed: Hello" out.txt'
await '[ -s sdl-2-box.png ]'
xdotool key Return
await 'grep -q "answer: yes" out.txt'
xdotool key ctrl+q
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || { echo "demo ended with $status"; cat err.txt; exit 1; }
expected=$'pressed: Hello\nanswer: yes\npressed: Quit'
[ "$(cat out.txt)" = "$expected" ] || { echo "unexpected output:"; cat out.txt; exit 1; }
if [ -n "${QEV_DEMO_SHOTS:-}" ]; then cp sdl-*.png "$QEV_DEMO_SHOTS"/; fi
echo ok
