#!/usr/bin/env bash
# ztconvert --to pdf, checked with qpdf and poppler-utils. $1 is the program.
set -u
source "$(dirname "$0")/common.bash" "$1"
printf '# Grüße\n\nName: {{?Name*}} Ort: {{?Ort=Köln}}\n\n![Bild](bild.png)\n' >"$tmp/Brief.md"
printf '\x89PNG\r\n\x1a\n' >"$tmp/bild.png" # not a picture: drawn as a placeholder

"$conv" --to pdf --title 'Ein Brief' --author Anna --page-numbers --font-size 12 -o "$tmp/flat.pdf" "$tmp/Brief.md"
check "flat exit" 0 $?
qpdf --check "$tmp/flat.pdf" >/dev/null; check "flat qpdf" 0 $?
info=$(pdfinfo "$tmp/flat.pdf")
grep -q '^Title: *Ein Brief$' <<<"$info"; check "title" 0 $?
grep -q '^Author: *Anna$' <<<"$info"; check "author" 0 $?
text=$(pdftotext -enc UTF-8 "$tmp/flat.pdf" -)
grep -q 'Grüße' <<<"$text"; check "umlauts" 0 $?
grep -q 'Ort: Köln' <<<"$text"; check "gap value as text" 0 $?
grep -q 'Seite 1 von 1' <<<"$text"; check "page number" 0 $?
pdffonts "$tmp/flat.pdf" | grep -q 'Helvetica'; check "no Helvetica in a flat file" 1 $?

"$conv" --to pdf --form -o "$tmp/form.pdf" "$tmp/Brief.md"
check "form exit" 0 $?
fields=$(qpdf --json --json-key=acroform "$tmp/form.pdf")
check "fields" 2 "$(grep -c '"fieldtype": "/Tx"' <<<"$fields")"
grep -q '"value": "u:Köln"' <<<"$fields"; check "field value" 0 $?

# Standard output: refused for a terminal, written through a pipe or with -o -.
"$conv" --to pdf "$tmp/Brief.md" | head -c 8 >"$tmp/head"
check "pipe" "%PDF-1.5" "$(cat "$tmp/head")"
"$conv" --to pdf -o - "$tmp/Brief.md" | head -c 8 >"$tmp/head"
check "-o -" "%PDF-1.5" "$(cat "$tmp/head")"
if command -v script >/dev/null; then
  script -qec "'$conv' --to pdf '$tmp/Brief.md'" /dev/null >/dev/null 2>&1
  check "terminal refused" 2 $?
fi
"$conv" --to pdf --font-size zwölf "$tmp/Brief.md" 2>/dev/null; check "bad size" 2 $?
exit $fail
