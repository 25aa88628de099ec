#!/usr/bin/env bash
# Fails when an engine source includes Qt, xcb, X11, a Windows header or the desktop's own code.
# The engine is the top level of the folders below; the platform's code lives in their
# subfolders (qt/, x11/, desktop/, posix/, win32/). Usage: tools/check-seam.sh [SOURCE_ROOT]
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
engine_folders=(app countdown menu pictures scene settings window)
# Sources in those folders that are programs around the engine, not the engine.
not_engine='/app/(main\.cpp|render_command\.(h|cpp))$'
forbidden='^[[:space:]]*#[[:space:]]*include[[:space:]]*(<(Q[A-Za-z]|qt|xcb/|X11/|[Ww]indows\.h|winuser\.h|shellapi\.h)|"[a-z]+/(qt|x11|desktop|posix|win32)/|"app/render_command\.h")'

found=0
for folder in "${engine_folders[@]}"; do
  for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    [[ "$file" =~ $not_engine ]] && continue
    if matches=$(grep -nE "$forbidden" "$file"); then
      while IFS= read -r line; do
        echo "check-seam: ${file#"$root"/}:$line: the engine includes what is not the engine's" >&2
      done <<<"$matches"
      found=1
    fi
  done
done
exit $found
