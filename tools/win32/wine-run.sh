#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix is a scratch one of the project's own (FROSTLUME_WINEPREFIX, or one per user under
# the temporary folder), made on first use; Wine's debug output and its offers to install Mono
# and Gecko are switched off, so a test's output is the program's alone.
set -euo pipefail
export WINEPREFIX=${FROSTLUME_WINEPREFIX:-${TMPDIR:-/tmp}/frostlume-wine-$(id -u)}
export WINEDEBUG=-all
# The tests' programs run on X displays or none: Wine 10's Wayland driver, tried where there is no
# display, would only have libwayland say on stderr that XDG_RUNTIME_DIR is not set.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winewayland.drv=d"
wine=$(command -v wine64 || command -v wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# A prefix counts as made once its making has ended well, not once its registry files are there:
# the Wine server writes those as it goes, and a making that failed halfway would leave a prefix
# whose programs cannot even load kernel32.dll.
made=$WINEPREFIX/.made-by-wine-run
if [ ! -f "$made" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests run in parallel: one of them makes the prefix, the others wait for it.
  (
    flock 9
    if [ ! -f "$made" ]; then
      # Wine's own errors go to the log, so that a making that failed says why. A making that
      # failed leaves a prefix that no later making repairs ("could not load kernel32.dll"): on
      # a busy machine one in some hundred failed so. Its log is kept, the half-made prefix is
      # cleared and made once more from nothing.
      for attempt in first second; do
        log=$WINEPREFIX/.wineboot-$attempt.log
        if WINEDEBUG=err+all "$wine" wineboot -i >"$log" 2>&1 && "$wineserver" -w; then
          touch "$made"
          break
        fi
        echo "wine-run.sh: wineboot -i failed in $WINEPREFIX ($attempt making):" >&2
        tail -20 "$log" >&2
        "$wineserver" -k 2>/dev/null || true
        "$wineserver" -w 2>/dev/null || true
        find "$WINEPREFIX" -mindepth 1 -maxdepth 1 ! -name '.wineboot-*' -exec rm -rf {} +
      done
      [ -f "$made" ] || exit 1
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
