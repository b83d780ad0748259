#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of play and starts it again each time, in a real window on a virtual
# X server. Each start must reach the homeworld and upload, and after each kill the database must be whole and hold
# everything that the game held three seconds before the kill: the count of starts, the level and experience, the
# tutorial's place, the beasts made and hatched, the campaign's stars, the raids won and lost, the lunar taken in
# them, the newest raid of the save's log and the raids that the server has settled never go back, neither from what
# the database held then nor from what the save in memory held then; the lunar and the medals, which go both ways,
# must be those of a moment of play from three seconds before the kill on; and the server must know every raid of
# the save's log.
#
# Once the first tutorial is done, every third start (REWARD_EVERY) finds something that the server holds for the
# player, the kinds in turn:
#   - the reward of an ended tournament, the first place of a platinum pool of the third tier (lunar and 60 stargems),
#     which the game offers in its reward dialog as it loads; the player collects it there;
#   - a gift of another player, a stargem, which a second player (kill_rival, tools/killtest/Rival.cpp) gives through
#     the server as a game does; the player opens it from the social inbox;
#   - an administrator's grant of stargems, an "add stargems" action (content/data/player/admin_actions.yaml), which
#     the game takes as it loads;
#   - the reward of an ended alliance challenge, challenge tokens, which the game takes as it loads;
#   - the referral tiers for the player who entered a code, once only, first of all: a third player (kill_rival
#     again) shares its referral code, which the game asks for from the end of the first tutorial on (until then the
#     player leaves that question standing); the player types it in, and the tiers of the levels that it has reached
#     wait in its inbox;
#   - the referral tiers for the player who shared its code: a new player enters the player's code, as a game does,
#     and stores a save of the first tier's level; the game finds the tier due in the list of its referrals as it
#     loads, tells the player, and leaves the tier in the inbox when the player closes the notice;
#   - a raid on the player by the second player, once the player's level opens raids: the raider finds the player in
#     its search, which takes a player who has not played for three minutes (so the script waits that long first), and
#     starts the raid; the game's start then waits for the raid, and the round is killed during it; after the kill the
#     raider reports it, more than 150 s after its start (the time for which a raid holds the defender's homeworld).
# The round of a gift, a grant or a reward is killed within three seconds after the save in memory shows it taken;
# meanwhile the script watches only the journal, so what the database held before such a kill is not compared.
# The second player speaks to the game's server while the game is down: the script starts the server on its own
# (driftkin-server) on the same data folder for it. After every kill the save's stargems from gifts must be those of
# the gifts that the server counts as opened, its stargems from the administrator those of the grants that the server
# counts as taken, its challenge tokens those of the rewards that the server counts as claimed, and its tournament
# rewards those that the server counts as collected; the save counts the player as referred exactly when the server
# does, and then holds the referred tiers of the levels that it has reached; the referring tiers that it holds are
# those that the server counts as given to it; by the end of a round that holds no reward (and, for gifts,
# played 20 s, and for the referring tiers) nothing waits any longer. The player leaves the referrals' rewards in the
# inbox, so that the save shows them. The save counts the stargems of a tournament reward among all the stargems
# earned, so a tournament reward that it holds is told by the journal: a rise of exactly the reward's stargems from
# one line to the next, up to the stargems earned that the database holds after the kill. The raider's report must
# be taken once, a second report refused, the raid settled with the stolen lunar that the raider reported, the
# defender's stored lunar lowered by it once, and the game's next start must show the defender's lunar and medals as
# the settlement left them.
#
# Nothing but the server's own paths gives a gift or a raid. No server path grants an administrator's action to a
# player, nor ends an alliance challenge short of a whole challenge between two alliances, nor a tournament short of
# a scheduled event between players of level 25 with six beasts of that level, so those rows are written by the
# script, as the administrator's tools and the server write them (for a tournament: the ended event, its pool, and
# the pool's members, the player and one of the server's own players, with the tokens, attacks, wins and losses of a
# pool fought out, the player first, and the player's reward not yet collected). Also written by hand: raids open at a
# level that the campaign's battles take the player long to reach, longer than a run's rounds last; and an
# egg won in a battle that no incubator takes blocks the way to the map until it is sold, which a player may do only
# with three beasts; so once the first tutorial is done, the administrator gives the player the experience of a few
# levels and a third beast ("add xp" and "give pet" actions), which the game takes at its next start. ALONE=1 leaves
# all of that out: the player plays on its own, nobody else speaks to the server, and nothing is written into its
# database.
#
# The game is kill_player, the game as driftkin plays it with a seeded player inside (tools/killtest/KillPlayer.cpp):
# a new player who follows the tutorial's arrow to the end of the first tutorial and then plays on, at random and on
# the way to the campaign's battles and to raids, a new seed at each start; it notes what the save in memory holds
# whenever that changes, and tells its log when the screen changes between the homeworld, the map, a battle and its
# results. Run from the project's root after a build of the release preset's kill_player, kill_rival, driftkin-server
# and content (cmake --build build/release --target kill_player kill_rival driftkin-server content).
#
#     tools/kill-test.sh [ROUNDS]        100 unless told; GAME=path/to/kill_player picks another build (kill_rival and
#                                        driftkin-server are taken from beside it), SEED=N another first seed,
#                                        VIRTUAL_DISPLAY=:N the virtual X server's display, LOST_SECONDS=N another
#                                        allowance than three seconds, REWARD_EVERY=N rewards at every Nth start,
#                                        RAID_XP=0 no experience given, ALONE=1 the player on its own,
#                                        TWO_DEVICES=1 two devices of one account in turn (below)
#
# TWO_DEVICES=1 plays one account on two devices, as a player who keeps it on a phone and a tablet: two games, each
# with a data folder of its own (device-a and device-b), against one server that runs on its own for the whole test.
# The first device starts as a new player; after its first round the second device is made as a copy of the first
# one's folder whose device ids are its own, which the server leads to the same player, as a move of that device to
# the save of its account leaves it. From then on the two take the rounds in turn: each round starts the game on the
# device whose turn it is, which finds its session made stale by the other device's log-in and loads the save that
# the other device left, plays, and is killed at a random moment. Every check above holds after each kill, whichever
# device took a reward: the database holds what the killed device's save held three seconds before the kill, every
# reward is held by the save exactly when the server counts it given, once, and each raid is settled once and shown
# so by the next start, on either device.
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
# The time that a kill takes to come once it is due, which a reward's round leaves out of its draw.
kill_latency=0.3
longer_round=45
longest_round=90
work=$(mktemp -d)
two_devices=${TWO_DEVICES:-0}
rival=$(dirname "$game")/kill_rival
server=$(dirname "$game")/driftkin-server
game_pid=
server_pid=
xvfb=
clean_up() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap clean_up EXIT

