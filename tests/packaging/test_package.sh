#!/usr/bin/env bash
# The Debian package, end to end: CPack builds it from the build folder, it is
# unpacked into a scratch root with dpkg -x, the desktop entry and the
# AppStream metadata it holds are validated, and the desktop entry's Exec line
# is started from the unpacked tree under Xvfb until the app reports its words
# ready (it found its data file, sounds and art).
#   test_package.sh BUILD-DIR COMPONENT-ID
# Exits 77 (skipped) when a tool is missing; scripts/setup installs them all.
set -euo pipefail
build=$1
id=$2
for tool in cpack dpkg-deb desktop-file-validate appstreamcli xvfb-run timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "== building the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Version Architecture Depends

echo "== unpacking into a scratch root"
root=$scratch/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
for f in usr/bin/pellorin usr/share/pellorin/data/Pellorin-DATA.xml usr/share/pellorin/art/dialogs.svg \
         "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/doc/pellorin/copyright \
         usr/lib/pellorin/pellorin-chart.so usr/lib/pellorin/pellorin-audio.so \
         usr/lib/pellorin/pellorin-network.so; do
  [ -s "$root/$f" ] || fail "missing $f"
done
ls "$root"/usr/share/pellorin/audio/SightWords/*.mp3 >/dev/null || fail "no word sounds"
# The modules bring the charting, multimedia and network libraries' packages in.
for package in libqt6charts6 libqt6multimedia6 libqt6network6; do
  dpkg-deb --field "$deb" Depends | grep -q "$package" || fail "no dependency on $package"
done
# The binary itself never links the network or multimedia library.
if readelf -d "$root/usr/bin/pellorin" | grep -E "NEEDED.*(Qt6Network|Qt6Multimedia)"; then
  fail "the binary links the network or multimedia library"
fi
for size in 16 22 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "missing the $size px icon"
  # The PNG header's width and height, big-endian, at bytes 16 to 23.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the $size px icon is ${w}x$h"
done

echo "== validating what it holds"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" || fail "project_license"
grep -q "<id>$id</id>" "$metainfo" || fail "component ID"
grep -q "^Icon=$id$" "$desktop" || fail "the desktop entry's icon"

echo "== the command line of the unpacked binary"
version=$("$root/usr/bin/pellorin" --version)
[ "$version" = "Pellorin $(dpkg-deb --field "$deb" Version)" ] || fail "--version says '$version'"
"$root/usr/bin/pellorin" --help | grep -q -- "--data-dir <DIR>" || fail "--help"

echo "== the desktop entry's Exec line under Xvfb"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
read -r -a command <<<"$exec_line"
[ -x "$root/usr/bin/${command[0]}" ] || fail "Exec names ${command[0]}, not in the package"
data=$scratch/data
# The loader tells (LD_DEBUG=files, into its own file) which modules the
# app loads: the audio module from the unpacked package, after the first frame.
PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=xcb PELLORIN_REPORT_READY=quit \
  timeout 120 xvfb-run -a env LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/loader" \
  "${command[@]}" --data-dir "$data" >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log"; fail "the app did not run to its end"; }
grep -q "^pellorin ready " "$scratch/run.log" || { cat "$scratch/run.log"; fail "no 'pellorin ready' line"; }
grep -qs "file=$root/usr/lib/pellorin/pellorin-audio.so .*dynamically loaded" "$scratch"/loader.* ||
  fail "the app did not load its audio module from the package"
[ -s "$data/Pellorin1_0.db" ] || fail "the database is not in the --data-dir folder"
echo "package ok: $(basename "$deb")"
