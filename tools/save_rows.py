#!/usr/bin/env python3
"""Reads a player's save rows from the server's database, without changing it: prints facts of the save as JSON, or
checks the database's integrity; or compares facts.

    save_rows.py DATABASE facts       {"totalLogins": 3, "level": 1, ..., "rows": 40, "digest": "..."}
    save_rows.py DATABASE integrity   "ok", or what is wrong
    save_rows.py DATABASE raid ID     the raid of that id as the server keeps it, as JSON
    save_rows.py covers AFTER BEFORE  "ok" when the facts AFTER (JSON) hold all that BEFORE held, or else what went back
    save_rows.py tournament JOURNAL STORED GEMS
                                      how many times the journal's stargems earned rose by exactly GEMS from one line
                                      to the next up to the figure STORED: the tournament rewards of that start that
                                      the stored save holds
    save_rows.py held AFTER JOURNAL KILLED LOST
                                      "ok" when the lunar and medals of AFTER are those of a moment of the journal's (a
                                      line "TIME FACTS" for each) from LOST seconds before the time KILLED onwards, or
                                      else what they were then

The rows hold AMF3; this reads the part of it that the server writes for save records. Every fact but the digest, the
lunar and the medals only grows while a player plays, but for the count of rows, which a deleted record lowers; the
experience toward the next level grows within a level. "challengeTokens" are the save's, which only the rewards of
alliance challenges give; "challengeRewards" and "challengeRewardsOffered" count those rewards that the server has
as claimed by the player, and all that it has offered. "giftStargems" are the stargems that the save counts as
received in gifts of other players, and "giftsReceived" those of the gifts that the server counts as opened;
"giftsWaiting" counts the gifts not yet opened. "adminStargems" are the stargems that the save counts as given by the
administrator, and "adminGrantsWaiting" counts the administrator's grants of stargems that the game has yet to take.
"tournamentRewards" and "tournamentRewardsOffered" count the rewards of ended tournament pools that the server has as
collected by the player, and all the player's places in ended pools. "referringGifts" and "referredGifts" count the
rewards of referral tiers that wait in the save's inbox, for the player who shared a code and for the one who entered
it, and "referred" whether the save counts the player as referred; "referringTiers" counts the tiers of the players
whom the player referred that the server counts as given, "referringTiersDue" those that their levels have reached
and the server has not given yet, "referredOnServer" whether the server counts the player as referred, and
"referredTiersDue" the tiers that the save's level has reached when the save counts the player as referred. The battle log counts the raids that the server has settled
with the player as the attacker, and "unknownRaids" the raids of the save's own log that the server does not know."""

import hashlib
import json
import sqlite3
import struct
import sys

# Fields of the root record and of the statistics record that only grow while a player plays, by the names of the
# facts, with the defaults of the records, which are stored as nothing.
ROOT_FACTS = {"level": ("level", 1), "xp": ("xpTowardNextLevel", 0), "tutorialIndex": ("tutorialIndex", 0),
              "maxPetIndex": ("maxPetIndex", -1), "dailyBonuses": ("totalDailyBonusGiven", 0),
              "lunarTaken": ("totalLunarJacked", 0), "lunar": ("currency", -1), "medals": ("medals", 0),
              "giftStargems": ("maxStargemsFromGiftsPerDay", 0)}
STATS_FACTS = {"totalLogins": ("totalLogins", 0), "fuses": ("totalFuses", 0), "gemsBought": ("totalCurrency2Bought", 0),
               "raidsWon": ("totalPvpBattlesWon", 0), "raidsLost": ("totalPvpBattlesLost", 0),
               "adminStargems": ("totalCurrency2Crm", 0)}
# Facts that go both ways; a kill may only take their last seconds.
BOTH_WAYS = ("lunar", "medals")
# The end of the first tutorial starts the counts of the gems earned and spent again, and marks the root record's
# tutorial as finished: they only grow from then on.
TUTORIAL_FINISHED = -2
STATS_AFTER_TUTORIAL = {"gemsEarned": ("totalCurrency2Earned", 0), "gemsSpent": ("totalCurrency2Spent", 0)}
# Counts kept by kind in the statistics record, summed.
STATS_SUMS = {"hatched": "totalHatchByRarity", "bred": "totalBreedByRarity", "battleRunes": "totalRunesFromBattle"}


