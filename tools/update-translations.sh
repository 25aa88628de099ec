#!/usr/bin/env bash
# Brings the catalogues (language/translations/frostlume_LANG.ts) up to date with the program's
# texts: lupdate collects every Translate("Context", "Text") in the sources of both desktops,
# and the launcher's and the AppStream metadata's texts in their templates (the Launcher
# context); texts new to a catalogue come in unfinished, texts the program no longer has leave it.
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

# The templates of the launcher and the metadata mark the texts the build translates
# (tools/translate_launcher): a desktop entry's key written _Key=Text, an XML element written
# <_name>Text</_name>, its text on one line or several (read as AppStream reads it, the spaces
# and line breaks between words as one space); a line "#: note" or "<!--: note -->" right before
# it is the translators' note. lupdate reads them as Translate calls of a source made here.
templates=(app/linux/frostlume.desktop.in app/linux/metainfo.xml.in)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
awk '
  function literal(text) {
    gsub(/\\/, "\\\\", text)
    gsub(/"/, "\\\"", text)
    return "\"" text "\""
  }
  function emit(text) {
    if (note != "")
      print "  //: " note
    print "  Translate(\"Launcher\", " literal(text) ");"
    note = ""
  }
  # The marked element open since an earlier line ends in `body`, or not yet.
  function close_element() {
    if (index(body, "</_" open ">") == 0)
      return
    sub("</_" open ">.*$", "", body)
    gsub(/[ \t\r]+/, " ", body)
    sub(/^ /, "", body)
    sub(/ $/, "", body)
    gsub(/&lt;/, "<", body)
    gsub(/&gt;/, ">", body)
    gsub(/&quot;/, "\"", body)
    gsub(/&apos;/, "\047", body)
    gsub(/&amp;/, "\\&", body)
    emit(body)
    open = ""
  }
  BEGIN {
    print "// The texts of the launcher and the AppStream metadata, for lupdate."
    print "void LauncherTexts() {"
  }
  END { print "}" }
  open != "" {
    body = body " " $0
    close_element()
    next
  }
  /^#:/ || /^[ \t]*<!--:.*-->[ \t]*$/ {
    line = $0
    sub(/^[ \t]*(#|<!--):[ \t]*/, "", line)
    sub(/[ \t]*-->[ \t]*$/, "", line)
    note = note == "" ? line : note " " line
    next
  }
  /^_[A-Za-z0-9-]+=/ {
    emit(substr($0, index($0, "=") + 1))
    next
  }
  /^[ \t]*<_[a-z]+>/ {
    open = $0
    sub(/^[ \t]*<_/, "", open)
    sub(/>.*$/, "", open)
    body = $0
    sub(/^[ \t]*<_[a-z]+>/, "", body)
    close_element()
    next
  }
  { note = "" }
' "${templates[@]}" >"$scratch/launcher_texts.cpp"
sources=("${folders[@]}" "$scratch/launcher_texts.cpp")

if [ "${1:-}" = --texts ]; then
  [ $# -eq 2 ] || { echo "usage: update-translations.sh --texts FILE" >&2; exit 2; }
  rm -f "$2"
  # lupdate warns about C++ it does not follow (a nested class defined out of line) on stderr.
  "$lupdate" -silent "${options[@]}" "${sources[@]}" -ts "$2" 2>/dev/null
  exit 0
fi

catalogues=(language/translations/frostlume_*.ts)
for language in "$@"; do
  file=language/translations/frostlume_$language.ts
  [ -e "$file" ] || catalogues+=("$file")
done
"$lupdate" "${options[@]}" "${sources[@]}" -ts "${catalogues[@]}"
