#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) under two prefixes and
# checks the layout: both programs, the desktop entry (valid for
# desktop-file-validate, opening .reg files with qev), the MIME package
# (that update-mime-database turns into a glob for *.reg) and the icons.
# Skips (77) when the desktop's tools are missing.
set -euo pipefail
build=$1
for tool in desktop-file-validate update-mime-database; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

for prefix in /usr /opt/qev; do
  stage=$work/stage$(echo "$prefix" | tr / _)
  DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install under $prefix"; }
  root=$stage$prefix
  for program in qev qev-open; do
    [ -x "$root/bin/$program" ] || fail "no $prefix/bin/$program"
  done
  entry=$root/share/applications/qev.desktop
  [ -f "$entry" ] || fail "no desktop entry under $prefix"
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
  for line in 'Exec=qev %f' 'MimeType=text/x-ms-regedit;' 'StartupWMClass=qev' 'Icon=qev' 'Type=Application'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
  done
  package=$root/share/mime/packages/qev.xml
  [ -f "$package" ] || fail "no MIME package under $prefix"
  mkdir -p "$work/mime$prefix/packages"
  cp "$package" "$work/mime$prefix/packages/"
  update-mime-database "$work/mime$prefix" || fail "update-mime-database refuses the package"
  grep -q ':text/x-ms-regedit:\*\.reg$' "$work/mime$prefix/globs2" || fail "no glob *.reg for text/x-ms-regedit"
  for size in 16 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/qev.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
  done
  # Nothing of the build's own (tests, benchmarks) is installed.
  extra=$(cd "$root" && find . -type f | grep -v -e '^./bin/qev$' -e '^./bin/qev-open$' -e '^./share/applications/' \
    -e '^./share/mime/packages/' -e '^./share/icons/hicolor/' || true)
  [ -z "$extra" ] || fail "more is installed: $extra"
done
echo ok