class Amf3:
    def __init__(self, data):
        self.data, self.at = data, 0
        self.strings, self.objects, self.traits = [], [], []

    def byte(self):
        self.at += 1
        return self.data[self.at - 1]

    def take(self, count):
        self.at += count
        return self.data[self.at - count:self.at]

    def u29(self):
        value = 0
        for index in range(4):
            b = self.byte()
            if index == 3:
                return value << 8 | b
            value = value << 7 | (b & 0x7F)
            if not b & 0x80:
                return value
        return value

    def string(self):
        header = self.u29()
        if not header & 1:
            return self.strings[header >> 1]
        text = self.take(header >> 1).decode("utf-8")
        if text:
            self.strings.append(text)
        return text

    def value(self):
        marker = self.byte()
        if marker in (0, 1):
            return None
        if marker in (2, 3):
            return marker == 3
        if marker == 4:
            number = self.u29()
            return number - (1 << 29) if number & (1 << 28) else number
        if marker == 5:
            return struct.unpack(">d", self.take(8))[0]
        if marker == 6:
            return self.string()
        header = self.u29()
        if not header & 1:
            return self.objects[header >> 1]
        if marker == 9:
            return self.array(header >> 1)
        if marker == 10:
            return self.object(header)
        if marker == 12:
            self.objects.append(None)
            return self.take(header >> 1).hex()
        if marker in (13, 14, 15, 16):
            return self.vector(marker, header >> 1)
        if marker == 17:
            return self.dictionary(header >> 1)
        raise ValueError(f"AMF3 marker {marker} at byte {self.at - 1}")

    def array(self, count):
        named = {}
        self.objects.append(named)
        while key := self.string():
            named[key] = self.value()
        dense = [self.value() for _ in range(count)]
        return named or dense

    def object(self, header):
        if not header & 2:
            traits = self.traits[header >> 2]
        else:
            self.string()  # the class alias
            traits = ([self.string() for _ in range(header >> 4)], bool(header & 8))
            self.traits.append(traits)
        names, dynamic = traits
        fields = {}
        self.objects.append(fields)
        for name in names:
            fields[name] = self.value()
        while dynamic and (key := self.string()):
            fields[key] = self.value()
        return fields

    def vector(self, marker, count):
        self.byte()  # fixed length or not
        items = []
        self.objects.append(items)
        if marker == 16:
            self.string()
            return [self.value() for _ in range(count)]
        form = {13: ">i", 14: ">I", 15: ">d"}[marker]
        size = struct.calcsize(form)
        return [struct.unpack(form, self.take(size))[0] for _ in range(count)]

    def dictionary(self, count):
        self.byte()  # weak keys or not
        entries = {}
        self.objects.append(entries)
        for _ in range(count):
            key = self.value()
            entries[str(key)] = self.value()
        return entries


def connect(database):
    return sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=5)


def stored(record, field, default):
    value = record.get(field)
    return default if value is None else value


# The player's rows: those of the first player who is not one that the server keeps itself. Players who come later
# (the kill test's second player) are not the player.
THE_PLAYER = "(select min(player_id) from save_rows where player_id not in (select player_id from residents))"
PLAYERS_ROWS = f"from save_rows where player_id = {THE_PLAYER}"


def facts(database):
    db = connect(database)
    found = {}
    digest = hashlib.sha256()
    stats = None
    finished = False
    raids = []
    found.update(stars=0, campaignWins=0)
    player = None
    for player_id, path, data in db.execute(f"select player_id, path, data {PLAYERS_ROWS} order by path"):
        digest.update(path.encode() + b"\0" + bytes(data) + b"\0")
        player = player_id
        if "/" not in path:
            record = Amf3(data).value()
            found.update({fact: stored(record, *field) for fact, field in ROOT_FACTS.items()})
            finished = stored(record, "tutorialId", -1) == TUTORIAL_FINISHED
            raids = [id for id in record.get("offensiveBattles") or [] if id]
            found["referred"] = int(stored(record, "referringPlayerId", -1) > 0)
        elif path.count("/") == 2 and path.split("/")[1] == "rewardGifts":
            source = stored(Amf3(data).value(), "giftSource", 0)
            if source == GIFT_SOURCE_REFERRED:
                found["referredGifts"] = found.get("referredGifts", 0) + 1
            elif source == GIFT_SOURCE_REFERRING:
                found["referringGifts"] = found.get("referringGifts", 0) + 1
        elif "planetProgress" in path:
            # One bit for each star of a battle; a battle with any is won.
            masks = [mask for mask in Amf3(data).value().get("battleStarRankings") or [] if mask and mask > 0]
            found["stars"] += sum(bin(mask).count("1") for mask in masks)
            found["campaignWins"] += len(masks)
        elif path.endswith("/challengeSaveData"):
            found["challengeTokens"] = stored(Amf3(data).value(), "challengeTokens", 0)
        elif path.endswith("/playerStatsSaveData"):
            stats = Amf3(data).value()
            found.update({fact: stored(stats, *field) for fact, field in STATS_FACTS.items()})
            found.update({fact: sum(n for n in stats.get(field) or [] if n) for fact, field in STATS_SUMS.items()})
    found["tutorialDone"] = int(finished)
    if stats is not None and finished:
        found.update({fact: stored(stats, *field) for fact, field in STATS_AFTER_TUTORIAL.items()})
    found.setdefault("challengeTokens", 0)
    for fact in ("referred", "referredGifts", "referringGifts"):
        found.setdefault(fact, 0)
    found.update(referrals(db, player, found.get("level", 1), found["referred"]))
    found["challengeRewards"], found["challengeRewardsOffered"] = challenge_rewards(db, player)
    found.update(held_rewards(db, player))
    found["tournamentRewards"], found["tournamentRewardsOffered"] = tournament_rewards(db, player)
    found["lastRaid"] = max(raids, default=0)
    found["battleLog"], found["unknownRaids"] = raid_log(db, player, raids)
    found["rows"] = db.execute(f"select count(*) {PLAYERS_ROWS}").fetchone()[0]
    found["digest"] = digest.hexdigest()
    return found


