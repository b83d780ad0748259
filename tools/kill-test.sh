#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of play and starts it again each time, in a real window on a virtual
# X server. Each start must reach the homeworld and upload, and after each kill the database must be whole and hold
# everything that the game held three seconds before the kill: the count of starts, the level and experience, the
# tutorial's place, the beasts made and hatched, the campaign's stars, the raids won and lost, the lunar taken in
# them, the newest raid of the save's log and the raids that the server has settled never go back, neither from what
# the database held then nor from what the save in memory held then; the lunar and the medals, which go both ways,
# must be those of a moment of play from three seconds before the kill on; and the server must know every raid of
# the save's log. Once the first tutorial is done, every fifth start finds the reward of an ended alliance challenge
# waiting on the server (rows that the script writes, as the server's own settlement does), which the game takes as it
# loads, and that round's kill lands within three seconds: the save's challenge tokens must always be those of the
# rewards that the server counts as claimed, and by the next round's kill every reward must be claimed, once.
#
# The game is kill_player, the game as driftkin plays it with a seeded player inside (tools/killtest/KillPlayer.cpp):
# a new player who follows the tutorial's arrow to the end of the first tutorial and then plays on, at random and on
# the way to the campaign's battles and to raids, a new seed at each start; it notes what the save in memory holds
# whenever that changes, and tells its log when the screen changes between the homeworld, the map, a battle and its
# results. Run from the project's root after a build of the release preset's kill_player and content (cmake --build
# build/release --target kill_player content).
#
#     tools/kill-test.sh [ROUNDS]        100 unless told; GAME=path/to/kill_player picks another build, SEED=N
#                                        another first seed, VIRTUAL_DISPLAY=:N the virtual X server's display,
#                                        LOST_SECONDS=N another allowance than three seconds
set -euo pipefail

rounds=${1:-100}
game=${GAME:-build/release/bin/kill_player}
first_seed=${SEED:-1}
# How much of the last moments of play a kill may take; LOST_SECONDS=0 shows that the check sees what a kill takes.
lost_seconds=${LOST_SECONDS:-3}
# Each round plays at least this long, so that some of its play lies more than the lost seconds before the kill, and
# at most long enough for a battle or two to end, which a kill in the middle undoes; one round in four up to the
# longest.
shortest_round=4
longer_round=45
longest_round=90
work=$(mktemp -d)
game_pid=
xvfb=
trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

[ -x "$game" ] || { echo "No $game: build kill_player first"; exit 2; }

# shellcheck source=tools/virtual-display.sh
source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

database=$work/data/server/server.sqlite
rows=$(dirname "$0")/save_rows.py

fail() {
    echo "Round $round: $1"
    tail -n 40 "$work/game.$starts.log"
    exit 1
}

fact() {
    python3 -c 'import json, sys; print(json.loads(sys.argv[1]).get(sys.argv[2], 0))' "$1" "$2"
}

now() {
    date +%s.%N
}

# Starts the game and waits until this start has loaded the save and sent back its count of starts. Each start
# keeps a journal of its own.
start_game() {
    journal=$work/journal.$starts
    "$game" --data-dir "$work/data" --size 1024x768 --seed $((first_seed + starts - 1)) --journal "$journal" \
        >"$work/game.$starts.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 120); do
        [ -f "$database" ] && [ "$(fact "$(python3 "$rows" "$database" facts)" totalLogins)" -ge "$starts" ] && return
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself at its start $starts."
        sleep 0.5
    done
    fail "start $starts did not reach the server within a minute."
}

