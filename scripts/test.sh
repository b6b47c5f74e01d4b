#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Under CI (CI=true) the reliability
# stage follows: each fuzz target for a bounded time, then the whole suite again under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
build_dir="${VERBARIUM_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" || status=$?
if [ "${CI:-}" = "true" ]; then
    # The Debian package, made and unpacked into a scratch root as a smoke test.
    scripts/package.sh || status=1
fi
if [ "${CI:-}" = "true" ] || [ -n "${VERBARIUM_RELIABILITY:-}" ]; then
    scripts/ci-reliability.sh "${VERBARIUM_FUZZ_SECONDS:-15}" || status=1
fi
exit "$status"