[ -x "$game" ] || { echo "No $game: build kill_player first"; exit 2; }
if [ "$two_devices" = 1 ] && [ ! -x "$server" ]; then
    echo "No $server: build driftkin-server first"
    exit 2
fi

alone=${ALONE:-0}
reward_every=${REWARD_EVERY:-3}
raid_xp=${RAID_XP:-1000}
if [ "$alone" = 1 ]; then
    reward_every=0
    raid_xp=0
else
    if [ ! -x "$rival" ] || [ ! -x "$server" ]; then
        echo "No $rival or $server: build kill_rival and driftkin-server first"
        exit 2
    fi
fi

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

# The last whole line of a journal, without its time; empty before the first.
newest_line() {
    awk '/}$/ { line = $0 } END { print line }' "$1" 2>/dev/null | cut -d' ' -f2-
}

# Starts the game and waits until this start has loaded the save and sent back its count of starts, for up to
# $1 seconds (a minute unless told); or, at the start of a reward that the game takes as it loads, until the save in
# memory shows it, so that the kill can still come within the lost seconds after it. Each start keeps a journal of
# its own.
start_game() {
    local wait=${1:-60}
    local data=$work/data
    local shared=()
    journal=$work/journal.$starts
    if [ "$two_devices" = 1 ]; then
        # The first start is the first device's, and so is every odd one; the second device exists from the second on.
        device=a
        if [ $((starts % 2)) = 0 ]; then
            device=b
            [ -d "$work/device-b" ] || make_second_device
        fi
        data=$work/device-$device
        shared=(--server "$server_url")
    fi
    local referral=()
    if [ -n "$referral_code" ]; then
        referral=(--referral-code "$referral_code")
    elif [ "$alone" != 1 ]; then
        referral=(--await-referral-code)
    fi
    "$game" --data-dir "$data" --size 1024x768 --seed $((first_seed + starts - 1)) --journal "$journal" \
        "${shared[@]}" "${referral[@]}" >"$work/game.$starts.log" 2>&1 &
    game_pid=$!
    for _ in $(seq $((wait * 4))); do
        [ -z "$watched_fact" ] || [ -z "$(taken_at "$watched_fact" "$watched_from")" ] || return 0
        [ -f "$database" ] && [ "$(fact "$(python3 "$rows" "$database" facts)" totalLogins)" -ge "$starts" ] && return
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself at its start $starts."
        sleep 0.2
    done
    fail "start $starts did not reach the server within $wait s."
}