# Lets the player play for a while, noting what the database holds meanwhile, then kills the game.
play_and_kill() {
    local until
    began=$(now)
    if [ "$reward_round" = 1 ]; then
        until=$(python3 -c "import random; print($began + random.uniform(0.5, $lost_seconds))")
    else
        until=$(python3 -c "import random; print($began + random.uniform($shortest_round, random.choice(($longer_round,) * 3 + ($longest_round,))))")
    fi
    : >"$work/seen"
    while python3 -c "import sys; sys.exit(not $(now) < $until)"; do
        echo "$(now) $(python3 "$rows" "$database" facts)" >>"$work/seen"
        sleep 0.5
    done
    kill -9 "$game_pid"
    killed_at=$(now)
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# The last line of a journal of times and facts written `lost_seconds` or more before the kill. A reading of the
# database that failed says nothing of what was held, and a line that the kill cut short is no line: the last whole
# one counts.
held_before_kill() {
    awk -v limit="$(python3 -c "print($killed_at - $lost_seconds)")" \
        '$1 <= limit && !/"error"/ && /}$/ { line = $0 } END { print line }' "$1" | cut -d' ' -f2-
}

check_nothing_older_lost() {
    local integrity after before lost
    integrity=$(python3 "$rows" "$database" integrity)
    [ "$integrity" = ok ] || fail "the database is damaged: $integrity"
    after=$(python3 "$rows" "$database" facts)
    case $after in *'"error"'*) fail "the database cannot be read after the kill: $after" ;; esac
    before=$(held_before_kill "$work/seen")
    if [ -n "$before" ]; then
        lost=$(python3 "$rows" covers "$after" "$before")
        [ "$lost" = ok ] || fail "the database lost what it held: $lost: $before -> $after"
    fi
    in_memory=$(held_before_kill "$journal")
    if [ -n "$in_memory" ]; then
        lost=$(python3 "$rows" covers "$after" "$in_memory")
        [ "$lost" = ok ] || fail "what the game held ${lost_seconds} s before the kill was not stored: $lost: $in_memory -> $after"
        lost=$(python3 "$rows" held "$after" "$journal" "$killed_at" "$lost_seconds")
        [ "$lost" = ok ] || fail "the stored lunar and medals are older than ${lost_seconds} s: $lost"
        checked=$((checked + 1))
    fi
    [ "$(fact "$after" unknownRaids)" = 0 ] || fail "the save's log names raids that the server does not know: $after"
    check_rewards_once "$after"
}

# The reward of an ended alliance challenge waits for the player, as the server's settlement leaves it: tokens only,
# which nothing else in the game gives.
challenge_tokens=3
reward_every=${REWARD_EVERY:-5}
reward_round=0
rewards_offered=0
queue_challenge_reward() {
    python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=5)
with db:
    player = db.execute("select distinct player_id from save_rows "
                        "where player_id not in (select player_id from residents)").fetchone()[0]
    challenge = db.execute(
        "insert into alliance_challenges (event_id, alliance0, alliance1, player_count, tier, planet_count, "
        "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool, winner_id, ended) "
        "values (0, 1, 2, 16, 0, 0, ?, ?, 0, 0, 0, 1)", ("", "")).lastrowid
    db.execute("insert into alliance_challenge_players (challenge_id, player_id, alliance_id, reward_tokens) "
               "values (?, ?, 1, ?)", (challenge, player, int(sys.argv[2])))
' "$database" "$challenge_tokens"
    rewards_offered=$((rewards_offered + 1))
}

# The save holds the tokens of exactly the rewards that the server counts as claimed; after a round that was not
# killed just after a reward, every reward offered has been claimed.
check_rewards_once() {
    local tokens claimed offered
    tokens=$(fact "$1" challengeTokens)
    claimed=$(fact "$1" challengeRewards)
    offered=$(fact "$1" challengeRewardsOffered)
    [ "$(python3 -c "print(int($tokens) == $claimed * $challenge_tokens)")" = True ] ||
        fail "the save holds $tokens challenge tokens for $claimed rewards claimed: $1"
    [ "$reward_round" = 1 ] || [ "$claimed" = "$offered" ] ||
        fail "$claimed of $offered challenge rewards were claimed by the end of a round: $1"
}

# What the player's screen was at the kill, by the last change of the screen that this start's log tells, and how
# many battles began and how many showed their results in the round.
screen_at_kill() {
    local log=$work/game.$starts.log
    local mode kind
    read -r mode kind < <(awk '/^kill_player: .* mode / { mode = $4; kind = $6 } END { print mode, kind }' "$log")
    case $mode in
        15) echo home ;;
        18 | 35) echo map ;;
        21) echo "before a $kind battle" ;;
        22) echo "in a $kind battle" ;;
        33) echo "at the results of a $kind battle" ;;
        *) echo "starting (mode ${mode:-none})" ;;
    esac
}

battles_in_round() {
    awk -v wanted="$1" -v kind="${2:-}" '/^kill_player: .* mode / && $4 == wanted && (kind == "" || $6 == kind) { n++ }
        END { print n + 0 }' "$work/game.$starts.log"
}

