#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of play and starts it again each time, in a real window on a virtual
# X server. Each start must reach the homeworld and upload, and after each kill the database must be whole and hold
# everything that it held three seconds before the kill: the count of starts, the level, the tutorial's place and the
# beasts made never go back. Run from the project's root after ./play --build-only.
#
#     tools/kill-test.sh [ROUNDS]        100 unless told; GAME=path/to/driftkin picks another build
set -euo pipefail

rounds=${1:-100}
game=${GAME:-build/release/bin/driftkin}
# How much of the last moments of play a kill may take.
lost_seconds=3
work=$(mktemp -d)
game_pid=
trap 'kill "$xvfb" 2>/dev/null || true; if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# The X server picks a display that nobody uses and says which once it takes connections, so that the game never
# opens a window on someone else's display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
    echo "The virtual X server did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
display=:$(cat "$work/display")
export DISPLAY=$display SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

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

# Plays with random clicks for a while, noting what the database holds twice a second, then kills the game.
play_and_kill() {
    local until
    until=$(python3 -c "import random; print($(now) + random.uniform(0.5, 20))")
    : >"$work/seen"
    while python3 -c "import sys; sys.exit(not $(now) < $until)"; do
        echo "$(now) $(python3 "$rows" "$database" facts)" >>"$work/seen"
        click $((RANDOM % 1024)) $((RANDOM % 768))
        sleep 0.3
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

# A new player: the welcome, then the first starter and Confirm.
round=0
starts=1
start_game
sleep 2
click 512 602
sleep 2
click 192 558
sleep 1
click 512 668
sleep 4

for round in $(seq "$rounds"); do
    play_and_kill
    check_nothing_older_lost
    starts=$((starts + 1))
    start_game
done
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
echo "The game was killed $rounds times at random moments of play; it started every time, and nothing older than" \
    "$lost_seconds seconds was lost: $(python3 "$rows" "$database" facts)"
