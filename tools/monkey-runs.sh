#!/usr/bin/env bash
# Plays the monkey over a range of seeds, a few runs at a time, and writes a line for each run to a log:
# its seed, the actions asked for and played, the result and the seconds it took, and under it what the run reached:
# the kinds of dialog that stood in front, the game's modes, and how long the chat panel was open and the player
# was in a raid's battle.
#
#   tools/monkey-runs.sh BUILD_DIR FIRST_SEED LAST_SEED ACTIONS_PER_RUN PARALLEL LOG
#
# for instance `tools/monkey-runs.sh build/asan 4000 4011 20000 2 monkey.log`. The output of a failed run is kept
# beside the log as LOG.SEED.txt.
set -euo pipefail

if [[ $# -ne 6 ]]; then
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
build=$1 first=$2 last=$3 actions=$4 parallel=$5 log=$6
tests="$build/bin/faults_tests"
[[ -x $tests ]] || { echo "No $tests: build faults_tests first" >&2; exit 2; }
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-19 || true)}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(dirname "$0")/../tests/system-leaks.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
    local seed=$1 output began result played
    output=$(mktemp)
    began=$(date +%s)
    if DRIFTKIN_MONKEY_SEED=$seed DRIFTKIN_MONKEY_ACTIONS=$actions nice -n 10 "$tests" \
        --gtest_filter=Monkey.LongRunBreaksNothing >"$output" 2>&1; then
        result=passed
    else
        result=FAILED
        cp "$output" "$log.$seed.txt"
    fi
    played=$(sed -n "s/^Seed $seed: \([0-9]*\) actions;.*/\1/p" "$output" | tail -1)
    printf '%s seed %s: %s of %s actions, %s, %s s\n' "$(date +%H:%M:%S)" "$seed" "${played:-0}" "$actions" \
        "$result" "$(($(date +%s) - began))" >>"$log"
    sed -n "s/^Seed $seed: in front: /    reached: /p" "$output" | tail -1 >>"$log"
    rm -f "$output"
}
export -f run_one
export tests actions log

seq "$first" "$last" | xargs -P "$parallel" -I{} bash -c 'run_one {}'