# Raids open at a level that the campaign's battles take the player long to reach, longer than a run's rounds last;
# and an egg won in a battle that no incubator takes (one of a rarity that the incubator has yet to be raised for)
# blocks the way to the map until it is sold, which a player may do only with three beasts. Once the first tutorial
# is done, the server's administrator gives the player the experience of a few levels, enough for raids, and a third
# beast, as the administrator's tools do: an "add xp" and a "give pet" action (content/data/player/admin_actions.yaml),
# which the game takes at its next start. RAID_XP=0 leaves both out.
raid_level=6
add_xp_action=5
give_pet_action=3
gift_species=21
raid_xp=${RAID_XP:-1000}
gifts_given=0
queue_admin_action() {
    python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=5)
with db:
    db.execute("insert into admin_actions (player_id, function, function_sub, amount, reason) "
               "select distinct player_id, ?, ?, ?, ? from save_rows "
               "where player_id not in (select player_id from residents)",
               (int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), "kill test"))
' "$database" "$@"
}

give_for_battles() {
    [ "$gifts_given" = 0 ] && [ "$raid_xp" -gt 0 ] && [ "$(fact "$1" tutorialDone)" = 1 ] || return 0
    gifts_given=1
    [ "$(fact "$1" level)" -ge "$raid_level" ] || queue_admin_action "$add_xp_action" 0 "$raid_xp"
    queue_admin_action "$give_pet_action" "$gift_species" 1
    echo "The player was given $raid_xp experience for raids at level $(fact "$1" level), and a beast."
}

# Whether the save moved on in the round: its facts, and its rows at all.
progress() {
    python3 -c 'import json, sys; f = json.loads(sys.argv[1]); f.pop("rows", None); f.pop("digest", None); f.pop("totalLogins", None); print(sorted(f.items()))' "$1"
}

# A new player, who starts with the welcome and the choice of a starter.
round=0
starts=1
moved=0
changed=0
checked=0
fought=0
campaign_battles=0
raid_battles=0
killed_in_battle=0
killed_at_results=0
start_game
for round in $(seq "$rounds"); do
    at_start=$(python3 "$rows" "$database" facts)
    play_and_kill
    check_nothing_older_lost
    at_end=$(python3 "$rows" "$database" facts)
    [ "$(progress "$at_end")" = "$(progress "$at_start")" ] || moved=$((moved + 1))
    [ "$(fact "$at_end" digest)" = "$(fact "$at_start" digest)" ] || changed=$((changed + 1))
    screen=$(screen_at_kill)
    begun=$(battles_in_round 22)
    campaign=$(battles_in_round 22 campaign)
    raids=$(battles_in_round 22 raid)
    results=$(battles_in_round 33)
    [ "$begun" = 0 ] || fought=$((fought + 1))
    campaign_battles=$((campaign_battles + campaign))
    raid_battles=$((raid_battles + raids))
    case $screen in
        "in a "*) killed_in_battle=$((killed_in_battle + 1)) ;;
        "at the results"*) killed_at_results=$((killed_at_results + 1)) ;;
    esac
    echo "Round $round: played $(python3 -c "print(round($killed_at - $began, 1))") s; $begun battles begun" \
        "($campaign of the campaign, $raids raids), $results results shown; killed $screen;" \
        "held $lost_seconds s before the kill: ${in_memory:-nothing}; stored: $at_end"
    give_for_battles "$at_end"
    reward_round=0
    if [ "$(fact "$at_end" tutorialDone)" = 1 ] && [ $(((round + 1) % reward_every)) = 0 ]; then
        queue_challenge_reward
        reward_round=1
    fi
    starts=$((starts + 1))
    start_game
done
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
echo "The game was killed $rounds times at random moments of play; it started every time, and nothing older than" \
    "$lost_seconds seconds was lost, neither from the database nor, in $checked rounds, from the save in memory." \
    "What only grows moved on in $moved rounds, and the save's rows changed in" \
    "$changed. Battles began in $fought rounds: $campaign_battles of the campaign and $raid_battles raids;" \
    "$killed_in_battle kills landed in a battle and $killed_at_results at its results." \
    "$rewards_offered alliance challenge rewards waited at a start whose kill came within $lost_seconds s; after every" \
    "kill the save held the tokens of those that the server counted as claimed, and by the next kill all were." \
    "At the end: $(python3 "$rows" "$database" facts)"
