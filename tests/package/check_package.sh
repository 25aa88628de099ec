#!/usr/bin/env bash
# Checks the Debian package that tools/package.sh built: lintian, the launcher and the AppStream
# metadata validate without a single remark and speak every catalogue's language, everything is named by the application's id, the
# screenshots are the installed program's own renders, the program unpacked into a scratch root
# runs from there, and neither the package nor its metadata depends on the clock it was made by.
# Skipped (77) when no package has been built.
#   check_package.sh PACKAGE_DIR SOURCE_DIR
set -euo pipefail
package_dir=$(realpath "$1")
source_dir=$(realpath "$2")
app_id=io.github.frostlume.frostlume
shopt -s nullglob
packages=("$package_dir"/frostlume_*_amd64.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "no package in $package_dir: tools/package.sh builds it"
  exit 77
fi
deb=${packages[0]}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

fail() {
  echo "FAILED: $*"
  exit 1
}

trim() {
  local text=$1
  text=${text#"${text%%[![:space:]]*}"}
  printf '%s' "${text%"${text##*[![:space:]]}"}"
}

echo "== lintian"
lintian --fail-on error,warning --allow-root "$deb"
# The program is built with Debian's hardening: fortified functions and relocations bound at
# start.
hardening=$(lintian --display-info --allow-root --tags hardening-no-bindnow,hardening-no-fortify-functions "$deb")
if [ -n "$hardening" ]; then
  echo "$hardening"
  exit 1
fi

dpkg-deb -x "$deb" "$root"
share=$root/usr/share
launcher=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
# Validated without a remark, and in every language of the catalogues.
"$source_dir/tests/package/check_launcher.sh" "$launcher" "$metainfo" \
  "$source_dir/language/translations"
[ "$(ls "$share"/applications)" = "$app_id.desktop" ] || fail "launchers: $(ls "$share"/applications)"
grep -qx 'Exec="/usr/games/frostlume"' "$launcher" || fail "Exec line"
grep -qx "Icon=$app_id" "$launcher" || fail "Icon line"
# The window's class as Qt sets it; the end-to-end package test reads it off a running window.
grep -qx 'StartupWMClass=Frostlume' "$launcher" || fail "StartupWMClass line"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo launchable"
grep -q '<binary>frostlume</binary>' "$metainfo" || fail "metainfo provides no binary"
grep -q "<id>$app_id.desktop</id>" "$metainfo" || fail "metainfo provides no desktop id"
grep -Eq '<url type="homepage">https://[^<]+</url>' "$metainfo" || fail "metainfo home page"

echo "== icons"
for size in 16 22 24 32 48 64 128 256; do
  test -s "$share/icons/hicolor/${size}x${size}/apps/$app_id.png" || fail "no ${size}px icon"
done
svg=$share/icons/hicolor/scalable/apps/$app_id.svg
test -s "$svg" || fail "no scalable icon"
cmp "$svg" "$source_dir/pictures/icons/frostlume.svg" || fail "the scalable icon is not the art generator's"

echo "== the installed program"
program=$root/usr/games/frostlume
"$program" --version
"$program" --render 1500 --now 2026-12-20T18:00:00 --output "$scratch/frame.png"
[ "$(head -c 8 "$scratch/frame.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
test -s "$share"/frostlume/about.html
test -s "$share"/man/man6/frostlume.6.gz

echo "== the manual page"
page=$share/man/man6/frostlume.6.gz
# man's and groff's every warning fails it, as lintian only reports some of them.
remarks=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/page.txt") ||
  fail "man -l: $remarks"
[ -z "$remarks" ] || fail "man --warnings: $remarks"
remarks=$(gzip -dc "$page" | groff -ww -z -man -Tutf8 2>&1) || fail "groff: $remarks"
[ -z "$remarks" ] || fail "groff -ww: $remarks"
# Every installed path the page names (FILES, SEE ALSO) is in the package.
named=$(grep -oE '/usr/[^ ,;()]*[^ ,;().]' "$scratch/page.txt" | sort -u)
[ -n "$named" ] || fail "the manual page names no installed path"
for path in $named; do
  [ -e "$root$path" ] || fail "the manual page names $path, which the package does not install"
done
# Every option the program's help lists, the manual page describes.
for option in $("$program" --help | grep -oE '(^| )-{1,2}[a-z][a-z-]*' | sort -u); do
  grep -qE -- "(^| )$option([ ,.;]|$)" "$scratch/page.txt" || fail "the manual page lacks $option"
done

echo "== screenshots"
# Each row of the table: installed with the data, the same bytes as the installed program's own
# render, and named by the metadata; the first the default one.
shots=0
while IFS='|' read -r name caption options; do
  name=$(trim "$name")
  caption=$(trim "$caption")
  shot=$share/frostlume/screenshots/$name
  test -s "$shot" || fail "no screenshot $name"
  read -ra render <<<"$options"
  "$program" "${render[@]}" --output "$scratch/$name"
  cmp "$shot" "$scratch/$name" || fail "$name is not the program's render of $options"
  grep -Eq "<image type=\"source\">https://[^<]+/$name</image>" "$metainfo" ||
    fail "the metadata does not name $name"
  grep -qF "<caption>$caption</caption>" "$metainfo" || fail "the metadata lacks \"$caption\""
  shots=$((shots + 1))
done < <(grep -v '^#' "$source_dir/app/linux/screenshots.txt")
[ "$shots" -gt 0 ] || fail "no screenshots"
[ "$(ls "$share"/frostlume/screenshots | wc -l)" -eq "$shots" ] || fail "screenshots not in the table"
[ "$(grep -c '<screenshot type="default">' "$metainfo")" -eq 1 ] || fail "not one default screenshot"

echo "== the same bytes under another clock"
# The package again from the same build, by a clock years on and with another
# SOURCE_DATE_EPOCH: the release's day sets every time in it, so it is the same file.
other_clock=(env SOURCE_DATE_EPOCH=2000000000 faketime '2031-07-04 12:34:56')
[ "$("${other_clock[@]}" date -u +%Y)" = 2031 ] || fail "faketime does not move the clock"
(cd "$scratch" && "${other_clock[@]}" cpack -G DEB --config "$package_dir/CPackConfig.cmake" \
  -B "$scratch/again" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
cmp "$deb" "$scratch"/again/frostlume_*_amd64.deb || fail "the package made again differs"
# The metadata configured afresh by that clock, with the package build's settings, and the
# launcher and the metadata translated by its build: the same launcher, metadata, changelog and
# manual page as in the package.
settings=()
for name in FROSTLUME_HOME_PAGE FROSTLUME_PROJECT_URL FROSTLUME_MAINTAINER FROSTLUME_SCREENSHOT_URL; do
  value=$(sed -n "s/^$name:[A-Z]*=//p" "$package_dir/CMakeCache.txt")
  settings+=("-D$name=$value")
done
"${other_clock[@]}" cmake -S "$source_dir" -B "$scratch/configured" -DCMAKE_INSTALL_PREFIX=/usr \
  -DFROSTLUME_BUILD_TESTS=OFF -DFROSTLUME_BUILD_BENCH=OFF "${settings[@]}" >"$scratch/cmake.log" 2>&1 ||
  { cat "$scratch/cmake.log"; fail "cmake"; }
"${other_clock[@]}" cmake --build "$scratch/configured" -j6 --target frostlume_launcher_files \
  >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the launcher's build"; }
configured=$scratch/configured/app/linux
cmp "$configured/$app_id.desktop" "$launcher"
cmp "$configured/$app_id.metainfo.xml" "$metainfo"
gzip -dc "$share/doc/frostlume/changelog.gz" | cmp "$configured/changelog" -
gzip -dc "$share/man/man6/frostlume.6.gz" | cmp "$configured/frostlume.6" -
echo "the package checks passed"
