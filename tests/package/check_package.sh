#!/usr/bin/env bash
# Checks the Debian package that tools/package.sh built: lintian finds no error, the launcher
# and the AppStream metadata validate, and the program unpacked into a scratch root runs from
# there. Skipped (77) when no package has been built.
set -euo pipefail
package_dir=$1
shopt -s nullglob
packages=("$package_dir"/frostlume_*_amd64.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "no package in $package_dir: tools/package.sh builds it"
  exit 77
fi
deb=${packages[0]}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "== lintian"
lintian --fail-on error --allow-root "$deb"
# The program is built with Debian's hardening: fortified functions and relocations bound at
# start.
hardening=$(lintian --display-info --allow-root --tags hardening-no-bindnow,hardening-no-fortify-functions "$deb")
if [ -n "$hardening" ]; then
  echo "$hardening"
  exit 1
fi

dpkg-deb -x "$deb" "$root"
echo "== desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop
grep -qx 'Exec="/usr/games/frostlume"' "$root"/usr/share/applications/*.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== the installed program"
program=$root/usr/games/frostlume
"$program" --version
"$program" --render 1500 --now 2026-12-20T18:00:00 --output "$root/frame.png"
[ "$(head -c 8 "$root/frame.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
test -s "$root"/usr/share/frostlume/about.html
test -s "$root"/usr/share/man/man6/frostlume.6.gz
for size in 16 22 24 32 48 64 128 256; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.frostlume.png"
done
echo "the package checks passed"
