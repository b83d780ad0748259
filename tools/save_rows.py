#!/usr/bin/env python3
"""Reads a player's save rows from the server's database, without changing it: prints facts of the save as JSON, or
checks the database's integrity; or compares two sets of facts.

    save_rows.py DATABASE facts       {"totalLogins": 3, "level": 1, ..., "rows": 40, "digest": "..."}
    save_rows.py DATABASE integrity   "ok", or what is wrong
    save_rows.py covers AFTER BEFORE  "ok" when the facts AFTER (JSON) hold all that BEFORE held, or else what went back

The rows hold AMF3; this reads the part of it that the server writes for save records. Every fact but the digest only
grows while a player plays, but for the count of rows, which a deleted record lowers; the experience toward the next
level grows within a level."""

import hashlib
import json
import sqlite3
import struct
import sys

# Fields of the root record and of the statistics record that only grow while a player plays, by the names of the
# facts, with the defaults of the records, which are stored as nothing.
ROOT_FACTS = {"level": ("level", 1), "xp": ("xpTowardNextLevel", 0), "tutorialIndex": ("tutorialIndex", 0),
              "maxPetIndex": ("maxPetIndex", -1), "dailyBonuses": ("totalDailyBonusGiven", 0)}
STATS_FACTS = {"totalLogins": ("totalLogins", 0), "fuses": ("totalFuses", 0), "gemsBought": ("totalCurrency2Bought", 0)}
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


# The rows of the players whom the server keeps itself are not the player's.
PLAYERS_ROWS = "from save_rows where player_id not in (select player_id from residents)"


def facts(database):
    db = connect(database)
    found = {}
    digest = hashlib.sha256()
    stats = None
    finished = False
    for path, data in db.execute(f"select path, data {PLAYERS_ROWS} order by path"):
        digest.update(path.encode() + b"\0" + bytes(data) + b"\0")
        if "/" not in path:
            record = Amf3(data).value()
            found.update({fact: stored(record, *field) for fact, field in ROOT_FACTS.items()})
            finished = stored(record, "tutorialId", -1) == TUTORIAL_FINISHED
        elif path.endswith("/playerStatsSaveData"):
            stats = Amf3(data).value()
            found.update({fact: stored(stats, *field) for fact, field in STATS_FACTS.items()})
            found.update({fact: sum(n for n in stats.get(field) or [] if n) for fact, field in STATS_SUMS.items()})
    if stats is not None and finished:
        found.update({fact: stored(stats, *field) for fact, field in STATS_AFTER_TUTORIAL.items()})
    found["rows"] = db.execute(f"select count(*) {PLAYERS_ROWS}").fetchone()[0]
    found["digest"] = digest.hexdigest()
    return found


def went_back(after, before):
    """What AFTER holds less of than BEFORE, as text; empty when nothing."""
    lost = []
    for name, was in before.items():
        if name in ("digest", "rows"):
            continue
        now = after.get(name, 0)
        # Experience starts again at each level.
        if name == "xp" and after.get("level", 0) > before.get("level", 0):
            continue
        if now < was:
            lost.append(f"{name} went back from {was} to {now}")
    return "; ".join(lost)


def main():
    if sys.argv[1] == "covers":
        print(went_back(json.loads(sys.argv[2]), json.loads(sys.argv[3])) or "ok")
        return
    database, what = sys.argv[1], sys.argv[2]
    try:
        if what == "facts":
            print(json.dumps(facts(database)))
        else:
            print(connect(database).execute("pragma integrity_check").fetchone()[0])
    except sqlite3.Error as error:
        print(json.dumps({"error": str(error)}))


if __name__ == "__main__":
    main()
