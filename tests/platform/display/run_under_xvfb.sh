#!/usr/bin/env bash
# Runs a test executable's cases on an Xvfb display of their own; skips
# (77) when xvfb-run or xclip is missing.
#   run_under_xvfb.sh TEST_EXECUTABLE GTEST_FILTER
set -euo pipefail
if ! command -v xvfb-run > /dev/null || ! command -v xclip > /dev/null; then
  echo "xvfb-run or xclip is missing: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 800x800x24" "$1" --gtest_filter="$2"
