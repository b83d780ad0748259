#!/usr/bin/env bash
# Starts the release build in a real window on a virtual X server, as a new player, lets it reach the homeworld,
# stops it and checks the picture and the save. Run from the project's root after ./play --build-only.
set -euo pipefail

game=build/release/bin/driftkin
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

# The save rows appear once the player is logged in and the homeworld has been written back.
database=$work/data/server/server.sqlite
rows() {
    python3 - "$database" <<'EOF'
import sqlite3, sys
try:
    print(sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True).execute("select count(*) from save_rows").fetchone()[0])
except sqlite3.Error:
    print(0)
EOF
}
for _ in $(seq 120); do
    [ "$(rows)" -gt 0 ] && break
    kill -0 "$game_pid" 2>/dev/null || { echo "The game ended by itself:"; cat "$work/game.log"; exit 1; }
    sleep 0.5
done
sleep 3

DISPLAY=$display import -window root "$work/homeworld.png"
colours=$(identify -format %k "$work/homeworld.png")
echo "The homeworld shows $colours colours."
[ "$colours" -gt 1000 ] || { echo "The picture is nearly blank."; exit 1; }

# Being told to stop, as when the desktop session ends, uploads what is pending and exits with 0.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
[ "$status" = 0 ] || { echo "The game exited with $status:"; cat "$work/game.log"; exit 1; }
saved=$(rows)
echo "The server keeps $saved save rows."
[ "$saved" -gt 0 ] || { echo "Nothing was saved."; exit 1; }
if grep -q "^Error" "$work/game.log"; then
    echo "The game reported errors:"
    grep "^Error" "$work/game.log"
    exit 1
fi
echo "The game starts, shows the homeworld and saves."
