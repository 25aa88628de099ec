#!/usr/bin/env bash
# Fails when an engine source includes Qt, xcb, X11, a Windows header or anything of the source
# tree that is not an engine header: the desktops' code, the shared Win32 code, the tools, the
# tests. An include is followed the way the compiler finds it (a quoted one beside the including
# file first, then from the source root; symbolic links resolved), so "../window/x11/x.h" and
# "scene/../window/x11/x.h" are caught as surely as "window/x11/x.h". An include the check cannot
# follow (a macro) is refused. The engine's folders are listed in tools/engine-folders.txt.
# Usage: tools/check-seam.sh [SOURCE_ROOT]
set -uo pipefail
root=$(realpath "${1:-"$(dirname "$0")/.."}")
list=$root/tools/engine-folders.txt
if [ ! -r "$list" ]; then
  echo "check-seam: cannot read $list" >&2
  exit 2
fi

folders=()
declare -A engine_folder=() outside=()
while read -r kind path _; do
  case $kind in
    folder)
      folders+=("$path")
      engine_folder[$path]=1
      ;;
    outside) outside[$path]=1 ;;
  esac
done <"$list"

directive='^[[:space:]]*(#|%:)[[:space:]]*(include|include_next|import)([^A-Za-z0-9_].*)?$'
system_forbidden='^(Q[A-Za-z]|qt|xcb/|X11/|[Ww]indows\.h$|win[a-z0-9_]*\.h$|shellapi\.h$)'

# True when PATH, relative to the source root, is an engine header: a file at the top level of
# an engine folder that is not one of the programs around the engine.
is_engine_file() {
  local path=$1
  [[ "$path" == */* && "${path#*/}" != */* ]] || return 1
  [ -n "${engine_folder[${path%%/*}]:-}" ] && [ -z "${outside[$path]:-}" ]
}

# The absolute path PATH without ".", ".." and doubled slashes, in REPLY: the way the file system
# reads it. Links are resolved by realpath only where one lies on the way, since each realpath
# is a process of its own and a tree without links needs none.
normalise() {
  local path=$1 prefix="" part
  local -a parts out=()
  IFS=/ read -r -a parts <<<"$path"
  for part in "${parts[@]}"; do
    prefix+=/$part
    if [ -L "$prefix" ]; then
      REPLY=$(realpath -m "$path")
      return
    fi
  done
  for part in "${parts[@]}"; do
    case $part in
      "" | .) ;;
      ..) ((${#out[@]} > 0)) && unset 'out[${#out[@]}-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  printf -v REPLY '/%s' "${out[@]}"
}

# Where the compiler finds the include NAME (QUOTED 1 or 0) of a file in DIR, relative to the
# source root, in REPLY: empty for a header from outside the tree, starting with ../ for one
# that climbs out of it.
resolve() {
  local dir=$1 name=$2 quoted=$3 target=""
  if [ "$quoted" = 1 ] && [ -e "$dir/$name" ]; then
    target=$dir/$name
  elif [ -e "$root/$name" ]; then
    target=$root/$name
  elif [ "$quoted" = 1 ] && [[ "$name" == */* ]]; then
    # Found nowhere in the tree: judged by its spelling, from where the compiler looks first.
    if [[ "$name" == /* ]]; then
      target=$name
    elif [[ "$name" == ./* || "$name" == ../* ]]; then
      target=$dir/$name
    else
      target=$root/$name
    fi
  fi
  REPLY=""
  [ -n "$target" ] || return 0
  normalise "$target"
  if [[ "$REPLY" == "$root"/* ]]; then
    REPLY=${REPLY#"$root"/}
  else
    REPLY=../${REPLY#/}
  fi
}

found=0
refuse() {
  echo "check-seam: ${1#"$root"/}:$2: $3" >&2
  found=1
}

files=()
for folder in "${folders[@]}"; do
  for file in "$root/$folder"/*.{h,hpp,inc,cpp,cc}; do
    [ -e "$file" ] && [ -z "${outside[${file#"$root"/}]:-}" ] && files+=("$file")
  done
done

# Every include directive of every engine file, read by one grep as FILE:LINE:TEXT.
while IFS=: read -r file number line; do
  [[ "$line" =~ $directive ]] || continue
  rest=${BASH_REMATCH[3]}
  rest=${rest#"${rest%%[![:space:]]*}"}
  if [[ "$rest" =~ ^\"([^\"]+)\" ]]; then
    name=${BASH_REMATCH[1]}
    quoted=1
  elif [[ "$rest" =~ ^\<([^\>]+)\> ]]; then
    name=${BASH_REMATCH[1]}
    quoted=0
  else
    refuse "$file" "$number" "an include the check cannot follow: $line"
    continue
  fi
  if [[ "$name" =~ $system_forbidden ]]; then
    refuse "$file" "$number" "the engine includes $name, a platform's header"
    continue
  fi
  resolve "${file%/*}" "$name" "$quoted"
  if [ -n "$REPLY" ] && ! is_engine_file "$REPLY"; then
    which="which is"
    [ "$REPLY" = "$name" ] || which="which is $REPLY,"
    refuse "$file" "$number" "the engine includes $name, $which not the engine's"
  fi
done < <(((${#files[@]} > 0)) && grep -HnE "$directive" "${files[@]}")
exit $found