# When the save in memory first showed the fact $1 above $2, by the journal's time; empty until it has.
taken_at() {
    python3 - "$journal" "$1" "$2" <<'EOF'
import json, sys
journal, name, was = sys.argv[1], sys.argv[2], float(sys.argv[3])
try:
    for line in open(journal):
        when, _, facts = line.strip().partition(" ")
        if facts.endswith("}") and json.loads(facts).get(name, 0) > was:
            print(when)
            break
except FileNotFoundError:
    pass
EOF
}

# Lets the player play for a while, noting what the database holds meanwhile, then kills the game. The round of a
# reward is killed within the lost seconds after the save in memory shows it taken; one that is not taken within the
# longest round is killed then.
play_and_kill() {
    local until taken
    began=$(now)
    reward_taken=
    until=$(python3 -c "import random; print($began + random.uniform($shortest_round, random.choice(($longer_round,) * 3 + ($longest_round,))))")
    if [ -n "$watched_fact" ]; then
        until=$(python3 -c "print($began + $longest_round)")
    elif [ "$reward_kind" = raid ]; then
        # The raider's report must still come within the longest time that a raid can take.
        until=$(python3 -c "print(min($until, max($began + $shortest_round, $raid_started + $raid_hold)))")
    fi
    : >"$work/seen"
    while python3 -c "import sys; sys.exit(not $(now) < $until)"; do
        if [ -n "$watched_fact" ]; then
            # The journal alone is watched, often, so that the reward is seen soon after it is taken; the rest of the
            # wait is then slept whole, so that the kill comes when it was drawn.
            taken=$(taken_at "$watched_fact" "$watched_from")
            if [ -n "$taken" ]; then
                reward_taken=$taken
                python3 -c "import random, time; time.sleep(max(0, $taken + random.uniform(0.2, max(0.2, $lost_seconds - $kill_latency)) - time.time()))"
                break
            fi
            sleep 0.1
            continue
        fi
        echo "$(now) $(python3 "$rows" "$database" facts)" >>"$work/seen"
        sleep 0.2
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
    tournaments_held=$((tournaments_held + $(python3 "$rows" tournament "$journal" "$(fact "$after" gemsEarned)" "$tournament_gems")))
    check_rewards_once "$after"
    check_raid_settled_once
}

# ---- What the server holds for the player ----

challenge_tokens=3
grant_stargems=5
add_stargems_action=7
tournament_gems=60
kinds=(referred tournament gift grant challenge referring raid)
next_kind=0
reward_kind=
watched_fact=
watched_from=0
gifts_offered=0
grants_queued=0
challenges_offered=0
tournaments_offered=0
tournaments_held=0
raids_on_player=0
gift_stargems=1
# The code of the player who referred the player, once the script has offered it; the players whom the player
# referred, each at the first tier's level.
referral_code=
referred_offered=0
referrals_offered=0
referred_level=5

# The player's id on the server: the first player who is not one that the server keeps itself, as for save_rows.py.
player_id() {
    python3 -c '
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True, timeout=5)
print(db.execute("select min(player_id) from save_rows "
                 "where player_id not in (select player_id from residents)").fetchone()[0])' "$database"
}

