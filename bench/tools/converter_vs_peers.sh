#!/usr/bin/env bash
# Markdown to HTML as whole processes on the 10 MiB benchmark document: ztconvert
# beside cmark and md4c's renderer, interleaved in one hyperfine run (wall and CPU
# times), then each one's peak memory.
#   bench/tools/converter_vs_peers.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build=${1:-build/release}
doc=$(mktemp --suffix=.md)
trap 'rm -f "$doc"' EXIT
"$build/bench/ztbenchdoc" "$doc"
commands=("$build/cli/ztconvert --to html $doc" "cmark $doc" "$build/bench/ztbench_md2html $doc")
hyperfine --warmup 2 --runs 15 --output=null "${commands[@]}"
for c in "${commands[@]}"; do
    /usr/bin/time -f "%M KiB peak, %U s user, %S s system: $c" $c >/dev/null
done
echo "input: $(stat -c %s "$doc") bytes"
