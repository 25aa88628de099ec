#!/usr/bin/env bash
# Brings the catalogues (language/translations/frostlume_LANG.ts) up to date with the program's
# texts: lupdate collects every Translate("Context", "Text") in the sources of both desktops;
# texts new to a catalogue come in unfinished, texts the program no longer has leave it.
#   update-translations.sh [LANG...]   every catalogue, and a new one for each LANG that has none
#   update-translations.sh --texts FILE   every text, untranslated, into FILE (what the tests hold
#                                         the catalogues to)
# LUPDATE names the lupdate to run; Qt 6's is found otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)" \
      "$(command -v lupdate || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      lupdate=$candidate
      break
    fi
  done
fi
if [ -z "$lupdate" ]; then
  echo "update-translations: Qt 6's lupdate is missing (qt6-l10n-tools)" >&2
  exit 1
fi

# The folders of the program's sources, both desktops' code included; Translate is the engine's
# spelling of Qt's translate. No line numbers: a catalogue changes only when a text does.
folders=(app countdown language menu pictures scene settings window win32)
options=(-tr-function-alias translate+=Translate -locations none -no-obsolete)

if [ "${1:-}" = --texts ]; then
  [ $# -eq 2 ] || { echo "usage: update-translations.sh --texts FILE" >&2; exit 2; }
  rm -f "$2"
  # lupdate warns about C++ it does not follow (a nested class defined out of line) on stderr.
  exec "$lupdate" -silent "${options[@]}" "${folders[@]}" -ts "$2" 2>/dev/null
fi

catalogues=(language/translations/frostlume_*.ts)
for language in "$@"; do
  file=language/translations/frostlume_$language.ts
  [ -e "$file" ] || catalogues+=("$file")
done
"$lupdate" "${options[@]}" "${folders[@]}" -ts "${catalogues[@]}"