# Runs "$@" while the game's server runs on its own on the game's data folder, which the game holds while it runs;
# `server_url` is its address meanwhile.
with_server() {
    local status=0
    # With two devices the server runs for the whole test.
    if [ "$two_devices" = 1 ]; then
        "$@"
        return
    fi
    start_server
    "$@" || status=$?
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    return $status
}

# Starts the game's server on its own on the game's data folder; `server_url` is its address.
start_server() {
    "$server" --data-dir "$work/data/server" --port 0 >"$work/server.log" 2>&1 &
    server_pid=$!
    server_url=
    for _ in $(seq 100); do
        server_url=$(sed -n 's/^listening on //p' "$work/server.log")
        [ -n "$server_url" ] && break
        sleep 0.1
    done
    [ -n "$server_url" ] || fail "the server did not start on its own: $(cat "$work/server.log")"
}

# The player's second device: a copy of the first one's data folder with device ids of its own, each of which the
# server leads to the player's save.
make_second_device() {
    local player
    player=$(player_id)
    cp -a "$work/device-a" "$work/device-b"
    rm -f "$work/device-b/.driftkin.lock"
    python3 - "$work/device-b/userGuid" "$database" "$player" <<'EOF'
import hashlib, json, sqlite3, sys, uuid, zlib

path, database, player = sys.argv[1], sys.argv[2], int(sys.argv[3])
ids = json.load(open(path))
# The server's check value of a device id, as the game's own CRC of a text makes it: the CRC-32 register over its
# UTF-16 units, from the game's seed, not inverted.
table = [zlib.crc32(bytes([n]), 0xFFFFFFFF) ^ 0xFFFFFFFF for n in range(256)]
def crc(text):
    value = 0x9E3779B9
    for unit in text.encode("utf-16-le")[::2]:
        value = (value >> 8) ^ table[(value ^ unit) & 0xFF]
    return value
db = sqlite3.connect(database, timeout=5)
with db:
    for entry in ids["uuids"]:
        entry["uuid"] = str(uuid.uuid4())
        db.execute("insert into devices (uuid_digest, uuid_crc, player_id) values (?, ?, ?)",
                   (hashlib.sha256(entry["uuid"].encode()).digest(), crc(entry["uuid"]), player))
json.dump(ids, open(path, "w"))
EOF
    echo "The second device of player $player was made."
}

# The second player: one call of kill_rival, whose answer is left in rival.out.
rival_says() {
    "$rival" "$server_url" "$@" >"$work/rival.out" 2>&1
}

offer_gift() {
    gifts_offered=$((gifts_offered + 1))
    # A player gives another one gift in a giving period: each gift comes from a giver of its own.
    with_server rival_says "kill-test-giver-$gifts_offered" gift "$(player_id)" "$gift_stargems" ||
        fail "the second player's gift was not taken: $(cat "$work/rival.out")"
}

queue_admin_action() {
    python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=5)
with db:
    db.execute("insert into admin_actions (player_id, function, function_sub, amount, reason) "
               "values (?, ?, ?, ?, ?)", (int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]),
                                          "kill test"))
' "$database" "$(player_id)" "$@"
}

queue_grant() {
    queue_admin_action "$add_stargems_action" 0 "$grant_stargems"
    grants_queued=$((grants_queued + 1))
}

# The reward of an ended alliance challenge waits for the player, as the server's settlement leaves it.
queue_challenge_reward() {
    python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=5)
with db:
    player = int(sys.argv[3])
    challenge = db.execute(
        "insert into alliance_challenges (event_id, alliance0, alliance1, player_count, tier, planet_count, "
        "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool, winner_id, ended) "
        "values (0, 1, 2, 16, 0, 0, ?, ?, 0, 0, 0, 1)", ("", "")).lastrowid
    db.execute("insert into alliance_challenge_players (challenge_id, player_id, alliance_id, reward_tokens) "
               "values (?, ?, 1, ?)", (challenge, player, int(sys.argv[2])))
' "$database" "$challenge_tokens" "$(player_id)"
    challenges_offered=$((challenges_offered + 1))
}

