#!/usr/bin/env bash
# ztconvert's output formats on a small document. $1 is the program.
set -u
source "$(dirname "$0")/common.bash" "$1"
pin=(--date 01.02.2026 --time 09:05 --user anna)
printf '## Hallo {.center}\n\n**Heute** ist {{datum}} um {{uhrzeit}}, {{benutzer}}: {{?Ort*=Berlin}} ++u++ {{?Name}}\n' >"$tmp/Brief.md"

check "filled" "$(printf '## Hallo {.center}\n\n**Heute** ist 01.02.2026 um 09:05, anna: Berlin ++u++ \\_\\_\\_\\_\\_\\_\\_\\_')" \
  "$("$conv" --to filled "${pin[@]}" "$tmp/Brief.md")"
check "plain-md" "$(printf '## Hallo\n\n**Heute** ist \\{{datum}} um \\{{uhrzeit}}, \\{{benutzer}}: \\{{?Ort\\*=Berlin}} u \\{{?Name}}')" \
  "$("$conv" --to plain-md "$tmp/Brief.md")"
check "text" "$(printf 'Hallo\n\nHeute ist 01.02.2026 um 09:05, anna: Berlin u ________')" \
  "$("$conv" --to text "${pin[@]}" "$tmp/Brief.md")"
check "html" "$(printf '<h2 align="center">Hallo</h2>\n<p><strong>Heute</strong> ist 01.02.2026 um 09:05, anna: Berlin <u>u</u> ________</p>')" \
  "$("$conv" --to html "${pin[@]}" <"$tmp/Brief.md")"

# Markdown written elsewhere keeps its meaning unless only the dialect is read.
printf 'Titel\n=====\n\n    code\n\nSiehe [Doku][d].\n\n[d]: https://a.b/doc\n' >"$tmp/Fremd.md"
check "foreign md" "$(printf '# Titel\n\n```\ncode\n```\n\nSiehe [Doku](https://a.b/doc).')" \
  "$("$conv" "$tmp/Fremd.md")"
check "dialect only" "$(printf 'Titel =====\n\ncode\n\nSiehe \\[Doku]\\[d].\n\n\\[d]: <https://a.b/doc>')" \
  "$("$conv" --dialect-only "$tmp/Fremd.md")"

"$conv" --to page "$tmp/Brief.md" | grep -q '<title>Brief</title>'; check "page title from the file" 0 $?
"$conv" --to page --title 'A & B' "$tmp/Brief.md" | grep -q '<title>A &amp; B</title>'; check "page title" 0 $?

form=$("$conv" --to form "${pin[@]}" --action https://example.com/f --submit Senden "$tmp/Brief.md")
check "form exit" 0 $?
grep -q 'action="https://example.com/f"' <<<"$form"; check "form action" 0 $?
grep -q '<button type="submit">Senden</button>' <<<"$form"; check "submit caption" 0 $?
grep -q 'name="Ort" value="Berlin"' <<<"$form"; check "gap input" 0 $?
grep -q 'ist 01.02.2026 um 09:05' <<<"$form"; check "form fields" 0 $?

for bad in 'javascript:alert(1)' 'http://example.com' '//evil.example' 'a b'; do
  "$conv" --to form --action "$bad" "$tmp/Brief.md" >"$tmp/out" 2>"$tmp/err"
  check "refused $bad" 1 $?
  check "refused message" "ztconvert: FormActionUrl: erlaubt sind nur https-Adressen und relative Adressen ohne Leerzeichen" "$(cat "$tmp/err")"
  check "nothing written" "" "$(cat "$tmp/out")"
done
"$conv" --to text --time 25:00 "$tmp/Brief.md" 2>/dev/null; check "bad time" 2 $?

exit $fail
