#!/usr/bin/env bash
# Builds the benchmark, writes the corpus of the given size when it is not there yet, and runs the
# benchmark over it, then times whole verbarium-cli processes (bench/relaunch.sh: the relaunch with
# the catalogue cache, the one-shot search beside ripgrep). Further arguments go to verbarium-bench
# (--reps N, --rows N, --phases ...). "locale" writes a generated locale tree instead and measures
# the Linux translation sources on it and on /usr/share/locale (skipped when absent).
#
# Usage: bench/run.sh [small|medium|large|huge|locale] [verbarium-bench options]
# (huge: 2,000 applications, about 3 GB of files and 1.6 GB of cache; give it the room)
# Environment:
#   VERBARIUM_BENCH_DIR    where corpora are kept (default /tmp/verbarium-bench; never inside the
#                          repository)
#   VERBARIUM_BENCH_SEED   corpus seed (default 1)
#   VERBARIUM_BUILD_DIR    build folder (default build-bench)
#   VERBARIUM_BENCH_BUILD_TYPE  CMake build type of a new build folder (default: the project's,
#                          RelWithDebInfo, which is what ships)
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd -P)"

size="${1:-medium}"
[ $# -gt 0 ] && shift
case "$size" in
    small|medium|large|huge|locale) ;;
    *) echo "usage: bench/run.sh [small|medium|large|huge|locale] [verbarium-bench options]" >&2; exit 2 ;;
esac
seed="${VERBARIUM_BENCH_SEED:-1}"
build_dir="${VERBARIUM_BUILD_DIR:-build-bench}"
corpus_root="${VERBARIUM_BENCH_DIR:-/tmp/verbarium-bench}"
mkdir -p "$corpus_root"
corpus_root="$(cd "$corpus_root" && pwd -P)"
case "$corpus_root/" in
    "$repo"/*) echo "bench/run.sh: keep corpora outside the repository ($corpus_root)" >&2; exit 2 ;;
esac
corpus="$corpus_root/$size-seed$seed"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    build_type=()
    [ -n "${VERBARIUM_BENCH_BUILD_TYPE:-}" ] && build_type=(-DCMAKE_BUILD_TYPE="$VERBARIUM_BENCH_BUILD_TYPE")
    if ! log="$(cmake -S . -B "$build_dir" "${generator[@]}" "${build_type[@]}" \
        -DVERBARIUM_BUILD_TESTS=OFF -DVERBARIUM_BUILD_GUI=OFF -DVERBARIUM_BUILD_BENCH=ON 2>&1)"; then
        printf '%s\n' "$log" | tail -40 >&2
        echo "bench/run.sh: configuring $build_dir failed" >&2
        exit 1
    fi
fi
if ! log="$(cmake --build "$build_dir" -j2 --target verbarium-corpus verbarium-bench verbarium-cli 2>&1)"; then
    printf '%s\n' "$log" | tail -40 >&2
    echo "bench/run.sh: building in $build_dir failed" >&2
    exit 1
fi

# A corpus without its manifest was cut short: write it again.
if [ ! -f "$corpus/CORPUS.txt" ]; then
    rm -rf "$corpus"
    "$build_dir/bench/verbarium-corpus" "$size" "$corpus" --seed "$seed"
fi
if [ "$size" = locale ]; then
    "$build_dir/bench/verbarium-bench" --locale-tree "$corpus" --locale-tree /usr/share/locale "$@"
    exit 0
fi
"$build_dir/bench/verbarium-bench" "$corpus" "$@"
# Whole processes: the relaunch with the catalogue cache, and the one-shot search beside ripgrep.
bench/relaunch.sh "$build_dir/src/cli/verbarium-cli" "$corpus"
