#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Verbarium window (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir="${VERBARIUM_BUILD_DIR:-build}"
if [ -x "$build_dir/src/frontend/verbarium" ]; then
    exec "$build_dir/src/frontend/verbarium" "$@"
fi
echo "The desktop window is not built yet. What there is to run:"
ls "$build_dir"/src/cli/verbarium-cli 2>/dev/null && echo "  $build_dir/src/cli/verbarium-cli --help"
echo "  tests: scripts/test.sh"
