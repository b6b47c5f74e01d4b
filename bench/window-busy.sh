#!/usr/bin/env bash
# The longest time the window's thread is busy at a time while it imports a corpus of bundles and
# while a term is typed and searched, measured by the window's tests (a 1 ms timer's longest gap).
#   bench/window-busy.sh [small|medium|large|huge]      (default medium; the corpus must exist: bench/run.sh)
# Environment: VERBARIUM_BENCH_DIR, VERBARIUM_BENCH_SEED as for run.sh; VERBARIUM_GUI_BUILD_DIR
# (default build, the README's build with the window and its tests).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-medium}
corpus=${VERBARIUM_BENCH_DIR:-/tmp/verbarium-bench}/$size-seed${VERBARIUM_BENCH_SEED:-1}
build=${VERBARIUM_GUI_BUILD_DIR:-build}
if [ ! -f "$corpus/CORPUS.txt" ]; then
    echo "window-busy: no corpus at $corpus; bench/run.sh $size writes it" >&2
    exit 1
fi
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DVERBARIUM_BUILD_TESTS=ON
cmake --build "$build" -j2 --target FrontendTest
echo "WINDOW THREAD ($size corpus, first import, then typing \"a\" and \"save\"; goal: at most 16 ms at a time)"
# The huge corpus's import takes minutes in the window: Qt Test's limit of 5 minutes a test is
# raised to an hour.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} VERBARIUM_BUSY_CORPUS=$corpus QTEST_FUNCTION_TIMEOUT=3600000 \
    "$build/tests/FrontendTest" windowThreadNeverWaitsLong 2>&1 | grep -E "busy|FAIL|Loc:"
