#!/usr/bin/env bash
# Runs atspi_check.py with a display and a session bus of its own:
#   atspi_check.sh ZTDEMO ZTCONVERT FIXTURE.md
# Exit 77 (skipped) where no display server or session bus can be started.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
# Debian's own interpreter: pyatspi is a Debian package.
python=/usr/bin/python3
for tool in xvfb-run dbus-run-session xdotool "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dbus-run-session -- true 2>/dev/null || { echo "SKIP: no D-Bus session bus can be started"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- "$python" -u "$here/atspi_check.py" "$@"