# An ended tournament's pool of the platinum cup (3) and the third tier, whose first place the player holds with the
# most tokens left, as the server leaves it when the event's time is over: the reward waits to be collected.
queue_tournament_reward() {
    python3 -c '
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], timeout=5)
with db:
    player, offered = int(sys.argv[2]), int(sys.argv[3])
    other = db.execute("select min(player_id) from residents").fetchone()[0]
    if other is None:
        sys.exit("the server keeps no players of its own for the pool")
    now = int(time.time())
    # Far above the ids of the schedule, which counts an event a day.
    event = 1000000 + offered
    db.execute("insert into tournament_events (id, rarity, restrict_id, registration_started_at, started_at, "
               "finished_at, pooled, residents_entered) values (?, ?, 0, ?, ?, ?, 1, 1)",
               (event, "common", now - 3 * 86400, now - 2 * 86400, now - 3600))
    pool = db.execute("insert into tournament_pools (event_id, cup, tier) values (?, 3, 3)", (event,)).lastrowid
    db.execute("insert into tournament_members (pool_id, player_id, token, attacks, wins) values (?, ?, 9, 6, 4)",
               (pool, player))
    db.execute("insert into tournament_members (pool_id, player_id, token, attacks, losses) values (?, ?, 1, 10, 4)",
               (pool, other))
' "$database" "$(player_id)" "$tournaments_offered" || fail "the tournament reward could not be written"
    tournaments_offered=$((tournaments_offered + 1))
}

# A third player shares its referral code, which the player enters when the game asks for it: at once, since the
# question stands from the end of the first tutorial on.
offer_referral_code() {
    with_server rival_says kill-test-referrer code || fail "the referrer has no code: $(cat "$work/rival.out")"
    referral_code=$(cat "$work/rival.out")
    referred_offered=1
}

# A new player enters the player's code and reaches the first tier's level.
offer_referring_tier() {
    local code
    code=$(python3 -c '
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True, timeout=5)
row = db.execute("select code from referral_codes where player_id = ?", (int(sys.argv[2]),)).fetchone()
print(row[0] if row else "")' "$database" "$(player_id)")
    [ -n "$code" ] || fail "the player has no referral code to share"
    referrals_offered=$((referrals_offered + 1))
    with_server rival_says "kill-test-referred-$referrals_offered" refer "$code" "$referred_level" ||
        fail "the referred player could not enter the player's code: $(cat "$work/rival.out")"
}

# After every kill the save holds the stargems of exactly the gifts that the server counts as opened and of the
# grants that it counts as taken, the tokens of exactly the challenge rewards that it counts as claimed, and exactly
# the tournament rewards that it counts as collected, the referral tiers that the server counts as given to it, and
# the referred tiers of its level exactly when the server counts it as referred; after a round
# that held no reward, nothing waits any longer (a gift, which the player has to find in the inbox, once the round
# has played 20 s).
check_rewards_once() {
    local tokens claimed offered granted
    [ "$(fact "$1" giftStargems)" = "$(fact "$1" giftsReceived)" ] ||
        fail "the save counts $(fact "$1" giftStargems) stargems from gifts, the server $(fact "$1" giftsReceived) opened: $1"
    tokens=$(fact "$1" challengeTokens)
    claimed=$(fact "$1" challengeRewards)
    offered=$(fact "$1" challengeRewardsOffered)
    granted=$((grants_queued - $(fact "$1" adminGrantsWaiting)))
    [ "$(fact "$1" adminStargems)" = $((granted * grant_stargems)) ] ||
        fail "the save counts $(fact "$1" adminStargems) stargems from the administrator for $granted grants taken: $1"
    [ "$(python3 -c "print(int($tokens) == $claimed * $challenge_tokens)")" = True ] ||
        fail "the save holds $tokens challenge tokens for $claimed rewards claimed: $1"
    [ "$tournaments_held" = "$(fact "$1" tournamentRewards)" ] ||
        fail "the save holds $tournaments_held tournament rewards, the server counts $(fact "$1" tournamentRewards) collected: $1"
    [ "$(fact "$1" referringGifts)" = "$(fact "$1" referringTiers)" ] ||
        fail "the save holds $(fact "$1" referringGifts) referring tiers, the server counts $(fact "$1" referringTiers) given: $1"
    [ "$(fact "$1" referred)" = "$(fact "$1" referredOnServer)" ] ||
        fail "the save counts the player as referred: $(fact "$1" referred), the server: $(fact "$1" referredOnServer): $1"
    [ "$(fact "$1" referredGifts)" = "$(fact "$1" referredTiersDue)" ] ||
        fail "the save holds $(fact "$1" referredGifts) referred tiers for the $(fact "$1" referredTiersDue) of its level: $1"
    [ -z "$reward_kind" ] || return 0
    [ "$(python3 -c "print($killed_at - $began < 20)")" = True ] || [ "$(fact "$1" referringTiersDue)" = 0 ] ||
        fail "$(fact "$1" referringTiersDue) referring tiers still waited at the end of a round of 20 s or more: $1"
    [ "$(fact "$1" tournamentRewards)" = "$(fact "$1" tournamentRewardsOffered)" ] ||
        fail "$(fact "$1" tournamentRewards) of $(fact "$1" tournamentRewardsOffered) tournament rewards were collected by the end of a round: $1"
    [ "$claimed" = "$offered" ] || fail "$claimed of $offered challenge rewards were claimed by the end of a round: $1"
    [ "$(fact "$1" adminGrantsWaiting)" = 0 ] || fail "a grant still waited at the end of a round: $1"
    [ "$(python3 -c "print($killed_at - $began < 20)")" = True ] || [ "$(fact "$1" giftsWaiting)" = 0 ] ||
        fail "a gift still waited at the end of a round of 20 s or more: $1"
}

