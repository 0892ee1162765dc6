# Shared by the converter's test scripts: $conv is the program, $tmp a folder
# removed at the end, check NAME EXPECTED ACTUAL records a failure in $fail.
conv=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
    fail=1
  fi
}
