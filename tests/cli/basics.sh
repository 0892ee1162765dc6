#!/usr/bin/env bash
# ztconvert's arguments, exit codes and file handling. $1 is the program.
set -u
source "$(dirname "$0")/common.bash" "$1"

"$conv" --help >"$tmp/out"; check "help exit" 0 $?
grep -q "usage: ztconvert" "$tmp/out"; check "help text" 0 $?
"$conv" --version >"$tmp/out"; check "version exit" 0 $?
grep -q "^ztconvert [0-9]" "$tmp/out"; check "version text" 0 $?

"$conv" --to nonsense 2>"$tmp/err" </dev/null; check "bad format" 2 $?
"$conv" --bogus 2>/dev/null </dev/null; check "bad option" 2 $?
"$conv" -o 2>/dev/null </dev/null; check "missing value" 2 $?
"$conv" a b 2>/dev/null </dev/null; check "two inputs" 2 $?

"$conv" "$tmp/missing.md" 2>"$tmp/err"; check "missing input" 1 $?
check "one line on error" 1 "$(wc -l <"$tmp/err")"
grep -q "missing.md" "$tmp/err"; check "path in message" 0 $?
printf 'x\n' | "$conv" -o "$tmp/no/such/dir/out.md" 2>"$tmp/err"; check "unwritable output" 1 $?
check "one line on write error" 1 "$(wc -l <"$tmp/err")"

# A byte-order mark is skipped and CR LF accepted; the output ends in one line feed.
printf '\xEF\xBB\xBF# Title #\r\n\r\nText  \r\nmore\r\n' | "$conv" >"$tmp/out"; check "stdin exit" 0 $?
check "stdin result" "$(printf '# Title\n\nText\\\nmore')" "$(cat "$tmp/out")"
check "final line feed" "$(printf 'more\n' | od -An -c | tr -d ' ')" "$(tail -c 5 "$tmp/out" | od -An -c | tr -d ' ')"

printf -- '- a\n  - b\n' >"$tmp/in.md"
"$conv" --to md -o "$tmp/out.md" "$tmp/in.md"; check "file exit" 0 $?
check "file result" "$(printf -- '- a\n  - b')" "$(cat "$tmp/out.md")"
"$conv" - <"$tmp/in.md" >"$tmp/out2"; check "dash is stdin" 0 $?
cmp -s "$tmp/out.md" "$tmp/out2"; check "same output" 0 $?

exit $fail
