#!/usr/bin/env python3
"""The player's levels over the first ninety minutes, from two played ledgers and the game's data.

Each ledger is a new player's first ninety minutes as it was played and written down: the minutes at which the
levels came (so the total experience then), and the minutes of the gains that the tuning decides past the tutorial:
the missions' experience and the raids won. The raid's experience is written before the raid factor, that is the
experience of the beaten party's power. Everything else that the player gained (campaign battles, buildings,
training, spending) is what the ledger's totals leave once those gains are taken out, spread evenly between two
level times.

The model takes the thresholds (playerXpThresh), the raid factor (pvpXpBonus) and the missions' experience from the
content, puts the gains back with their values there, and prints the minute of each level. With --seeds N it also
plays each ledger N times with a seeded spread: the player's pace from 10 % slower to 10 % faster and each raid won
lost instead with one chance in five, and prints the median minute and the range.

    tools/first-ninety-minutes.py [--content DIR] [--seeds N]
"""

import argparse
import os
import random
import statistics
import sys

import yaml

# A ledger: level times as (minute, level), the total at a later minute, and the gains the tuning decides.
# The honest ledger of the slower player: missions, buildings, raids and campaign; stargems turned into lunar only.
SLOW = {
    "name": "slower player",
    "levels": [(6, 2), (12, 3), (16, 4), (19, 5), (21, 6), (34, 8), (52, 9), (64, 10)],
    # Levels 7 and 8 came together at minute 34, before it the total stood under level 7's threshold; level 11 came
    # with the first evolution's mission at minute 83 (893 to go after it), and a raid won followed.
    "totals": [(33.9, 1100), (83, 3747), (90, 4010)],
    "missions": [(44, 22), (59, 26), (61, 29), (83.1, 27)],
    # minute, the beaten party's experience (63 and 105 seen with the factor 1.25)
    "raids": [(22, 50.4), (27, 50.4), (49, 50.4), (50, 50.4), (51, 50.4), (71, 50.4), (72, 50.4), (74, 84), (84, 50.4)],
    "until": 90,
}
# The faster player, honest until minute 62 (after it, beasts were levelled with stargems); past that the model goes
# on at the pace of its own gains from level 8 to minute 62 that the tuning does not decide.
FAST = {
    "name": "faster player",
    "levels": [(4, 2), (9, 3), (12, 4), (16, 5), (18, 6), (25, 7), (38, 8), (43, 9), (52, 10)],
    "totals": [(60, 3417)],
    "missions": [(41, 29), (42, 26), (51, 22)],
    "raids": [(21, 50.4), (23, 50.4), (30, 50.4)],
    "until": 60,
    "extend_from": 38,
}


def load(content):
    def read(path):
        with open(os.path.join(content, path), encoding="utf-8") as f:
            return yaml.safe_load(f)

    tuning = {row["name"]: row["valArr"] for row in read("data/tuning/tuning.yaml")["tuning"]}
    c = [int(row[0]) for row in tuning["playerXpThresh"]]
    xp_of_mission = {}
    for path in ("data/missions/missions.yaml", "data/missions/more_missions.yaml"):
        for m in read(path)["skillPoints"]:
            xp_of_mission[m["id"]] = sum(r.get("m_Value", 0) for r in m.get("m_Rewards", []) if r.get("m_GameVar") == "xp")
    return {
        "threshold": lambda level: c[0] + c[1] * level + c[2] * level**2 + c[3] * level**3,
        "raid": float(tuning["pvpXpBonus"][0][0]),
        "mission": xp_of_mission,
    }


# Missions that a level completes: they pay when the level comes, wherever the model puts it.
LEVEL_MISSIONS = {10: 4}
# What the ledgers were played with, to take the tuned gains out of their totals.
PLAYED = {"raid": 1.25, "mission": {22: 250, 26: 100, 29: 100, 4: 250, 27: 200}}


def gains(ledger, raid_factor, mission_xp, until, keep=lambda _: True, level_times=None):
    out = [(t, mission_xp[m]) for t, m in ledger["missions"] if t <= until]
    if level_times is None:
        level_times = {level: t for t, level in ledger["levels"]}
    out += [(level_times[level], mission_xp[m]) for level, m in LEVEL_MISSIONS.items() if level in level_times]
    out += [(t, int(base * raid_factor)) for i, (t, base) in enumerate(ledger["raids"]) if t <= until and keep(i)]
    return sorted(out)


def other_xp(ledger, played_threshold):
    """Anchors (minute, experience not decided by the tuning) from the ledger's totals."""
    totals = [(0.0, 0)] + [(t, played_threshold(level)) for t, level in ledger["levels"]] + ledger["totals"]
    totals.sort()
    played = gains(ledger, PLAYED["raid"], PLAYED["mission"], 1e9)
    anchors = []
    for t, total in totals:
        anchors.append((t, total - sum(x for tt, x in played if tt < t)))
    if "extend_from" in ledger:
        t0 = ledger["extend_from"]
        v0 = interpolate(anchors, t0)
        t1, v1 = anchors[-1]
        rate = (v1 - v0) / (t1 - t0)
        anchors.append((120.0, v1 + rate * (120.0 - t1)))
    return anchors


def interpolate(anchors, t):
    if t <= anchors[0][0]:
        return anchors[0][1]
    for (t0, v0), (t1, v1) in zip(anchors, anchors[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return anchors[-1][1]


def level_minutes(ledger, anchors, data, pace=1.0, keep=lambda _: True, horizon=90.0, top=14):
    result = {}
    step = 0.1
    t = 0.0
    while t <= horizon + 1e-9:
        played_minute = t / pace
        reached = {level: minute / pace for level, minute in result.items()}
        events = gains(ledger, data["raid"], data["mission"], 1e9, keep, reached)
        total = interpolate(anchors, played_minute) + sum(x for tt, x in events if tt <= played_minute)
        for level in range(2, top + 1):
            if level not in result and total >= data["threshold"](level):
                result[level] = round(t, 1)
        t += step
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(here, "..", "content"))
    parser.add_argument("--seeds", type=int, default=0)
    args = parser.parse_args()
    data = load(args.content)
    played_threshold = lambda L: -8 - 4 * L + 10 * L**2 + 2 * L**3  # the thresholds the ledgers were played with
    for ledger in (SLOW, FAST):
        anchors = other_xp(ledger, played_threshold)
        plain = level_minutes(ledger, anchors, data)
        print(ledger["name"] + ":", " ".join(f"L{k}={v:g}" for k, v in sorted(plain.items())))
        if args.seeds:
            rng = random.Random(1)
            runs = []
            for _ in range(args.seeds):
                pace = rng.uniform(0.9, 1.1)
                dropped = {i for i in range(len(ledger["raids"])) if rng.random() < 0.2}
                runs.append(level_minutes(ledger, anchors, data, pace, lambda i: i not in dropped))
            for level in range(2, 15):
                seen = [r[level] for r in runs if level in r]
                if seen:
                    print(f"  L{level}: median {statistics.median(seen):g}, {min(seen):g} to {max(seen):g},"
                          f" reached in {len(seen)} of {len(runs)} within 90 minutes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
