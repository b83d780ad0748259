#!/usr/bin/env bash
# Runs the benchmarks on the release build and prints the table of speed and memory with what this machine measured.
# The game plays in a real window on a virtual X server at 1024 x 768 with software GL, on the save of a full homeworld
# that full_homeworld (a program of the dev build, which has the journeys' driver) makes by playing the game against
# the real server. Everything goes to build/release/bench/. Run from the project's root: bench/run.sh (--no-build to
# use the builds as they stand; --save FOLDER to take a full homeworld's save made before, the data folder of an
# earlier run, instead of making one; --display :N to run the virtual X server on that display instead of a random
# one; --server to run only the standalone server's rows).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

build=yes
servers_only=no
save=
display=:$((100 + RANDOM % 800))
while [ $# -gt 0 ]; do
    case $1 in
        --no-build) build=no ;;
        --save) save=$(readlink -f "$2"); shift ;;
        --display) display=$2; shift ;;
        --server) servers_only=yes ;;
        *) echo "usage: bench/run.sh [--no-build] [--save FOLDER] [--display :N] [--server]" >&2; exit 2 ;;
    esac
    shift
done
if [ $build = yes ] && [ $servers_only = yes ]; then
    cmake --preset release >/dev/null
    cmake --build build/release -j3 --target driftkin-server server_load content >/dev/null
elif [ $build = yes ]; then
    cmake --preset release >/dev/null
    cmake --build build/release -j3 --target driftkin driftkin-server battle_bench server_load frame_bench content \
        >/dev/null
    if [ -z "$save" ]; then
        cmake --preset dev >/dev/null
        cmake --build build/dev -j3 --target full_homeworld >/dev/null
    fi
fi

game=build/release/bin/driftkin
out=build/release/bench
rm -rf "$out"
mkdir -p "$out"
data=$out/data

if [ $servers_only = no ]; then

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
game_pid=
trap 'kill "$game_pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

frames=$out/frames.txt

start_game() {
    DRIFTKIN_FRAME_TIMES=$frames "$game" --data-dir "$data" --size 1024x768 >>"$out/game.log" 2>&1 &
    game_pid=$!
}

stop_game() {
    kill -TERM "$game_pid"
    for _ in $(seq 40); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.25
    done
    wait "$game_pid" || true
}

# The share of pixels of a picture of the screen that differ from another picture by more than a tenth of the colour
# range; all of them when the pictures cannot be compared.
differs_from() {
    compare -fuzz 10% -metric AE "$1" "$2" null: 2>&1 |
        awk '{printf "%.4f", $1 ~ /^[0-9.]+(e[+-]?[0-9]+)?$/ ? $1 / (1024 * 768) : 1; exit}'
}

# CPU seconds the game has used so far.
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$game_pid/stat"
}

# The share of one core used over the next ten seconds.
cpu_share() {
    local before after
    before=$(cpu_seconds)
    sleep 10
    after=$(cpu_seconds)
    awk -v a="$before" -v b="$after" 'BEGIN {printf "%.1f %%", (b - a) * 10}'
}

# Drags the playfield to and fro for about six seconds, and gives the 50th and 99th percentiles and the longest of
# the frames drawn meanwhile, from the game's own frame times, and then, after a bar, the same of the work before
# drawing in every frame.
pan() {
    local first last
    first=$(wc -l <"$frames")
    for _ in 1 2 3; do
        xdotool mousemove 300 450 mousedown 1
        for step in $(seq 30); do xdotool mousemove $((300 + step * 14)) $((450 - step * 4)); sleep 0.03; done
        xdotool mouseup 1
        sleep 0.2
        xdotool mousemove 720 330 mousedown 1
        for step in $(seq 30); do xdotool mousemove $((720 - step * 14)) $((330 + step * 4)); sleep 0.03; done
        xdotool mouseup 1
        sleep 0.2
    done
    last=$(wc -l <"$frames")
    sed -n "$((first + 1)),${last}p" "$frames" | python3 -c '
import sys
lines = sys.stdin.readlines()
drawn = sorted(int(line.split()[0]) for line in lines if line.split()[1] == "1")
work = sorted(int(line.split()[3]) for line in lines)
on = lambda values, share: values[min(len(values) - 1, int(len(values) * share))] / 1000
print(f"{on(drawn, 0.99):.1f} ms (median {on(drawn, 0.5):.1f} ms, longest {drawn[-1] / 1000:.1f} ms, {len(drawn)} frames)"
      f" | {on(work, 0.99):.2f} ms (median {on(work, 0.5):.2f} ms, longest {work[-1] / 1000:.2f} ms, {len(work)} frames)")'
}

