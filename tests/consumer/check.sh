#!/usr/bin/env bash
# Installs the component from a build folder into a fresh prefix, builds the consumer
# project here against the installed CMake package (and links the core program again
# through pkg-config), and runs the programs offscreen.
#   check.sh BUILD_DIR WORK_DIR [EXTRA_CXX_FLAGS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
work=$2
flags=${3:-}
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

step() { echo "== $*"; }
step install into $prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

step build with find_package
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# No build type: unoptimised is the quickest to compile, and the test only needs it to run.
cmake -S "$here" -B "$work/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}" >"$work/configure.log"
cmake --build "$work/build" -j2

export QT_QPA_PLATFORM=offscreen
step run
"$work/build/md2html"
"$work/build/editor"
if ldd "$work/build/md2html" | grep -q libQt6; then
  echo "md2html links Qt, but ZTEdit::core must not need it" >&2
  exit 1
fi

step link the core with pkg-config
read -ra pc_flags <<<"$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs ztedit)"
read -ra extra <<<"$flags"
objects=("$work"/build/CMakeFiles/md2html.dir/*.o)
c++ "${extra[@]}" "${objects[@]}" -o "$work/md2html-pc" "${pc_flags[@]}"
"$work/md2html-pc" >/dev/null
include=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --variable=includedir ztedit)
test -f "$include/model/ztparser.h"
echo "consumer projects built and ran"
