#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of play and starts it again each time, in a real window on a virtual
# X server. Each start must reach the homeworld and upload, and after each kill the database must be whole and hold
# everything that it held three seconds before the kill: the count of starts, the level, the tutorial's place, the
# beasts made and the save rows never go back.
#
# The player plays the first tutorial as the journey of the first starter does, tapping where the game points: that
# journey is run once beforehand and notes its moves, each with the tutorial step that it was made in. After a start
# the player goes on with the moves of the step that the server holds, and tries that step's moves again when the
# window has not kept up with them. Run from the project's root after ./play --build-only and a build of
# journey_tests (cmake --build build/dev --target journey_tests).
#
#     tools/kill-test.sh [ROUNDS]        100 unless told; GAME=path/to/driftkin and JOURNEYS=path/to/journey_tests
#                                        pick other builds
set -euo pipefail

rounds=${1:-100}
game=${GAME:-build/release/bin/driftkin}
journeys=${JOURNEYS:-build/dev/bin/journey_tests}
# How much of the last moments of play a kill may take.
lost_seconds=3
# Real seconds between two moves, in which the window shows what the last one did.
move_pause=1
work=$(mktemp -d)
game_pid=
xvfb=
trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

[ -x "$journeys" ] || { echo "No $journeys: build journey_tests first"; exit 2; }
DRIFTKIN_TUTORIAL_TAPS=$work/moves "$journeys" --gtest_filter='EveryStarter/FirstHour.*/0' >"$work/journey.log" 2>&1 ||
    { echo "The journey that the player follows fails:"; tail -n 40 "$work/journey.log"; exit 1; }
# One move a line: the tutorial step, then "tap X Y" or "drag X Y X Y".
mapfile -t moves <"$work/moves"
[ "${#moves[@]}" -gt 0 ] || { echo "The journey noted no moves."; exit 1; }

# shellcheck source=tools/virtual-display.sh
source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

database=$work/data/server/server.sqlite
rows=$(dirname "$0")/save_rows.py

fail() {
    echo "Round $round: $1"
    tail -n 40 "$work/game.log"
    exit 1
}

fact() {
    python3 -c 'import json, sys; print(json.loads(sys.argv[1]).get(sys.argv[2], 0))' "$1" "$2"
}

now() {
    date +%s.%N
}

# Starts the game and waits until this start has loaded the save and sent back its count of starts.
start_game() {
    "$game" --data-dir "$work/data" --size 1024x768 >>"$work/game.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 120); do
        [ -f "$database" ] && [ "$(fact "$(python3 "$rows" "$database" facts)" totalLogins)" -ge "$starts" ] && return
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself at its start $starts."
        sleep 0.5
    done
    fail "start $starts did not reach the server within a minute."
}

click() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.1
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.1
    xdotool mousemove "$3" "$4"
    sleep 0.1
    xdotool mouseup 1
}

step_of() {
    echo "${moves[$1]%% *}"
}

# The first move made in the step, or in the first step after it that has moves; none past the last.
first_move_of() {
    local index
    for index in "${!moves[@]}"; do
        [ "$(step_of "$index")" -ge "$1" ] && { echo "$index"; return; }
    done
    echo "${#moves[@]}"
}

# The player's next move, from what the server holds of the tutorial: a move of a step that the game has left is
# skipped, and one that is two steps ahead of it means that the window did not keep up, so the step begins again.
# Past the last move, and for a reading that failed, the player taps at random.
next_move() {
    local step=$1
    if [ -n "$step" ]; then
        [ "$cursor" -lt "${#moves[@]}" ] && [ "$(step_of "$cursor")" -lt "$step" ] && cursor=$(first_move_of "$step")
        [ "$cursor" -lt "${#moves[@]}" ] && [ "$(step_of "$cursor")" -gt $((step + 1)) ] &&
            cursor=$(first_move_of "$step")
    fi
    if [ -z "$step" ] || [ "$cursor" -ge "${#moves[@]}" ]; then
        click $((RANDOM % 1024)) $((RANDOM % 768))
        return
    fi
    local move
    read -r -a move <<<"${moves[$cursor]}"
    cursor=$((cursor + 1))
    case ${move[1]} in
        tap) click "${move[2]}" "${move[3]}" ;;
        drag) drag "${move[2]}" "${move[3]}" "${move[4]}" "${move[5]}" ;;
    esac
}

# Plays for a while, noting what the database holds before each move, then kills the game. One round in four plays
# long enough for a battle to end, which a kill in the middle undoes.
play_and_kill() {
    local until facts step
    until=$(python3 -c "import random; print($(now) + random.uniform(0.5, random.choice((20, 20, 20, 90))))")
    : >"$work/seen"
    while python3 -c "import sys; sys.exit(not $(now) < $until)"; do
        facts=$(python3 "$rows" "$database" facts)
        echo "$(now) $facts" >>"$work/seen"
        case $facts in *'"error"'*) step= ;; *) step=$(fact "$facts" tutorialIndex) ;; esac
        next_move "$step"
        sleep "$move_pause"
    done
    kill -9 "$game_pid"
    killed_at=$(now)
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# What the database held `lost_seconds` before the kill, which it must still hold. A reading that failed says nothing
# of what was held, so the last one that succeeded counts.
held_before_kill() {
    awk -v limit="$(python3 -c "print($killed_at - $lost_seconds)")" '$1 <= limit && !/"error"/ { line = $0 }
        END { print line }' "$work/seen" | cut -d' ' -f2-
}

check_nothing_older_lost() {
    local integrity after before
    integrity=$(python3 "$rows" "$database" integrity)
    [ "$integrity" = ok ] || fail "the database is damaged: $integrity"
    after=$(python3 "$rows" "$database" facts)
    case $after in *'"error"'*) fail "the database cannot be read after the kill: $after" ;; esac
    before=$(held_before_kill)
    [ -n "$before" ] || return 0
    for name in totalLogins level tutorialIndex maxPetIndex rows; do
        [ "$(fact "$after" "$name")" -ge "$(fact "$before" "$name")" ] ||
            fail "$name went back from $(fact "$before" "$name") to $(fact "$after" "$name"): $before -> $after"
    done
}

# What the database holds, without the count of rows, which any tap may change.
progress() {
    python3 -c 'import json, sys; f = json.loads(sys.argv[1]); print(f.get("tutorialIndex", 0), f.get("level", 0), f.get("maxPetIndex", 0))' "$1"
}

# A new player, who starts with the welcome and the choice of a starter.
round=0
starts=1
cursor=0
moved=0
start_game
for round in $(seq "$rounds"); do
    before=$(progress "$(python3 "$rows" "$database" facts)")
    play_and_kill
    check_nothing_older_lost
    [ "$(progress "$(python3 "$rows" "$database" facts)")" = "$before" ] || moved=$((moved + 1))
    starts=$((starts + 1))
    start_game
done
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
echo "The game was killed $rounds times at random moments of play; it started every time, and nothing older than" \
    "$lost_seconds seconds was lost. The tutorial's step, the level or the beasts moved on in $moved rounds." \
    "At the end: $(python3 "$rows" "$database" facts)"