def challenge_rewards(db, player):
    """The rewards of ended alliance challenges that the server counts as claimed by the player, and all that it has
    offered the player."""
    if player is None:
        return 0, 0
    try:
        return db.execute("select coalesce(sum(reward_claimed), 0), count(*) from alliance_challenge_players p "
                          "join alliance_challenges c on c.id = p.challenge_id where c.ended = 1 and p.player_id = ?",
                          (player,)).fetchone()
    except sqlite3.OperationalError:
        return 0, 0


def tournament_rewards(db, player):
    """The rewards of ended tournament pools that the server counts as collected by the player, and all the player's
    places in ended pools."""
    if player is None:
        return 0, 0
    try:
        return db.execute("select coalesce(sum(m.collected), 0), count(*) from tournament_members m "
                          "join tournament_pools p on p.id = m.pool_id join tournament_events e on e.id = p.event_id "
                          "where m.player_id = ? and e.finished_at <= strftime('%s', 'now')", (player,)).fetchone()
    except sqlite3.OperationalError:
        return 0, 0


def tournament_rewards_held(journal, stored, gems):
    """How many rises of exactly `gems` stargems earned, from one whole line of the journal to the next, end at or
    below the stored figure: those rewards taken in this start that the stored save holds."""
    earned = []
    try:
        with open(journal) as text:
            for line in text:
                _, _, facts = line.strip().partition(" ")
                if facts.endswith("}") and "gemsEarned" in (fact := json.loads(facts)):
                    earned.append(fact["gemsEarned"])
    except FileNotFoundError:
        return 0
    return sum(1 for was, now in zip(earned, earned[1:]) if now - was == gems and now <= stored)


# The levels of the referral tiers (content/data/social/referrals.yaml), the same for both sides, and the sources of
# the rewards that they leave in the inbox.
REFERRAL_TIER_LEVELS = (5, 10, 15)
GIFT_SOURCE_REFERRED = 4
GIFT_SOURCE_REFERRING = 5


def tiers_up_to(level):
    return sum(1 for tier in REFERRAL_TIER_LEVELS if tier <= level)


def referrals(db, player, save_level, save_referred):
    """What the server holds of the player's referrals, on both sides."""
    if player is None:
        return {"referringTiers": 0, "referringTiersDue": 0, "referredOnServer": 0, "referredTiersDue": 0}
    try:
        rows = db.execute("select referred_player_id, last_reward_level from referrals where referring_player_id = ?",
                          (player,)).fetchall()
        referred = db.execute("select count(*) from referrals where referred_player_id = ?", (player,)).fetchone()[0]
    except sqlite3.OperationalError:
        rows, referred = [], 0
    given = due = 0
    for referred_id, last in rows:
        root = db.execute("select data from save_rows where player_id = ? and path = ?",
                          (referred_id, str(referred_id))).fetchone()
        level = stored(Amf3(root[0]).value(), "level", 1) if root else 1
        given += tiers_up_to(last)
        due += tiers_up_to(level) - tiers_up_to(last)
    return {"referringTiers": given, "referringTiersDue": due, "referredOnServer": referred,
            "referredTiersDue": tiers_up_to(save_level) if save_referred else 0}