# ---- A raid on the player ----

raid_level=6
raid_stars=3
# Within what the server lets a raid at level 6 take from a homeworld with its first habitat, whatever the vaults hold.
raid_lunar=300
# The server takes a player who spoke to it within three minutes to be playing, and keeps such a player out of the
# raiders' search; a raid holds the defender's homeworld for 150 s.
idle_seconds=185
raid_hold=150
raid_id=
raid_started=
raid_to_report=0
settled_lunar=
settled_medals=

# The raider stores a save of its own, finds the player, holds its homeworld and starts the raid.
start_raid() {
    local player wait
    player=$(player_id)
    wait=$(python3 -c "print(max(0, round($killed_at + $idle_seconds - $(now))))")
    echo "Waiting $wait s until the player counts as away, for the raid."
    sleep "$wait"
    with_server rival_says kill-test-raider raid "$player" ||
        fail "the raid on the player did not start: $(cat "$work/rival.out")"
    raid_id=$(cat "$work/rival.out")
    raid_started=$(now)
    raids_on_player=$((raids_on_player + 1))
    raid_to_report=1
    echo "Raid $raid_id on player $player started."
}

report_twice() {
    rival_says kill-test-raider report "$raid_id" "$raid_stars" "$raid_lunar" ||
        fail "the raider's report $(python3 -c "print(round($(now) - $raid_started))") s after the raid's start was not taken: $(cat "$work/rival.out")"
    ! rival_says kill-test-raider report "$raid_id" "$raid_stars" "$raid_lunar" ||
        fail "the raider's second report was taken too"
}

# After the round killed during the raid, the raider reports it, after the hold is over; the raid is settled once,
# as the raider reported it, and the defender's stored lunar goes down by what was stolen, once.
report_raid() {
    local before after row wait expected
    wait=$(python3 -c "print(max(0, $raid_started + $raid_hold + 5 - $(now)))")
    sleep "$wait"
    before=$(python3 "$rows" "$database" facts)
    with_server report_twice
    after=$(python3 "$rows" "$database" facts)
    row=$(python3 "$rows" "$database" raid "$raid_id")
    [ "$(python3 -c 'import json, sys; r = json.loads(sys.argv[1]); print(r["finalized"], r["star_rating"], r["lunar_stolen"])' "$row")" = "1 $raid_stars $raid_lunar" ] ||
        fail "the raid was not settled as its raider reported it: $row"
    expected=$(python3 -c "print(int($(fact "$before" lunar) - min($raid_lunar, max(0, $(fact "$before" lunar)))))")
    [ "$(fact "$after" lunar)" = "$expected" ] ||
        fail "the raid took the defender's lunar from $(fact "$before" lunar) to $(fact "$after" lunar), not to $expected"
    settled_lunar=$(fact "$after" lunar)
    settled_medals=$(fact "$after" medals)
    raid_to_report=0
    echo "Raid $raid_id reported $(python3 -c "print(round($(now) - $raid_started))") s after its start and settled once: $row; the defender's lunar went from $(fact "$before" lunar) to $settled_lunar."
}

