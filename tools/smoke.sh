#!/usr/bin/env bash
# Plays the release build in a real window on a virtual X server: a new player clicks through the welcome and the
# starter choice to the homeworld and closes the window; then the player comes back, and the game is stopped as when
# the desktop session ends. Checks the pictures, the exit codes, the save and the log. Run from the project's root
# after ./play --build-only.
set -euo pipefail

game=build/release/bin/driftkin
work=$(mktemp -d)
xvfb=
trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# shellcheck source=tools/virtual-display.sh
source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work"
export SDL_AUDIODRIVER=dummy

database=$work/data/server/server.sqlite
# Counts the player's save rows whose path matches a LIKE pattern; the rows of the players whom the server keeps
# itself are not the player's.
rows() {
    python3 - "$database" "${1:-%}" <<'EOF'
import sqlite3, sys
try:
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    print(db.execute("select count(*) from save_rows where path like ? and player_id not in "
                     "(select player_id from residents)", (sys.argv[2],)).fetchone()[0])
except sqlite3.Error:
    print(0)
EOF
}

fail() {
    echo "$1"
    cat "$work/game.log"
    exit 1
}

start_game() {
    "$game" --data-dir "$work/data" --size 1024x768 >>"$work/game.log" 2>&1 &
    game_pid=$!
    # The save rows appear once the player is logged in and the homeworld has been written back.
    for _ in $(seq 120); do
        [ "$(rows)" -gt 0 ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "The game ended by itself:"
        sleep 0.5
    done
    sleep 3
}

# Saves the screen as NAME.png and checks that it is a real picture.
look() {
    import -window root "$work/$1.png"
    local colours
    colours=$(identify -format %k "$work/$1.png")
    echo "The $1 shows $colours colours."
    [ "$colours" -gt 1000 ] || fail "The picture of the $1 is nearly blank."
}

click() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep "${3:-1}"
}

# Waits for the game to end by itself and checks that it ended well.
wait_for_exit() {
    for _ in $(seq 40); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.5
    done
    kill -0 "$game_pid" 2>/dev/null && fail "The game did not end after $1:"
    local status=0
    wait "$game_pid" || status=$?
    [ "$status" = 0 ] || fail "The game exited with $status after $1:"
}

# A new player: the welcome, then the starter choice at its design size (the first starter, then Confirm).
start_game
look welcome
click 512 602 2
look "starter choice"
click 192 558
click 512 668 4
look homeworld

# Closing the window uploads what is pending and ends the game.
window=$(xdotool search --name '^Driftkin$' | head -1)
[ -n "$window" ] || fail "No window named Driftkin:"
python3 tools/close-window.py "$window"
wait_for_exit "its window was closed"
beasts=$(rows '%/monsters/%')
echo "The server keeps $(rows) save rows, with $beasts beast."
[ "$beasts" = 1 ] || fail "The chosen starter is not in the save:"

# The player comes back to the same homeworld; being told to stop uploads what is pending and exits with 0.
start_game
look "returning homeworld"
kill -TERM "$game_pid"
wait_for_exit "SIGTERM"
[ "$(rows '%/monsters/%')" = 1 ] || fail "The starter was lost on the return:"

if grep -q "^Error" "$work/game.log"; then
    echo "The game reported errors:"
    grep "^Error" "$work/game.log"
    exit 1
fi
echo "A new player reaches the homeworld, closes the window and comes back to it, and nothing is lost."
