#!/usr/bin/env bash
# Times whole processes over a corpus: the relaunch (a verbarium-cli process from its start to its
# first answer, with the catalogue cache empty once, then warm) and the one-shot search
# `verbarium-cli find TERM CORPUS` beside `rg -i TERM CORPUS` over the same folder, in one run.
#
# Usage: bench/relaunch.sh CLI CORPUS [REPS]     (run.sh calls it after verbarium-bench)
# The cache lives in a temporary folder of its own ($XDG_CACHE_HOME), removed at the end; nothing
# is written inside the corpus.
set -euo pipefail
cli="$1"
corpus="$2"
reps="${3:-5}"
term="${VERBARIUM_BENCH_TERM:-file}"

cache="$(mktemp -d /tmp/verbarium-bench-cache.XXXXXX)"
trap 'rm -rf "$cache"' EXIT
export XDG_CACHE_HOME="$cache"

# Wall-clock seconds of one run of the command given, its output discarded.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || [ $? -eq 1 ]
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Median of the arguments.
median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Median of reps runs of the command given.
timed() {
    local runs=()
    for ((i = 0; i < reps; ++i)); do
        runs+=("$(seconds "$@")")
    done
    median "${runs[@]}"
}

# The files are read once first, so that every figure below meets them in the page cache.
find "$corpus" -type f -print0 | xargs -0 cat >/dev/null

echo
echo "RELAUNCH (a verbarium-cli process to its first answer: find \"$term\" over the corpus)"
nocache=$(timed "$cli" find --no-cache "$term" "$corpus")
first=$(seconds "$cli" find "$term" "$corpus")
warm=$(timed "$cli" find "$term" "$corpus")
size=$(du -sh "$cache/verbarium" | cut -f1)
printf '  %-34s %8s s   (median of %d)\n' "without the cache (--no-cache)" "$nocache" "$reps"
printf '  %-34s %8s s   (imports and writes the cache, %s)\n' "empty cache" "$first" "$size"
printf '  %-34s %8s s   (median of %d; goal < 0.5 s for the large corpus)\n' "warm cache" "$warm" "$reps"

echo
echo "ONE-SHOT SEARCH beside ripgrep (same folder, same term, warm cache)"
if command -v rg >/dev/null; then
    rg_time=$(timed rg -i "$term" "$corpus")
    ratio=$(awk -v a="$warm" -v b="$rg_time" 'BEGIN { printf "%.2f", a / b }')
    printf '  %-34s %8s s\n' "verbarium-cli find $term" "$warm"
    printf '  %-34s %8s s\n' "rg -i $term" "$rg_time"
    printf '  %-34s %8s     (goal <= 0.5 for the medium corpus)\n' "ratio" "$ratio"
else
    echo "  rg not installed (Debian package ripgrep): skipped"
fi