# Taps a place and gives the longest frame that began within 200 ms of the tap (the one that opened what was tapped,
# which does the most work): its own time, and the time from the tap to its end, in milliseconds. The screen is then
# pictured in FILE and the tap undone with the back key.
open_dialog() {
    local x=$1 y=$2 picture=$3 first tapped
    first=$(wc -l <"$frames")
    tapped=$(date +%s%6N)
    xdotool mousemove "$x" "$y" click 1
    sleep 1.5
    import -window root "$picture"
    sed -n "$((first + 1)),\$p" "$frames" | awk -v t="$tapped" '
        $2 == 1 && $3 - $1 >= t && $3 - $1 < t + 200000 && $1 > longest {longest = $1; ended = $3}
        END {if (longest) printf "%.1f %.1f\n", longest / 1000, (ended - t) / 1000; else print "none"}'
    xdotool key Escape
    sleep 1.5
}

# The full homeworld, made through the game and its server, or taken from an earlier run.
if [ -n "$save" ]; then
    cp -r "$save" "$data"
else
    DRIFTKIN_BENCH_SAVE=$data SDL_AUDIODRIVER=dummy build/dev/bin/full_homeworld >"$out/full_homeworld.log" 2>&1 ||
        { echo "The full homeworld could not be made; see $out/full_homeworld.log" >&2; exit 1; }
fi

# The returning player. What a launch shows once (the news, the missions that the full homeworld completed) is
# closed with the back key in two launches first; a third settles and is pictured; the timed launch waits for that
# picture.
for _ in 1 2; do
    start_game
    sleep 10
    for _ in $(seq 15); do
        xdotool key Escape
        sleep 0.8
    done
    stop_game
done
start_game
sleep 12
import -window root "$out/homeworld.png"
stop_game

# The screen is pictured again and again as fast as it can be (about every 50 ms), each picture with the time it was
# taken, and a second process compares the pictures in their order meanwhile, so that comparing them delays no
# picture. The figure is the time of the first that matches.
shots=$out/launch
mkdir -p "$shots"
compare_shots() {
    local shot=1
    while [ ! -e "$shots/matched" ]; do
        if [ -e "$shots/$shot.ppm" ]; then
            if awk -v d="$(differs_from "$out/homeworld.png" "$shots/$shot.ppm")" 'BEGIN {exit !(d < 0.02)}'; then
                awk -v n="$shot" '$1 == n {print $2}' "$shots/times" >"$shots/matched"
            fi
            rm -f "$shots/$shot.ppm"
            shot=$((shot + 1))
        elif [ -e "$shots/taken" ]; then
            break
        else
            sleep 0.01
        fi
    done
}
launch_start=$(date +%s.%N)
start_game
compare_shots &
comparer=$!
shot=0
# Given up after 30 s.
while [ ! -e "$shots/matched" ] &&
    awk -v a="$launch_start" -v b="$(date +%s.%N)" 'BEGIN {exit !(b - a < 30)}'; do
    shot=$((shot + 1))
    import -window root "ppm:$shots/$shot.ppm.part"
    echo "$shot $(date +%s.%N)" >>"$shots/times"
    mv "$shots/$shot.ppm.part" "$shots/$shot.ppm"