# The kinds of gift and of administrator's action that the kill test gives: stargems, both.
GIFT_STARGEMS = 2
ADD_STARGEMS = 7


def held_rewards(db, player):
    """What the server holds for the player of other players' gifts and of the administrator's grants."""
    if player is None:
        return {"giftsReceived": 0, "giftsWaiting": 0, "adminGrantsWaiting": 0}
    received, waiting = db.execute(
        "select coalesce(sum(case when status = 2 then value end), 0), count(case when status in (1, 4) then 1 end) "
        "from gifts where receiver_id = ? and type = ?", (player, GIFT_STARGEMS)).fetchone()
    grants = db.execute("select count(*) from admin_actions where player_id = ? and function = ?",
                        (player, ADD_STARGEMS)).fetchone()[0]
    return {"giftsReceived": received, "giftsWaiting": waiting, "adminGrantsWaiting": grants}


def raid(database, raid_id):
    db = connect(database)
    db.row_factory = sqlite3.Row
    row = db.execute("select id, attacker_id, defender_id, battle_time, star_rating, lunar_stolen, finalized "
                     "from raid_battles where id = ?", (raid_id,)).fetchone()
    return dict(row) if row else {}


def raid_log(db, player, raids):
    """The raids that the server has settled with the player as the attacker, and how many of the save's own raids it
    does not know."""
    if player is None:
        return 0, 0
    settled = db.execute("select count(*) from raid_battles where attacker_id = ? and finalized = 1",
                         (player,)).fetchone()[0]
    known = {id for (id,) in db.execute("select id from raid_battles where attacker_id = ?", (player,))}
    return settled, len([id for id in raids if id not in known])


def went_back(after, before):
    """What AFTER holds less of than BEFORE, as text; empty when nothing."""
    lost = []
    for name, was in before.items():
        if name in ("digest", "rows", "unknownRaids", "challengeRewardsOffered", "giftsWaiting", "giftStargems",
                    "adminGrantsWaiting", "referringTiersDue", "referredTiersDue") or name in BOTH_WAYS:
            continue
        now = after.get(name, 0)
        # Experience starts again at each level.
        if name == "xp" and after.get("level", 0) > before.get("level", 0):
            continue
        if now < was:
            lost.append(f"{name} went back from {was} to {now}")
    return "; ".join(lost)


def journal_since(journal, limit):
    """The facts of the journal's whole lines from the one that held at the time `limit` onwards; none when no line is
    that old."""
    lines = []
    with open(journal) as text:
        for line in text:
            when, _, facts = line.strip().partition(" ")
            if not facts.endswith("}"):
                continue
            lines.append((float(when), json.loads(facts)))
    older = [index for index, (when, _) in enumerate(lines) if when <= limit]
    return [facts for _, facts in lines[older[-1]:]] if older else []


def not_held(after, journal, killed, lost):
    """Empty when the both-ways facts of AFTER are all those of one moment from `lost` seconds before the kill on,
    or else what they were then, as text."""
    moments = journal_since(journal, killed - lost)
    both = lambda facts: tuple(facts.get(name) for name in BOTH_WAYS)
    if not moments or any(both(facts) == both(after) for facts in moments):
        return ""
    shown = lambda values: ", ".join(f"{name} {value}" for name, value in zip(BOTH_WAYS, values))
    return f"{shown(both(after))} stored, while the game held {shown(both(moments[0]))} then and after it " + \
        "; ".join(sorted({shown(both(facts)) for facts in moments[1:]}))


def main():
    if sys.argv[1] == "covers":
        print(went_back(json.loads(sys.argv[2]), json.loads(sys.argv[3])) or "ok")
        return
    if sys.argv[1] == "tournament":
        print(tournament_rewards_held(sys.argv[2], float(sys.argv[3]), float(sys.argv[4])))
        return
    if sys.argv[1] == "held":
        after, journal, killed, lost = sys.argv[2:6]
        print(not_held(json.loads(after), journal, float(killed), float(lost)) or "ok")
        return
    database, what = sys.argv[1], sys.argv[2]
    try:
        if what == "facts":
            print(json.dumps(facts(database)))
        elif what == "raid":
            print(json.dumps(raid(database, int(sys.argv[3]))))
        else:
            print(connect(database).execute("pragma integrity_check").fetchone()[0])
    except sqlite3.Error as error:
        print(json.dumps({"error": str(error)}))


if __name__ == "__main__":
    main()
