#!/usr/bin/env python3
"""When a new player can buy and repair the arena, from two played lunar ledgers and the game's data.

Each ledger is a new player's first ninety minutes as it was played and written down: the lunar that came in (battles,
raids, missions, level-ups, gifts, the habitats' collections) and the lunar that went out (buildings, eggs, training),
each at its minute, and the lunar that the HUD showed at some minutes. The model first plays the ledger as it was and
checks that it gives back those figures (so that the ledger is written down right). Then it plays it again with the
arena added at the prices of the content: the player wants the arena from the minute of a level (9 by default), buys
it as soon as the lunar covers its price, pays its repair as soon as the lunar covers that, and has it open once the
repair's time has passed. The player's own purchases keep their order; one that the lunar no longer covers at its
minute waits until it does, and the model prints how long each waited. It also prints when a player who lets none
of its purchases wait could pay for the arena and its repair. What comes in is taken as played: a habitat
bought later would fill later, and a raid on the player takes a share of the lunar held, neither of which the model
follows.

    tools/first-ninety-minutes-lunar.py [--content DIR] [--from-level N] [--arena PRICE REPAIR MINUTES]
"""

import argparse
import os
import re
import sys

import yaml

# A ledger: the lunar at the start; what came in and what went out, as (minute, amount, what), a purchase with a
# negative amount; the figures that the HUD showed, as (minute, lunar) after everything of that minute; the minutes of
# the levels that the arena's wish can wait for.
ENGLISH = {
    "name": "English player",
    "start": 1500,
    "moves": [
        (2, -80, "two trainings"),
        (3, 40, "first battle"),
        (5, -1000, "breeding den"),
        (5, 123, "level 2, a collection"),
        (9, 362, "battles, collections"),
        (11, 520, "battles, level 3"),
        (14, 600, "the tutorial's mission"),
        (16, -1200, "habitat"),
        (16, 610, "its mission, a collection"),
        (16, -300, "egg"),
        (18, 1632, "level 4, hatching mission, a collection"),
        (18, -2500, "laboratory"),
        (20, 3070, "battles, missions, levels 5 and 6"),
        (21, -270, "raided"),
        (22, 133, "a collection"),
        (22, -500, "habitat upgrade"),
        (25, 1656, "two raids, a mission, a collection"),
        (28, 88, "a collection"),
        (28, -3000, "crystallizer"),
        (28, 100, "level 7"),
        (35, 1050, "a raid, collections"),
        (36, 428, "a raid, level 8"),
        (40, 241, "collections"),
        (40, -1700, "training"),
        (41, 291, "battle"),
        (43, 1004, "two raids, level 9"),
        (45, 300, "a collection"),
        (45, -2000, "dust collector"),
        (51, 1460, "three raids"),
        (52, 100, "a gift"),
        (56, -2000, "comm tower"),
        (61, 693, "a raid, level 10"),
        (64, 613, "collections"),
        (64, -380, "training and evolving"),
        (64, 100, "level 11"),
        (68, -142, "raided"),
        (79, 997, "three raids"),
        (79, -1000, "space ship"),
        (79, 1000, "its mission"),
        (86, 894, "four raids, level 12"),
    ],
    "seen": [(14, 2065), (18, 307), (20, 3377), (25, 4396), (28, 1584), (35, 2634), (36, 3062), (41, 1894), (45, 1198),
             (51, 2658), (56, 758), (61, 1451), (64, 1784), (68, 1642), (79, 2639), (86, 3533)],
    "levels": {6: 20, 7: 28, 8: 36, 9: 43, 10: 61, 11: 64, 12: 86},
}
FRENCH = {
    "name": "French player",
    "start": 1500,
    "moves": [
        (2, -80, "two trainings"),
        (4, -1000, "breeding den"),
        (10, 1628, "the tutorial's battles and mission"),
        (12, -1200, "habitat"),
        (13, -300, "egg"),
        (22, 5400, "battles, missions, levels 4 to 7"),
        (23, -5000, "cosmic forge"),
        (26, 349, "collections"),
        (28, 494, "two raids"),
        (31, 100, "a collection"),
        (39, 633, "two raids"),
        (39, -1177, "training"),
        (41, 891, "collections"),
        (41, -2000, "comm tower"),
        (43, 100, "a gift"),
        (51, 1419, "three raids, level 9"),
        (53, -440, "training"),
        (56, 323, "collections"),
        (61, 888, "four raids"),
        (64, 357, "a raid, level 10"),
        (66, 464, "collections"),
        (66, -3000, "crystallizer"),
        (70, 509, "raids"),
        (71, -68, "raided"),
        (90, 2343, "raids, a revenge, level 12"),
    ],
    "seen": [(10, 2048), (22, 5948), (26, 1297), (28, 1791), (31, 1891), (39, 1347), (41, 238), (43, 338), (51, 1757),
             (61, 2528), (64, 2885), (66, 349), (70, 858), (90, 3133)],
    "levels": {6: 21, 7: 22, 8: 31, 9: 51, 10: 64, 11: 68, 12: 90},
}


REPAIR = "arena's repair"


