#!/bin/sh
# Fuzzes one target: fuzz/run.sh NAME [SECONDS]   (default 300)
#   or keeps the fewest inputs that cover what the kept corpus and the last runs covered: fuzz/run.sh --merge NAME
# Build first: cmake --preset fuzz && cmake --build --preset fuzz --target content fuzz_targets
set -eu
cd "$(dirname "$0")/.."
build=build/fuzz
# Leaks inside system libraries (the fonts' caches of the targets that make text) are not the readers' faults.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/tests/system-leaks.txt:print_suppressions=0}

if [ "${1:-}" = "--merge" ]; then
    name=$2
    kept=fuzz/corpus/$name
    mkdir -p "$kept" "$build/corpus/$name"
    # Of what the runs found, only small inputs are candidates, so that the kept corpus stays small.
    found=$(mktemp -d)
    find "$build/corpus/$name" -type f -size -16k -exec cp {} "$found"/ \;
    # Merging into an empty folder leaves the smallest inputs that reach each edge; how often an edge runs is not
    # counted, which would keep many near-copies.
    fresh=$(mktemp -d)
    "$build/bin/$name" -merge=1 -use_counters=0 -rss_limit_mb=2048 "$fresh" "$kept" "$found"
    rm -f "$kept"/*
    cp "$fresh"/* "$kept"/
    rm -r "$fresh" "$found"
    exit 0
fi

name=$1
seconds=${2:-300}
work=$build/corpus/$name
artifacts=$build/artifacts/$name/
mkdir -p "$work" "$artifacts"
dict=
[ -f "fuzz/$name.dict" ] && dict=-dict=fuzz/$name.dict
# The kept inputs are read, and what the run finds goes to the working folder, so the repository changes only on merge.
kept=
for folder in "fuzz/corpus/$name" "fuzz/regressions/$name"; do
    [ -d "$folder" ] && kept="$kept $folder"
done
exec "$build/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" $dict "$work" $kept
