#!/usr/bin/env bash
# The main window (and, with --languages, the Languages dialog) as a screen reader sees it: starts
# Verbarium under Xvfb in a D-Bus session of its own with the accessibility bus, prints the AT-SPI
# tree and fails when an interactive control has no name. Needs xvfb, dbus, at-spi2-core,
# python3-pyatspi and xdotool (scripts/setup.sh does not install them: this is a manual check).
#
# Usage: scripts/atspi-check.sh [--languages] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dialog=""
if [ "${1:-}" = "--languages" ]; then
    dialog=1
    shift
fi
build="${1:-build}"
if [ -z "${VERBARIUM_ATSPI_INNER:-}" ]; then
    export VERBARIUM_ATSPI_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$0" ${dialog:+--languages} "$build"
fi
home="$(mktemp -d /tmp/verbarium-atspi.XXXXXX)"
trap 'kill %1 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
/usr/libexec/at-spi-bus-launcher --launch-immediately &
sleep 1
"$build/src/frontend/verbarium" samples &
sleep 4
if [ -n "$dialog" ]; then
    /usr/bin/python3 scripts/atspi-tree.py --press "Language" verbarium
else
    /usr/bin/python3 scripts/atspi-tree.py verbarium
fi