# The start after the settlement shows the defender's lunar and medals as the settlement left them: the game
# neither wrote its own older figures over them nor settled the raid again.
check_raid_settled_once() {
    local first
    [ -n "$settled_lunar" ] || return 0
    first=$(awk '/}$/ { print; exit }' "$journal" | cut -d' ' -f2-)
    [ -n "$first" ] || return 0
    [ "$(fact "$first" lunar) $(fact "$first" medals)" = "$settled_lunar $settled_medals" ] ||
        fail "the game started with lunar $(fact "$first" lunar) and medals $(fact "$first" medals) after the raid left $settled_lunar and $settled_medals"
    settled_lunar=
}

# With two devices, the start shows at least what the other device left stored before this one started, of all that
# only grows: it loaded the server's save, not the older one that this device held when it last played.
check_start_shows_stored() {
    local first held lost
    [ "$two_devices" = 1 ] && [ -n "$stored_at_start" ] || return 0
    first=$(awk '/}$/ { print; exit }' "$journal" | cut -d' ' -f2-)
    [ -n "$first" ] || fail "the start on device ${device^^} noted nothing of its save"
    held=$(python3 -c 'import json, sys; shown = json.loads(sys.argv[1]); print(json.dumps({name: value for name, value in json.loads(sys.argv[2]).items() if name in shown}))' "$first" "$stored_at_start")
    lost=$(python3 "$rows" covers "$first" "$held")
    [ "$lost" = ok ] || fail "the start on device ${device^^} showed less than the server stored: $lost: $held -> $first"
    starts_checked=$((starts_checked + 1))
}

# The next kind of reward at a reward's start, in turn; a raid once the player's level and the time allow.
offer_next_reward() {
    local kind
    reward_kind=
    watched_fact=
    for _ in "${kinds[@]}"; do
        kind=${kinds[$((next_kind % ${#kinds[@]}))]}
        next_kind=$((next_kind + 1))
        case $kind in
            gift) offer_gift; watched_fact=giftStargems; watched_from=$(fact "$1" giftStargems) ;;
            grant) queue_grant; watched_fact=adminStargems; watched_from=$(fact "$1" adminStargems) ;;
            challenge) queue_challenge_reward; watched_fact=challengeTokens; watched_from=$(fact "$1" challengeTokens) ;;
            referred)
                # Once: a player is referred by one code.
                [ "$referred_offered" = 0 ] || continue
                offer_referral_code
                watched_fact=referred
                watched_from=0
                ;;
            referring)
                offer_referring_tier
                watched_fact=referringGifts
                watched_from=$(fact "$1" referringGifts)
                ;;
            tournament)
                queue_tournament_reward
                watched_fact=gemsEarned
                watched_from=$(($(fact "$1" gemsEarned) + tournament_gems - 1))
                ;;
            raid)
                if [ "$(fact "$1" level)" -lt "$raid_level" ] || [ "$raid_to_report" = 1 ]; then continue; fi
                start_raid
                ;;
        esac
        reward_kind=$kind
        return
    done
}

# Raids open at a level that the campaign's battles take the player long to reach, and an egg that no incubator takes
# blocks the way to the map until it is sold, which takes three beasts: the administrator gives experience and a
# beast once the first tutorial is done.
add_xp_action=5
give_pet_action=3
gift_species=21
given_for_battles=0
give_for_battles() {
    [ "$given_for_battles" = 0 ] && [ "$raid_xp" -gt 0 ] && [ "$(fact "$1" tutorialDone)" = 1 ] || return 0
    given_for_battles=1
    [ "$(fact "$1" level)" -ge "$raid_level" ] || queue_admin_action "$add_xp_action" 0 "$raid_xp"
    queue_admin_action "$give_pet_action" "$gift_species" 1
    echo "The player was given $raid_xp experience for raids at level $(fact "$1" level), and a beast."
}

