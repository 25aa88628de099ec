#!/usr/bin/env bash
# Checks a launcher and its AppStream metadata, as the build made them or as a package installs
# them: desktop-file-validate and appstreamcli validate --pedantic have not a single remark, and
# both speak every language of the catalogues: the launcher's Name, GenericName, Comment and
# Keywords each with a line for the language, the metadata's name, summary and every paragraph
# of the description with a copy in it.
#   check_launcher.sh LAUNCHER METAINFO CATALOGUE_FOLDER
set -euo pipefail
launcher=$1
metainfo=$2
catalogue_folder=$3

fail() {
  echo "FAILED: $*"
  exit 1
}

echo "== desktop-file-validate"
# It reports a warning or a hint on its output and still succeeds.
remarks=$(desktop-file-validate "$launcher" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

echo "== appstreamcli validate --pedantic"
# Its every remark, a pedantic one too, fails the check; --no-net: the URLs are checked by form.
remarks=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
  fail "appstreamcli: $remarks"
# The metadata is AppStream 1.0's, whose <developer> replaced <developer_name>; Debian 12's
# AppStream 0.16 does not know the tag yet and says so, which is all it may say.
if [[ $(appstreamcli --version) =~ version:\ 0\. ]]; then
  remarks=$(grep -Ev '^I: [^ ]+:[0-9]+: unknown-tag developer$' <<<"$remarks" || true)
fi
if grep -E '^[EWIP]: ' <<<"$remarks"; then
  fail "appstreamcli has remarks"
fi

echo "== every language"
# The templates' marks are gone.
! grep -q '^_' "$launcher" || fail "the launcher keeps a mark: $(grep '^_' "$launcher")"
! grep -q '<_\|</_' "$metainfo" || fail "the metadata keeps a mark"
value() {  # the value of the launcher's key, or nothing
  sed -n "s/^$(sed 's/[][]/\\&/g' <<<"$1")=//p" "$launcher"
}
# The component's own description (a release has one too), its English paragraphs each starting
# a line, and a copy of each in a language on one line.
description=$(sed -n '/^  <description>/,/^  <\/description>/p' "$metainfo")
paragraphs=$(grep -c '^ *<p>' <<<"$description" || true)
[ "$paragraphs" -gt 0 ] || fail "the metadata has no description"
english_summary=$(sed -n 's|^ *<summary>\(.*\)</summary>$|\1|p' "$metainfo")
shopt -s nullglob
catalogues=("$catalogue_folder"/frostlume_*.ts)
[ ${#catalogues[@]} -gt 0 ] || fail "no catalogues in $catalogue_folder"
for catalogue in "${catalogues[@]}"; do
  language=$(basename "$catalogue" .ts)
  language=${language#frostlume_}
  for key in Name GenericName Comment Keywords; do
    [ "$(grep -c "^$key\[$language\]=" "$launcher")" -eq 1 ] ||
      fail "the launcher has not one $key[$language]"
    [ -n "$(value "$key[$language]")" ] || fail "$key[$language] is empty"
  done
  # Translated, not the English copied.
  for key in GenericName Comment Keywords; do
    [ "$(value "$key[$language]")" != "$(value "$key")" ] || fail "$key[$language] is the English"
  done
  for element in name summary; do
    [ "$(grep -c "<$element xml:lang=\"$language\">[^<]" "$metainfo")" -eq 1 ] ||
      fail "the metadata has not one <$element xml:lang=\"$language\">"
  done
  grep -qF "<summary xml:lang=\"$language\">$english_summary</summary>" "$metainfo" &&
    fail "the summary in $language is the English"
  [ "$(grep -c "<p xml:lang=\"$language\">[^<]" <<<"$description")" -eq "$paragraphs" ] ||
    fail "the description has not its $paragraphs paragraphs in $language"
  echo "$language: the launcher's 4 texts and the metadata's $((paragraphs + 2))"
done
echo "the launcher and the metadata checks passed"
