#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix is a scratch one of the project's own (FROSTLUME_WINEPREFIX, or one per user under
# the temporary folder), made on first use; Wine's debug output and its offers to install Mono
# and Gecko are switched off, so a test's output is the program's alone.
set -euo pipefail
export WINEPREFIX=${FROSTLUME_WINEPREFIX:-${TMPDIR:-/tmp}/frostlume-wine-$(id -u)}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || command -v wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests run in parallel: one of them makes the prefix, the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      "$wineserver" -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
