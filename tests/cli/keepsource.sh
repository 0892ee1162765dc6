#!/usr/bin/env bash
# ztconvert --keep-source and --fill: filling a template changes only the lines of
# the blocks that hold the gaps. $1 is the program.
set -u
source "$(dirname "$0")/common.bash" "$1"

printf 'Sehr geehrte*r {{?Anrede}} {{?Name*}},\n\nvielen Dank fuer Ihr Schreiben\nvom {{?Datum}}. Wir melden uns\nin *Kuerze*.\n\n* Punkt eins\n* Punkt zwei\n\nMit Gruessen\\\nIhr Team\n' >"$tmp/brief.md"

check "open and save" "$(cat "$tmp/brief.md")" "$("$conv" --keep-source "$tmp/brief.md")"
cmp -s "$tmp/brief.md" <("$conv" --keep-source <"$tmp/brief.md"); check "bytes from standard input" 0 $?

"$conv" --to md --keep-source --fill Name=Anna --fill 'Anrede=Frau' "$tmp/brief.md" >"$tmp/out.md"
check "filled exit" 0 $?
check "only the gap's line changed" \
  "1c1
< Sehr geehrte*r {{?Anrede}} {{?Name*}},
---
> Sehr geehrte\\*r {{?Anrede=Frau}} {{?Name*=Anna}}," \
  "$(diff "$tmp/brief.md" "$tmp/out.md")"

"$conv" --to md --keep-source --fill 'Datum=1. Mai' "$tmp/brief.md" >"$tmp/out2.md"
check "a wrapped paragraph with a gap is rewritten, the rest kept" \
  "3,5c3
< vielen Dank fuer Ihr Schreiben
< vom {{?Datum}}. Wir melden uns
< in *Kuerze*.
---
> vielen Dank fuer Ihr Schreiben vom {{?Datum=1. Mai}}. Wir melden uns in *Kuerze*." \
  "$(diff "$tmp/brief.md" "$tmp/out2.md")"

printf 'A\r\n\r\nB {{?x}}\r\n\r\nC' >"$tmp/crlf.md"
cmp -s <(printf 'A\r\n\r\nB {{?x=1}}\r\n\r\nC') <("$conv" --keep-source --fill x=1 "$tmp/crlf.md")
check "CR LF and no final line break kept" 0 $?

check "fill before text output" "$(printf 'Sehr geehrte*r Frau Anna,')" \
  "$("$conv" --to text --fill Name=Anna --fill Anrede=Frau "$tmp/brief.md" | head -1)"
"$conv" --to pdf --fill Name=Anna -o "$tmp/brief.pdf" "$tmp/brief.md"; check "fill before PDF" 0 $?
if command -v pdftotext >/dev/null; then
  pdftotext "$tmp/brief.pdf" - | grep -q 'Anna'; check "PDF holds the value" 0 $?
fi

"$conv" --fill Nachname=X "$tmp/brief.md" >"$tmp/out" 2>"$tmp/err"
check "unknown gap" 1 $?
check "unknown gap message" "ztconvert: the input has no gap named Nachname; nothing converted" "$(cat "$tmp/err")"
check "nothing written" "" "$(cat "$tmp/out")"
"$conv" --fill Name "$tmp/brief.md" 2>/dev/null; check "fill without value" 2 $?
"$conv" --to html --keep-source "$tmp/brief.md" 2>/dev/null; check "keep-source needs md" 2 $?
exit $fail
