#!/usr/bin/env bash
# Runs the test command (tools/test.sh) on Debian 13 (trixie), in a root that debootstrap makes
# from Debian's own packages: the same groups as on the host, on GCC 14, Qt 6.8, GNOME 48,
# Plasma 6, sway 1.10 and XWayland 24.
#
#   tools/test-debian13.sh [ROOT [COMMAND...]]
#       ROOT: where the root lives, /var/tmp/frostlume-debian13 unless FROSTLUME_DEBIAN13_ROOT or
#       ROOT names another. COMMAND, when given, runs in the copied tree instead of the test
#       command, e.g. to run one group on a build already made there:
#         tools/test-debian13.sh /var/tmp/frostlume-debian13 \
#           bash -c 'cmake --build build -j6 && ctest --test-dir build -R e2e_wayland_KWin'
#
# The root is kept between runs, with its build folders, and made anew when the packages that
# tools/install-deps.sh lists there change. The working tree is copied into it (its files that
# git tracks or would track), so a run tests what is here now, committed or not. As root, or
# through sudo: debootstrap, mount and chroot need it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-${FROSTLUME_DEBIAN13_ROOT:-/var/tmp/frostlume-debian13}}
command=(tools/test.sh)
if [ $# -gt 1 ]; then command=("${@:2}"); fi
suite=trixie
mirror=http://deb.debian.org/debian

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=FROSTLUME_DEBIAN13_ROOT "$0" "$@"
fi
case $root in
  /*) ;;
  *) echo "test-debian13: the root must be an absolute path: $root" >&2; exit 2 ;;
esac
case $(realpath -m "$root")/ in
  "$(pwd -P)"/*) echo "test-debian13: the root must lie outside the repository" >&2; exit 2 ;;
esac

started=$(date +%s)
say() { echo "test-debian13: $* ($(($(date +%s) - started)) s)"; }

if ! command -v debootstrap >/dev/null; then
  say "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

# The file systems the desktops and their tests need, bound in for the run and let go at its
# end (also when it fails or is interrupted).
mounts=(proc dev dev/pts dev/shm sys)
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "$root/${mounts[i]}"; then
      umount "$root/${mounts[i]}" || umount -l "$root/${mounts[i]}"
    fi
  done
}
mount_all() {
  local folder
  for folder in "${mounts[@]}"; do
    mkdir -p "$root/$folder"
    mountpoint -q "$root/$folder" || mount --bind "/$folder" "$root/$folder"
  done
}
trap unmount_all EXIT

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" "$@"
}

# The working tree into /src/frostlume; the build folders made there stay.
copy_tree() {
  local source=$root/src/frostlume
  mkdir -p "$source"
  find "$source" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$source"
}

make_root() {
  say "making the Debian 13 root in $root"
  unmount_all
  rm -rf --one-file-system "$root"
  mkdir -p "$root"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -20 "$root.debootstrap.log" >&2
    exit 1
  }
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

if [ ! -f "$root/etc/frostlume-packages" ]; then
  make_root
fi
mount_all
copy_tree
listed=$(in_root /src/frostlume/tools/install-deps.sh --list | sort)
if [ -f "$root/etc/frostlume-packages" ] && [ "$listed" != "$(cat "$root/etc/frostlume-packages")" ]; then
  say "the package list has changed"
  make_root
  mount_all
  copy_tree
fi
if [ ! -f "$root/etc/frostlume-packages" ]; then
  say "installing the packages"
  in_root bash -c 'cd /src/frostlume && tools/install-deps.sh' >"$root.install.log" 2>&1 || {
    tail -20 "$root.install.log" >&2
    exit 1
  }
  printf '%s\n' "$listed" >"$root/etc/frostlume-packages"
fi

say "running ${command[*]} on Debian 13"
status=0
in_root bash -c 'cd /src/frostlume && exec "$@"' run "${command[@]}" || status=$?
say "${command[*]} on Debian 13 ended with $status"
exit "$status"