def duration_minutes(text):
    units = {"s": 1 / 60, "m": 1, "h": 60, "d": 1440}
    return sum(float(n) * units[u] for n, u in re.findall(r"(\d+(?:\.\d+)?)([smhd])", str(text)))


def lunar_of(costs):
    return sum(int(str(c).split()[0]) for c in costs or [] if str(c).endswith("lunar"))


def arena_of(content):
    def read(path):
        with open(os.path.join(content, path), encoding="utf-8") as f:
            return yaml.safe_load(f)

    item = next(i for i in read("data/store/store.yaml")["storeItems"] if i.get("key") == "store_arena")
    level = next((c["m_Count"] for c in item.get("m_Conditions", []) if c.get("m_Type") == "player level"), 1)
    building = next(b for b in read("data/buildings/buildings.yaml")["buildings"] if b.get("key") == "arena")
    repair = building["upgrades"][0]
    return {"price": lunar_of(item["m_Costs"]), "level": level, "repair": lunar_of(repair.get("costs")),
            "repair_minutes": duration_minutes(repair.get("m_UpgradeTime", "0s"))}


def play(ledger, arena=None, want=None, until=90):
    """Plays the ledger minute by minute; returns the lunar at the seen minutes, the arena's minutes and the waits."""
    lunar = ledger["start"]
    # A raid on the player takes its lunar at its minute; the player's purchases can wait.
    queue = [m for m in ledger["moves"] if m[1] < 0 and m[2] != "raided"]
    income = [m for m in ledger["moves"] if m[1] >= 0 or m[2] == "raided"]
    if arena is not None:
        # The arena and its repair wait in the queue from the wished minute, before the purchases still to come.
        queue.append((want, -arena["price"], "arena"))
        queue.append((want, -arena["repair"], "arena's repair"))
        queue.sort(key=lambda m: (m[0], m[2] != "arena" and m[2] != "arena's repair"))
    seen, waits, done = {}, [], {}
    minute = 0
    while minute <= until:
        lunar += sum(a for t, a, _ in income if t == minute)
        while queue and queue[0][0] <= minute and lunar >= -queue[0][1]:
            t, amount, what = queue.pop(0)
            lunar += amount
            done[what] = minute
            if minute > t:
                waits.append((what, t, minute))
        seen[minute] = lunar
        minute += 1
    opened = done["arena's repair"] + arena["repair_minutes"] if arena and "arena's repair" in done else None
    return seen, done, waits, opened, queue


def from_surplus(seen, want, arena, until=90):
    """The minutes at which a player who delays none of its own purchases pays the arena and its repair: the first at
    which the lunar held from then to the end, less the arena, never falls below zero."""
    def first(amount):
        return next((t for t in range(want, until + 1) if min(seen[u] for u in range(t, until + 1)) >= amount), None)

    bought = first(arena["price"])
    repaired = first(arena["price"] + arena["repair"]) if bought is not None else None
    return bought, repaired


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(here, "..", "content"))
    parser.add_argument("--from-level", type=int, default=9, help="the level from which the player wants the arena")
    parser.add_argument("--arena", nargs=3, type=float, metavar=("PRICE", "REPAIR", "MINUTES"),
                        help="try these prices instead of the content's")
    args = parser.parse_args()
    arena = arena_of(args.content)
    if args.arena:
        arena.update(price=int(args.arena[0]), repair=int(args.arena[1]), repair_minutes=args.arena[2])
    print(f"arena: {arena['price']} lunar from level {arena['level']}, repair {arena['repair']} lunar and"
          f" {arena['repair_minutes']:g} minutes")
    wrong = 0
    for ledger in (ENGLISH, FRENCH):
        seen, *_ = play(ledger)
        for minute, lunar in ledger["seen"]:
            if seen[minute] != lunar:
                wrong += 1
                print(f"  {ledger['name']}: minute {minute} gives {seen[minute]}, the HUD showed {lunar}")
        want = ledger["levels"][max(args.from_level, arena["level"])]
        _, done, waits, opened, left = play(ledger, arena, want)
        bought = done.get("arena")
        line = f"{ledger['name']}: wants it at minute {want}, "
        line += f"buys it at {bought}" if bought is not None else "cannot buy it by minute 90"
        if REPAIR in done:
            line += f", repairs it at {done[REPAIR]}, open at {opened:g}"
        elif bought is not None:
            line += ", cannot pay the repair by minute 90"
        print(line)
        bought, repaired = from_surplus(seen, want, arena)
        line = "  delaying none of its own purchases: "
        line += f"buys it at {bought}" if bought is not None else "cannot buy it by minute 90"
        if repaired is not None:
            line += f", repairs it at {repaired}, open at {repaired + arena['repair_minutes']:g}"
        elif bought is not None:
            line += ", cannot pay the repair by minute 90"
        print(line)
        print("  buying it first:")
        for what, t, minute in waits:
            if not what.startswith("arena"):
                print(f"    {what} waited from minute {t} to {minute}")
        for t, _, what in left:
            if not what.startswith("arena"):
                print(f"    {what} (minute {t}) not bought by minute 90")
    if wrong:
        print(f"{wrong} figures of the ledgers do not add up")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