done
touch "$shots/taken"
wait "$comparer"
launch_end=$(cat "$shots/matched" 2>/dev/null || true)
rm -rf "$shots"
if [ -n "$launch_end" ]; then
    launch=$(awk -v a="$launch_start" -v b="$launch_end" 'BEGIN {printf "%.2f s", b - a}')
else
    launch="the homeworld's picture did not come back within 30 s"
fi
sleep 5
memory=$(awk '/VmRSS/ {printf "%.0f MiB", $2 / 1024}' "/proc/$game_pid/status")
idle=$(cpu_share)
panning=$(pan)
# The shop, the fuel bar's plus, the information button and the star button of the homeworld's screen. The offer that
# the full homeworld shows at every launch stands in front of them, and is closed first.
xdotool key Escape
sleep 1.5
dialogs=
for place in "943 700 shop" "548 77 fuel" "45 600 information" "45 110 star"; do
    read -r x y name <<<"$place"
    dialogs="$dialogs$name $(open_dialog "$x" "$y" "$out/dialog-$name.png"); "
done
dialogs=$(awk -v all="$dialogs" 'BEGIN {
    n = split(all, each, "; ")
    for (i = 1; i < n; ++i) {
        split(each[i], f, " ")
        if (f[2] == "none") { out = out sep f[1] ": no frame"; sep = ", "; continue }
        out = out sep sprintf("%s %s ms (%s from the tap)", f[1], f[2], f[3]); sep = ", "
        if (f[2] > worst) worst = f[2]
    }
    printf "longest %.1f ms; %s", worst, out
}')
window=$(xdotool search --name '^Driftkin$' | head -1)
# Iconified where a window manager does it; on the bare virtual X server there is none, and the window is taken off
# the screen instead, which the game treats the same.
xdotool windowminimize "$window"
sleep 1
if xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic; then
    hidden=iconified
else
    xdotool windowunmap "$window"
    hidden="taken off the screen"
fi
sleep 1
minimised="$(cpu_share) ($hidden)"
stop_game

# The scenes of frame_bench, each on a fresh copy of the full homeworld: a six-against-six battle at top speed, the
# flinging of a list of 50, 100 and 200 beasts, and the panning of the homeworld with 50, 100 and 200 beasts. Each
# gives "frames | work before drawing | what there was", or why it failed.
scene() {
    local name=$1 beasts=$2 copy=$out/scene-data result
    rm -rf "$copy"
    cp -r "$data" "$copy"
    result=$(build/release/bin/frame_bench --data-dir "$copy" --size 1024x768 --scene "$name" --beasts "$beasts" \
        --frames "$out/frames-$name-$beasts.txt" --pictures "$out" 2>>"$out/frame_bench.log" | grep ' living objects$')
    echo "${result:-failed, see $out/frame_bench.log}"
}
# One of the three parts of a scene's line.
part() {
    awk -F ' [|] ' -v n="$2" '{print (NF >= n ? $n : $0)}' <<<"$1"
}
fight=$(scene battle 0)
declare -A listed panned
for beasts in 50 100 200; do
    listed[$beasts]=$(scene list $beasts)
    panned[$beasts]=$(scene homeworld $beasts)
done
growth=
for beasts in 50 100 200; do
    growth="$growth; $beasts beasts: list $(part "${listed[$beasts]}" 2 | cut -d ' ' -f 1-2), homeworld \
$(part "${panned[$beasts]}" 2 | cut -d ' ' -f 1-2) ($(part "${panned[$beasts]}" 3 | sed 's/.*, //'))"
done

# The battle simulation alone, with no drawing.
build/release/bin/battle_bench --benchmark_filter=sixAgainstSix --benchmark_format=json >"$out/battle.json" 2>/dev/null
battle=$(python3 - "$out/battle.json" <<'EOF'
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
print(f"{1e6 / run['ticks']:.1f} us a battle tick ({run['ticks'] / 1000:.0f} thousand a second), "
      f"{run['real_time'] / 1e6:.1f} ms a whole battle")
EOF
)

