#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for SECONDS on its corpus.
#   fuzz/run.sh [SECONDS] [TARGET...]      default: 60 seconds, every target
# Corpora: fuzz/corpus/<target> (committed seeds), fuzz/corpus/regressions/<target> (inputs that
# once crashed), and the real-world files of ../shared/realdata read in place when that folder
# exists. New inputs go to <build>/fuzz-work/<target>, crash artifacts to
# <build>/fuzz-artifacts/<target>, logs to <build>/fuzz-logs; nothing is written into the repository.
# Environment: VERBARIUM_FUZZ_BUILD_DIR (default build-fuzz), VERBARIUM_REALDATA (default
# ../shared/realdata), VERBARIUM_FUZZ_JOBS (build parallelism, default 2).
# Exit status: 0 when no target found anything, 1 when one did (its artifact is named), 2 on misuse.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: fuzz/run.sh [SECONDS] [TARGET...]" >&2
    exit 2
fi
shift || true
all_targets=(fuzz_strings_text fuzz_strings_text_tolerant fuzz_load_from_file fuzz_property_list
    fuzz_loctable fuzz_xml_dictionary fuzz_format_mo fuzz_format_po fuzz_format_qm fuzz_format_desktop
    fuzz_stringsdict fuzz_xcstrings fuzz_catalogue_cache fuzz_memory_index)
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")

build=${VERBARIUM_FUZZ_BUILD_DIR:-build-fuzz}
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
realdata=${VERBARIUM_REALDATA:-$repo/../shared/realdata}

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVERBARIUM_SANITIZE=ON -DVERBARIUM_BUILD_FUZZ=ON -DVERBARIUM_BUILD_GUI=OFF \
    -DVERBARIUM_BUILD_TESTS=OFF >"$build/fuzz-configure.log" 2>&1 || {
    cat "$build/fuzz-configure.log"
    exit 1
}
cmake --build "$build" -j"${VERBARIUM_FUZZ_JOBS:-2}" --target "${targets[@]}"

# The readers that take a file get their bytes through files in this folder (in memory where
# possible); removed afterwards even when a target crashed.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
export VERBARIUM_FUZZ_SCRATCH
VERBARIUM_FUZZ_SCRATCH=$(mktemp -d "$scratch_base/verbarium-fuzz.XXXXXX")
trap 'rm -rf "$VERBARIUM_FUZZ_SCRATCH"' EXIT

mkdir -p "$build/fuzz-logs"
failed=()
printf '%-28s %12s %8s %8s %s\n' target executions cov new result
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    work="$build/fuzz-work/$name"
    artifacts="$build/fuzz-artifacts/$name"
    log="$build/fuzz-logs/$name.log"
    mkdir -p "$work" "$artifacts"
    corpora=("$work" "fuzz/corpus/$name")
    [ "$name" = strings_text_tolerant ] && corpora+=("fuzz/corpus/strings_text")
    [ -d "fuzz/corpus/regressions/$name" ] && corpora+=("fuzz/corpus/regressions/$name")
    [ -d "$realdata" ] && corpora+=("$realdata")
    status=0
    # libFuzzer stops itself after max_total_time; the outer timeout only guards against a target
    # that stops answering altogether.
    timeout --kill-after=30 $((seconds + 300)) "$build/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${corpora[@]}" >"$log" 2>&1 ||
        status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -oE '(DONE|INITED) +cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
    [ -n "$cov" ] || cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
    new=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
    if [ "$status" -eq 0 ]; then
        result=ok
    elif [ "$status" -eq 72 ]; then
        # libFuzzer's status when a signal from outside (SIGINT, SIGTERM) stopped it: no finding,
        # but the run did not get its time.
        result="INTERRUPTED from outside (status 72; log $log)"
        failed+=("$target")
    else
        result="FAILED (status $status; log $log)"
        failed+=("$target")
        artifact=$(sed -n 's/^artifact_prefix=.*; Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
        grep -E 'ERROR: |SUMMARY: |runtime error' "$log" | head -5 >&2 || true
        if [ -n "$artifact" ]; then
            echo "reproduce: $build/fuzz/$target $artifact" >&2
        fi
    fi
    printf '%-28s %12s %8s %8s %s\n' "$target" "${execs:-?}" "${cov:-?}" "${new:-?}" "$result"
done
if ((${#failed[@]})); then
    echo "fuzzing found problems in: ${failed[*]}" >&2
    exit 1
fi