# Whether the save moved on in the round: its facts, and its rows at all.
progress() {
    python3 -c 'import json, sys; f = json.loads(sys.argv[1]); f.pop("rows", None); f.pop("digest", None); f.pop("totalLogins", None); print(sorted(f.items()))' "$1"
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
declare -A killed_after
device=a
stored_at_start=
starts_checked=0
if [ "$two_devices" = 1 ]; then start_server; fi
start_game
for round in $(seq "$rounds"); do
    at_start=$(python3 "$rows" "$database" facts)
    check_start_shows_stored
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
    reward_note=
    if [ -n "$reward_kind" ]; then
        if [ -n "$reward_taken" ]; then
            reward_note=" $reward_kind taken, killed $(python3 -c "print(round($killed_at - $reward_taken, 1))") s after;"
            if [ "$(python3 -c "print($killed_at - $reward_taken <= $lost_seconds)")" = True ]; then
                killed_after[$reward_kind]=$((${killed_after[$reward_kind]:-0} + 1))
            fi
        elif [ "$reward_kind" = raid ]; then
            reward_note=" killed $(python3 -c "print(round($killed_at - $raid_started))") s into raid $raid_id;"
            killed_after[raid]=$((${killed_after[raid]:-0} + 1))
        else
            reward_note=" $reward_kind not taken in the round;"
        fi
    fi
    on_device=
    [ "$two_devices" = 0 ] || on_device=" on device ${device^^}"
    echo "Round $round$on_device: played $(python3 -c "print(round($killed_at - $began, 1))") s; $begun battles begun" \
        "($campaign of the campaign, $raids raids), $results results shown; killed $screen;$reward_note" \
        "held $lost_seconds s before the kill: ${in_memory:-nothing}; stored: $at_end"
    [ "$raid_to_report" = 0 ] || report_raid
    give_for_battles "$at_end"
    reward_kind=
    watched_fact=
    if [ "$reward_every" -gt 0 ] && [ "$round" -lt "$rounds" ] && [ "$(fact "$at_end" tutorialDone)" = 1 ] &&
        [ $(((round + 1) % reward_every)) = 0 ]; then
        offer_next_reward "$at_end"
    fi
    starts=$((starts + 1))
    stored_at_start=$(python3 "$rows" "$database" facts)
    # A start during a raid waits until the raid's hold is over.
    if [ "$reward_kind" = raid ]; then start_game $((raid_hold + 60)); else start_game; fi
done
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
echo "The game was killed $rounds times at random moments of play; it started every time, and nothing older than" \
    "$lost_seconds seconds was lost, neither from the database nor, in $checked rounds, from the save in memory." \
    "What only grows moved on in $moved rounds, and the save's rows changed in" \
    "$changed. Battles began in $fought rounds: $campaign_battles of the campaign and $raid_battles raids;" \
    "$killed_in_battle kills landed in a battle and $killed_at_results at its results."
if [ "$alone" != 1 ]; then
    echo "Waiting at a start: $gifts_offered gifts, $grants_queued grants, $challenges_offered challenge rewards and" \
        "$tournaments_offered tournament rewards, $referred_offered referral code and $referrals_offered referred" \
        "players; kills within $lost_seconds s after one was taken:" \
        "${killed_after[gift]:-0} gifts, ${killed_after[grant]:-0} grants, ${killed_after[challenge]:-0} challenge" \
        "rewards, ${killed_after[referred]:-0} referrals entered, ${killed_after[referring]:-0} referring tiers," \
        "${killed_after[tournament]:-0} tournament rewards ($tournaments_held held by the save); $raids_on_player raids on the player, each killed" \
        "during the raid and reported after ${raid_hold} s. After every kill the save held what the server counted as" \
        "given, once."
fi
if [ "$two_devices" = 1 ]; then
    echo "The rounds took turns on two devices of one account; each of the $starts_checked starts after the first" \
        "showed at least what the server stored of all that only grows."
fi
echo "At the end: $(python3 "$rows" "$database" facts)"
