#!/usr/bin/env bash
# The reliability stage of CI: every libFuzzer target for a short, bounded time on its corpus, the
# catalogue and window tests in a ThreadSanitizer build (the window runs its work on a thread of
# its own), then the whole test suite again in an AddressSanitizer + UndefinedBehaviorSanitizer
# build. All run even when one fails; the exit status is non-zero when any failed. ctest's summary
# comes last, so the run's closing lines are the sanitizer suite's.
#   scripts/ci-reliability.sh [FUZZ_SECONDS]     (default 60 seconds per fuzz target; 0 skips fuzzing)
# Environment: VERBARIUM_ASAN_BUILD_DIR (default build-asan), VERBARIUM_TSAN_BUILD_DIR (default
# build-tsan; VERBARIUM_TSAN=OFF skips that stage), VERBARIUM_FUZZ_BUILD_DIR (default
# build-fuzz), VERBARIUM_RELIABILITY_GUI (ON builds and tests the desktop front end too; default
# OFF). Expects what scripts/setup.sh installs (clang and libclang-rt-14-dev among them).
set -uo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${1:-60}
asan_dir=${VERBARIUM_ASAN_BUILD_DIR:-build-asan}
jobs=$(nproc)
((jobs > 2)) && jobs=2
status=0
started=$SECONDS

if [ "$fuzz_seconds" != 0 ]; then
    echo "== reliability: fuzzing each target for $fuzz_seconds s"
    fuzz/run.sh "$fuzz_seconds" || status=1
    echo "== reliability: fuzzing done after $((SECONDS - started)) s"
fi

tsan_dir=${VERBARIUM_TSAN_BUILD_DIR:-build-tsan}
if [ "${VERBARIUM_TSAN:-ON}" != OFF ]; then
    echo "== reliability: catalogue and window tests under ThreadSanitizer ($tsan_dir)"
    if cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBARIUM_TSAN=ON \
        -DVERBARIUM_BUILD_GUI=ON -DVERBARIUM_BUILD_TESTS=ON -DVERBARIUM_BUILD_BENCH=OFF &&
        cmake --build "$tsan_dir" -j"$jobs" --target catalogue_tests FrontendTest FrontendWorkflowsTest WindowInterleavingTest; then
        echo "== reliability: thread-checker build ready after $((SECONDS - started)) s"
        TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" QT_QPA_PLATFORM=offscreen \
            "$tsan_dir/tests/catalogue_tests" --gtest_brief=1 || status=1
        for window_tests in FrontendTest FrontendWorkflowsTest WindowInterleavingTest; do
            TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" QT_QPA_PLATFORM=offscreen \
                "$tsan_dir/tests/$window_tests" -silent || status=1
        done
        echo "== reliability: thread checker done after $((SECONDS - started)) s"
    else
        echo "reliability: the thread-checker build failed" >&2
        status=1
    fi
fi

echo "== reliability: test suite under ASan + UBSan ($asan_dir)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
if cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBARIUM_SANITIZE=ON \
    -DVERBARIUM_BUILD_GUI="${VERBARIUM_RELIABILITY_GUI:-OFF}" -DVERBARIUM_BUILD_TESTS=ON &&
    cmake --build "$asan_dir" -j"$jobs"; then
    echo "== reliability: sanitizer build ready after $((SECONDS - started)) s"
    ctest --test-dir "$asan_dir" --output-on-failure -j"$jobs" || status=1
else
    echo "reliability: the sanitizer build failed" >&2
    status=1
fi
exit "$status"
