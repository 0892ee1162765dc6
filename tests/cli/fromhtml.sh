#!/usr/bin/env bash
# ztconvert --from html: the HTML import in front of every output, and its size limit.
set -u
source "$(dirname "$0")/common.bash" "$1"

printf '<h1>Titel</h1><p>Ein <b>fettes</b> <a href="https://example.com">Wort</a>.</p><script>x()</script>' \
  >"$tmp/page.html"
"$conv" --from html "$tmp/page.html" >"$tmp/out"; check "html to md exit" 0 $?
check "html to md" "$(printf '# Titel\n\nEin **fettes** [Wort](https://example.com).')" "$(cat "$tmp/out")"
"$conv" --from html --to text - <"$tmp/page.html" >"$tmp/out"; check "stdin to text exit" 0 $?
check "stdin to text" "$(printf 'Titel\n\nEin fettes Wort (https://example.com).')" "$(cat "$tmp/out")"
"$conv" --from xml "$tmp/page.html" 2>/dev/null; check "bad input format" 2 $?

# Over the import's 4 MiB: refused with one line, nothing written.
head -c 4194305 /dev/zero | tr '\0' 'a' >"$tmp/big.html"
"$conv" --from html -o "$tmp/big.md" "$tmp/big.html" 2>"$tmp/err"; check "too large" 1 $?
check "one line" 1 "$(wc -l <"$tmp/err")"
grep -q "4 MiB" "$tmp/err"; check "names the limit" 0 $?
test -e "$tmp/big.md"; check "no output file" 1 $?
head -c 4194304 /dev/zero | tr '\0' 'a' | "$conv" --from html >/dev/null; check "exactly the limit" 0 $?

exit $fail