fi

# The standalone server, each player saving every 2.5 s for 30 s over loopback, each from an address of its own: 500
# players, 6,000, 6,000 while 40 connections never finish a request and one client logs in without pause, and 6,000
# while one client attacks in each of the ways that server_load knows. Each run has a new server on an empty folder.
# server_run NAME PLAYERS [OPTION...] prints the figures of one run and the server's peak memory.
server_run() {
    local name=$1 players=$2 url=
    # Not local: the trap below reads it when the subshell ends, after the function has returned.
    server_pid=
    shift 2
    mkdir -p "$out/$name"
    build/release/bin/driftkin-server --data-dir "$out/$name" --app-dir build/release/app --port 0 \
        >"$out/$name.log" 2>&1 &
    server_pid=$!
    # It runs in a subshell of its own, whose end stops the server whatever happens.
    trap 'kill "$server_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        url=$(awk '/^listening on / {print $3}' "$out/$name.log" 2>/dev/null)
        [ -n "$url" ] && break
        sleep 0.1
    done
    build/release/bin/server_load "$url" "$players" 30 2500 "$@" 2>"$out/${name}_load.log" | tr -d '\n' ||
        echo "failed, see $out/${name}_load.log"
    awk '/VmHWM/ {printf "; the server'"'"'s peak memory %.0f MiB\n", $2 / 1024}' "/proc/$server_pid/status"
    kill -TERM "$server_pid"
    wait "$server_pid" || true
}
server=$(server_run server 500)
crowd=$(server_run crowd 6000)
attacked=$(server_run attacked 6000 --slow 40 --flood)
attacks=
for kind in 1 2 3 6 7; do
    attacks="$attacks${attacks:+; }attack $kind: $(server_run "attack$kind" 6000 --attack "$kind")"
done

echo "Load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg), on $(nproc) cores"
if [ $servers_only = yes ]; then
    cat <<EOF
| what | must reach | measured |
|---|---|---|
| the standalone server with 500 players saving every 2.5 s, on loopback | 99 % of replies within 50 ms | $server |
| the same with 6,000 players | 99 % of replies within 50 ms | $crowd |
| the same with 6,000 players, 40 slow connections and a flooding client | 99 % of replies within 50 ms | $attacked |
| 6,000 players while one client attacks | 99 % of replies within 50 ms; the server's peak memory within its bound (docs/server.md) | $attacks |
EOF
    exit 0
fi
cat <<EOF
| what | must reach | measured |
|---|---|---|
| launch to a playable homeworld, returning player | 1.2 s | $launch |
| resident memory on a full homeworld | 200 MiB | $memory |
| 99th-percentile frame: panning a full homeworld, six against six at top speed, flinging a list of 200 beasts | 16 ms each | panning: $(part "$panning" 1); six against six: $(part "$fight" 1); the list of 200: $(part "${listed[200]}" 1) |
| the game's own work in such a frame, without drawing | 2 ms, growing no faster than the number of objects | 99th percentile: panning $(part "$panning" 2); six against six $(part "$fight" 2); the list of 200 $(part "${listed[200]}" 2)$growth; the simulation alone: $battle |
| opening any dialog, to its first frame | 50 ms | $dialogs |
| CPU while the homeworld idles; while minimised | one core; 2 % of one | $idle; $minimised |
| the standalone server with 500 players saving every 2.5 s, on loopback | 99 % of replies within 50 ms | $server |
| the same with 6,000 players | 99 % of replies within 50 ms | $crowd |
| the same with 6,000 players, 40 slow connections and a flooding client | 99 % of replies within 50 ms | $attacked |
| 6,000 players while one client attacks | 99 % of replies within 50 ms; the server's peak memory within its bound (docs/server.md) | $attacks |
| clean build on 8 cores: dev; release | 4 minutes; 8 minutes | by hand, see docs/performance.md |
EOF
