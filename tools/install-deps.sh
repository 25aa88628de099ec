#!/usr/bin/env bash
# Installs the Debian packages that Frostlume needs, and does nothing when they are all present.
# Runs apt-get directly as root, through sudo otherwise.
#   install-deps.sh run    what building and running the ornament need (tools/run.sh)
#   install-deps.sh        everything: also what the tests, the package and the Windows build need
# With --list after it, it only lists the packages, one a line, and installs nothing.
set -euo pipefail
purpose=all
list=false
for argument in "$@"; do
  case $argument in
    run) purpose=run ;;
    --list) list=true ;;
    *) echo "usage: install-deps.sh [run] [--list]" >&2; exit 2 ;;
  esac
done

# Building and running.
run_packages=(
  cmake g++ make pkg-config                    # the build
  qt6-base-dev qt6-qpa-plugins                 # the desktop window
  qt6-l10n-tools                               # lrelease and lupdate: the captions' catalogues
  libxcb1-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-xfixes0-dev  # window-system queries Qt does not offer, the present
  libxcb-screensaver0-dev                      # the screen saver's state
  zlib1g-dev                                   # the rendered frames' PNG writer, the pictures' reader
)
packages=(
  ninja-build                                  # the test command's builds
  libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
  libspng-dev                                  # a second PNG decoder the tests hold the build's to
  xvfb openbox picom xdotool x11-utils x11-xserver-utils imagemagick strace  # end-to-end tests
  python3 python3-numpy python3-pil librsvg2-bin                      # artwork and its checks
  fonts-dejavu-core fonts-dejavu-extra  # the lettering's fonts: the oblique and condensed faces
                                        # are in -extra on Debian 12 and 13 alike
  dpkg-dev lintian desktop-file-utils appstream faketime libgtk-3-bin man-db groff-base  # the package and its checks
)
# Several monitors for the end-to-end tests: Xorg with its dummy driver, whose RandR outputs are
# real monitors (Xvfb keeps none). Its recommended packages are a whole graphics stack it does
# not use here.
bare_packages=(xserver-xorg-core xserver-xorg-video-dummy)
# A Wayland desktop for the end-to-end tests: sway (headless, with XWayland), grim for its
# screenshots, and what the tests' virtual pointer is built with.
bare_packages+=(sway xwayland grim libwayland-dev)
# GNOME Shell and KWin for the end-to-end tests, headless with XWayland: the shells themselves
# (with no recommended packages, about 560 MB between them), the D-Bus daemon and settings
# tools a GNOME session starts with, gjs for GNOME's screen saver service (org.gnome.ScreenSaver,
# a script that relays the shell's lock screen), and GLib's Python bindings for the tests' client
# of the shells' D-Bus interfaces.
bare_packages+=(gnome-shell kwin-wayland dbus-daemon libglib2.0-bin dconf-gsettings-backend gjs
                python3-gi gir1.2-glib-2.0)
# A screen reader's side of the end-to-end tests: at-spi2-core's accessibility bus and registry,
# and pyatspi, the client that asks them what the ornament's window says.
bare_packages+=(at-spi2-core python3-pyatspi)
# The Windows program: the mingw-w64 cross compiler and zlib, GoogleTest's sources, Wine to run
# it and its tests, NSIS for its installer; Wine's recommended packages are a desktop's worth.
bare_packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 libwine nsis)
# What the tests read the Windows program's resources with.
bare_packages+=(icoutils)
# The locales' sources, which the Wine language test makes its locales from (Wine takes the user's
# language from the C library's locale).
bare_packages+=(locales)

if [ "$purpose" = run ]; then
  packages=("${run_packages[@]}")
  bare_packages=()
else
  packages=("${run_packages[@]}" "${packages[@]}")
fi

if $list; then
  printf '%s\n' "${packages[@]}" "${bare_packages[@]}"
  exit 0
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
missing_bare=()
for package in "${bare_packages[@]}"; do
  installed "$package" || missing_bare+=("$package")
done

if [ $((${#missing[@]} + ${#missing_bare[@]})) -eq 0 ]; then
  echo "install-deps: all $((${#packages[@]} + ${#bare_packages[@]})) packages are present"
  exit 0
fi

echo "install-deps: installing ${missing[*]} ${missing_bare[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_bare[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing_bare[@]}"
fi
