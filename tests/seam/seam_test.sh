#!/usr/bin/env bash
# The seam check catches what it is for: a copy of the engine's folders, each time with one
# include of what the engine must not use added to one of its files, must fail the check.
set -euo pipefail
source_root=$1
check=$source_root/tools/check-seam.sh
list=$source_root/tools/engine-folders.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$source_root" || { echo "the tree itself fails the check" >&2; exit 1; }

mapfile -t engine_folders < <(awk '$1 == "folder" { print $2 }' "$list")
[ "${#engine_folders[@]}" -gt 0 ] || { echo "no engine folder in $list" >&2; exit 1; }

# A fresh copy of what the check reads: the engine's folders with the desktops' code in their
# subfolders, the shared Win32 code and the list.
fresh_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tools"
  for folder in "${engine_folders[@]}" win32; do
    [ ! -e "$source_root/$folder" ] || cp -r "$source_root/$folder" "$work/tree/"
  done
  cp "$list" "$work/tree/tools/"
}

# Fails the test unless the check refuses the tree (exit code 1, not an error of its own); the
# argument says what was done to the tree.
expect_caught() {
  local status=0
  "$check" "$work/tree" 2>/dev/null || status=$?
  if [ "$status" -ne 1 ]; then
    echo "not caught (exit code $status): $1" >&2
    exit 1
  fi
}

fresh_tree
"$check" "$work/tree" || { echo "the copy fails the check" >&2; exit 1; }

# Each line added at the end of the file: by name, beside the file, climbing out of its folder
# and back, in angle brackets, through a macro.
cases=(
  "scene/scene.cpp|#include <QWidget>"
  "window/window_surface.h|#include <xcb/xcb.h>"
  "settings/settings.cpp|#include \"settings/desktop/ini_file_store.h\""
  "window/surface_damage.cpp|  #  include \"window/x11/x11_present.h\""
  "app/desktop_arguments.cpp|#include <windows.h>"
  "scene/scene.cpp|#include \"../window/x11/stacking_view.h\""
  "window/present_policy.cpp|#include \"x11/x11_present.h\""
  "pictures/draw_picture.h|#include \"scene/../window/x11/x11_present.h\""
  "countdown/countdown.cpp|#include <settings/desktop/ini_file_store.h>"
  "menu/menu_items.h|#include \"../win32/system_text.h\""
  "settings/placement.cpp|#include \"./../app/render_command.h\""
  "scene/random.cpp|#include FROSTLUME_SHELL_HEADER"
)
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  line=${entry#*|}
  fresh_tree
  printf '%s\n' "$line" >>"$work/tree/$file"
  expect_caught "$line in $file"
done

# A link in an engine folder that leads into a shell folder.
fresh_tree
ln -s ../window/x11 "$work/tree/scene/stacking"
printf '%s\n' '#include "scene/stacking/stacking_view.h"' >>"$work/tree/scene/scene.h"
expect_caught "an include through a link into window/x11"

# A folder added to the list is checked like the others.
fresh_tree
mkdir "$work/tree/lights"
printf '%s\n' '#include "../window/x11/x11_present.h"' >"$work/tree/lights/garland.cpp"
echo "folder lights" >>"$work/tree/tools/engine-folders.txt"
expect_caught "a shell include in a folder added to the list"

echo "the check caught all $((${#cases[@]} + 2)) includes"
