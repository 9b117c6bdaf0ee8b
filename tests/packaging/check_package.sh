#!/usr/bin/env bash
# Builds the Debian package of a build folder, unpacks it into a temporary
# folder and checks it from there:
#   check_package.sh BUILD_DIR VERSION
set -euo pipefail
build_dir="$1"
version="$2"
work="$(mktemp -d)"
reclip_pid=""
cleanup() {
  if [[ -n "$reclip_pid" ]] && kill -0 "$reclip_pid" 2>/dev/null; then
    kill -KILL "$reclip_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to `seconds` for `condition` (a command) to hold.
wait_for() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

echo "== package"
(cd "$build_dir" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/pkg/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
# Read from the binaries: the libraries the programs and the media module link.
for library in libavcodec libavformat libavfilter libswscale libswresample libsdl2 libqt6widgets6 libqt6gui6 libc6; do
  [[ "$depends" == *"$library"* ]] || fail "the dependencies lack $library"
done
[[ "$depends" == *qt6-qpa-plugins* ]] || fail "the dependencies lack the Qt platform plugins"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "the package version is not $version"

echo "== layout"
root="$work/root"
dpkg-deb -x "$deb" "$root"
private="$root/usr/lib/vantorel"
for program in animclip reclip media-convert media-probe gif-from-frames formats-dat; do
  [[ -x "$private/$program" ]] || fail "$program is not in the private folder"
  [[ "$(readlink "$root/usr/bin/$program")" == "../lib/vantorel/$program" ]] || fail "bin/$program is no link to it"
  [[ -f "$root/usr/share/man/man1/$program.1.gz" ]] || fail "no manual page for $program"
done
[[ -f "$private/LibAV/libvantorelmedia.so" ]] || fail "no media module"
[[ -f "$private/vantorel-flv-profiles/Formats.dat" ]] || fail "no Formats.dat"
[[ ! -e "$private/vantorel-flv-profiles/Formats.txt" ]] || fail "the profile source is shipped"
[[ -f "$private/vantorel-gif-data/logo.bmp" ]] || fail "no GIF program data"

echo "== tools"
"$root/usr/bin/media-convert" --help >"$work/help.txt" || fail "media-convert --help exits non-zero"
grep -q "^usage: media-convert" "$work/help.txt" || fail "media-convert --help prints no usage"
for tool in media-probe gif-from-frames formats-dat; do
  "$root/usr/bin/$tool" --help | grep -q "^usage: $tool" || fail "$tool --help"
  [[ "$("$root/usr/bin/$tool" --version)" == "$tool $version" ]] || fail "$tool --version"
done
[[ "$("$root/usr/bin/animclip" --version)" == "animclip $version" ]] || fail "animclip --version"
[[ "$("$root/usr/bin/reclip" --version)" == "reclip $version" ]] || fail "reclip --version"

echo "== reclip --open"
clip="$work/clip one.mp4"
ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=25 -t 1 -pix_fmt yuv420p "$clip"
home="$work/home"
mkdir -p "$home"
log="$work/reclip.log"
# The link in bin/ is started, as the desktop entry does; the program finds
# its folders beside its real file.
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy VANTOREL_LOG_TO_STDERR=1 \
  "$root/usr/bin/reclip" --open "$clip" 2>"$log" &
reclip_pid=$!
opened_line() { grep -q -- "-> File is opened from the command line: $clip" "$log"; }
holds_clip() { ls -l "/proc/$reclip_pid/fd" 2>/dev/null | grep -q "clip one.mp4"; }
wait_for 120 opened_line || { cat "$log"; fail "no open line in the log"; }
# The player keeps the opened file open.
wait_for 120 holds_clip || { cat "$log"; fail "reclip did not open the clip"; }
! grep -q "!!! ERROR" "$log" || { cat "$log"; fail "reclip reported an error"; }
kill -TERM "$reclip_pid"
wait "$reclip_pid" || true
reclip_pid=""

echo "== desktop entries and metadata"
desktop-file-validate "$root"/usr/share/applications/*.desktop
grep -q '^Exec=reclip --open %f$' "$root/usr/share/applications/org.tavrelin.reclip.desktop" || fail "reclip's entry"
grep -q '^Exec=animclip --open %f$' "$root/usr/share/applications/org.tavrelin.animclip.desktop" || fail "animclip's entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for id in org.tavrelin.animclip org.tavrelin.reclip; do
  for size in 16 24 32 48 64 128 256; do
    [[ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ]] || fail "no $size px icon for $id"
  done
  [[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "no scalable icon for $id"
done

echo "== lintian"
# Errors fail the package; warnings are printed for the record.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
! grep -q "^E: " "$work/lintian.txt" || fail "lintian reports errors"

echo "package checks passed"
