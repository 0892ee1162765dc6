#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks that it holds the
# component: headers, libraries, the CMake package and the pkg-config file.
#   check_deb.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log"
deb=("$work"/libztedit-dev_*.deb)
dpkg-deb -c "${deb[0]}" >"$work/contents"
for path in /usr/include/ztedit/control/ztedit.h /usr/include/ztedit/model/ztparser.h \
            /usr/lib/libztmodel.a /usr/lib/libztcontrol.a /usr/lib/libztresources.a \
            /usr/lib/cmake/ZTEdit/ZTEditConfig.cmake /usr/lib/pkgconfig/ztedit.pc; do
  grep -q " \.$path\$" "$work/contents" || { echo "the package lacks $path" >&2; exit 1; }
done
dpkg-deb -f "${deb[0]}" Depends | grep -q 'libqt6widgets6' || { echo "no Qt dependency" >&2; exit 1; }
mkdir "$work/x"
dpkg-deb -x "${deb[0]}" "$work/x"
grep -q '^prefix=/usr$' "$work/x/usr/lib/pkgconfig/ztedit.pc"
echo "$(basename "${deb[0]}"): $(stat -c %s "${deb[0]}") bytes, $(grep -c '\.h$' "$work/contents") headers"
