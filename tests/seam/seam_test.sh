#!/usr/bin/env bash
# The seam check catches what it is for: a copy of the engine's folders, each time with one
# include of what the engine must not use added to one of its files, must fail the check.
set -euo pipefail
source_root=$1
check=$source_root/tools/check-seam.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$source_root" || { echo "the tree itself fails the check" >&2; exit 1; }

cases=(
  "scene/scene.cpp|#include <QWidget>"
  "window/window_surface.h|#include <xcb/xcb.h>"
  "settings/settings.cpp|#include \"settings/desktop/ini_file_store.h\""
  "window/surface_damage.cpp|  #  include \"window/x11/x11_present.h\""
  "app/desktop_arguments.cpp|#include <windows.h>"
)
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  line=${entry#*|}
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  for folder in app countdown menu pictures scene settings window; do
    cp -r "$source_root/$folder" "$work/tree/"
  done
  printf '%s\n' "$line" >>"$work/tree/$file"
  if "$check" "$work/tree" 2>/dev/null; then
    echo "not caught: $line in $file" >&2
    exit 1
  fi
done
echo "the check caught all ${#cases[@]} includes"
