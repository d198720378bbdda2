#!/usr/bin/env python3
"""Writes assets/levels/Level<N>.json: a deterministic road and obstacle layout per level.

The levels are checked in as data and may be tuned by hand afterwards; run this only to start
a level afresh:  tools/levelgen/generate_levels.py 0 1 2 3 4 40   (no numbers: every level shipped)
The road always heads on towards +Z (the level camera keeps its heading) and swings sideways.
Difficulty rises with the number: more groups, closer together, moving faster, of more
demanding kinds. `levelcheck` proves each level beatable; a level it fails is tuned here or
by hand until it passes.
"""
import json
import math
import random
import sys
from pathlib import Path

# How the levels climb (checked by `levelcheck --difficulty`, whose table is docs/difficulty.md):
#  - Holding all the way must not win from the third level on. A held run is the same in every
#    level: it tops 17 a second, flashes at about 32 road units for about 50 units, is open to
#    hits again from about 81 to 115, and so on. So four doors stand in those open stretches,
#    each timed to be shut when a held run gets there and to lift a moment later: a short dip
#    gets under it, a held finger does not. A level shows nine of its twelve groups, so one of
#    the four doors is always shown; once a dip has put the runner a little behind a held run,
#    the later doors are already up. The slower a door lifts, the more a press may be off and
#    still get under it, so the first doors lift slowly and later ones faster.
#  - The other eight groups come in three sorts, by how much room they leave for a late or
#    early press (measured with `levelcheck --difficulty` on levels of one kind each): doors,
#    paddles and lone arms forgive the most; blocks and pendulums less; spikes, pairs, double
#    arms and double doors least. The first levels have the forgiving sort; the others take a
#    growing share, and the groups come faster and closer, up to level 40. Each sort gains its
#    kinds one at a time, so that every few levels show something new.
#  - The last five scenes play again and again with one more group shown and a faster clock
#    each time round; theirs are the forgiving sort and plain doors, so that the faster clock
#    stays fair.
FORGIVING = [(0, "Windmill"), (0, "Sweeper")]
# The repeated scenes add plain doors to those.
REPEATED = ["Gate", "Windmill", "Sweeper"]
FAIR = [(4, "Slider"), (8, "Roller"), (12, "Pendulum")]
STRICT = [(10, "Popper"), (20, "Twins"), (26, "Chopper"), (32, "Shutter")]
# Kinds that stand beside the road and reach across it.
SIDE_MOUNTED = {"Sweeper": 2.4, "Chopper": 2.4}
# The door's cycle at speed 1, where in it (as a share) it has just lifted clear of the body, and
# how long the body takes to pass under it at top speed, past its centre.
DOOR_PERIOD = 2.8
DOOR_CLEAR = 0.9515
DOOR_PASS = 0.045
RUN_OUT = 18.0
LAST_CLIMB = 39
GROUPS = 12
FIRST_DOORS_END = 10
WRAP_FIRST = 40
# Where the doors against holding stand, and how long after a held run each has lifted clear.
DOORS = [(12.0, 0.03), (24.0, 0.02), (90.0, 0.02), (104.0, 0.01)]
# Variant of each level's draw that the measured curve settled on (absent: 0).
VARIANTS = {2: 2, 4: 2, 6: 4, 7: 14, 8: 6, 10: 3, 11: 14, 12: 3, 13: 18, 14: 8, 15: 2, 16: 4, 17: 42, 19: 1, 20: 13, 21: 21, 22: 5, 23: 7, 24: 2, 25: 14, 26: 2, 27: 1, 28: 3, 29: 2, 30: 5, 31: 9, 32: 3, 33: 4, 34: 11, 35: 1, 36: 7, 37: 4, 38: 1, 39: 2, 40: 1, 41: 1, 42: 6, 43: 3}


def held_arrival(distance):
    """Seconds a run held from the first frame takes to reach `distance` (clock 1), in its
    first or second stretch open to hits."""
    if distance < 32.0:
        return distance / 17.0 + 0.142
    return 3.68 + (distance - 81.2) / 17.0


def road(rng, length):
    anchors = [[0.0, 0.0, 0.0], [0.0, 0.0, 14.0]]
    z, x = 14.0, 0.0
    while z < length:
        z += rng.uniform(18.0, 30.0)
        x = max(-22.0, min(22.0, x + rng.uniform(-9.0, 9.0)))
        anchors.append([round(x, 2), 0.0, round(z, 2)])
    return anchors


def kinds_of(sort, number):
    return [kind for first, kind in sort if number >= first]


def pick_kind(rng, number, climb):
    fair, strict = kinds_of(FAIR, number), kinds_of(STRICT, number)
    roll = rng.random()
    if strict and roll < 0.3 * climb:
        return rng.choice(strict)
    if fair and roll < 0.15 + 0.45 * climb:
        return rng.choice(fair)
    return rng.choice([kind for _, kind in FORGIVING])


def door_against_holding(distance, speed, lead):
    """A door at `distance` that is shut when a held run arrives and clear `lead` seconds later."""
    cleared = held_arrival(distance) + DOOR_PASS + lead
    phase = (DOOR_CLEAR - cleared * speed / DOOR_PERIOD) % 1.0
    return {"prefab": "Gate", "distance": round(distance, 1), "speed": round(speed, 2), "phase": round(phase, 3)}


def mover(rng, kind, distance, speed):
    entry = {"prefab": kind, "distance": round(distance, 1)}
    if kind in SIDE_MOUNTED:
        entry["offset"] = SIDE_MOUNTED[kind] * rng.choice([-1, 1])
    entry["speed"] = round(speed * rng.uniform(0.94, 1.06), 2)
    entry["phase"] = round(rng.random(), 2)
    return entry


def obstacles(rng, number):
    """The groups of level scene `number` and the distance of the last one."""
    climb = min(number, LAST_CLIMB) / LAST_CLIMB
    wrap = number >= WRAP_FIRST
    speed = 0.85 if wrap else 0.8 + 0.35 * climb
    gap = 15.0 if wrap else 19.0 - 6.0 * climb
    door_speed = 0.35 if wrap else 0.4 + 0.5 * climb
    if number < FIRST_DOORS_END:
        # The first levels with doors lift them slower still, to teach the dip.
        start = 0.25
        door_speed = start + (door_speed - start) * (number - 2) / (FIRST_DOORS_END - 2)
    placed = []
    if number >= 2:
        placed += [door_against_holding(d, door_speed, lead + 0.03 * climb) for d, lead in DOORS]
    at = 36.0 if wrap else 30.0
    while len(placed) < GROUPS:
        if all(abs(at - o["distance"]) > 9.0 for o in placed):
            kind = rng.choice(REPEATED) if wrap else pick_kind(rng, number, climb)
            placed.append(mover(rng, kind, at, speed))
            at += gap * rng.uniform(0.85, 1.15)
        else:
            at += 3.0
    placed.sort(key=lambda o: o["distance"])
    return placed, placed[-1]["distance"]


def level(number, variant=None):
    if variant is None:
        variant = VARIANTS.get(number, 0)
    rng = random.Random(7919 * (number + 1) + 104729 * variant)
    placed, last = obstacles(rng, number)
    # The road runs on past the last group; the anchors' straight span is a little shorter
    # than the sampled road, which only lengthens the run-out.
    anchors = road(rng, last + RUN_OUT)
    data = {
        "diamonds": 20 + 5 * (number // 5),
        "road": {"width": 4.0, "thickness": 0.6, "tiling": 0.25, "spacing": 0.4},
        "anchors": anchors,
        "camera": {"offset": [0.0, 7.0, -9.5], "pitch": 30.0, "smoothSpeed": 6.0},
        "obstacles": placed,
    }
    if number % 5 == 3:
        data["startGate"] = True
    return data


def dump(data):
    """One line per anchor and per obstacle, so hand edits and diffs stay readable."""
    lines = ["{"]
    for key in ("diamonds", "road", "camera", "startGate"):
        if key in data:
            lines.append(f'  "{key}": {json.dumps(data[key])},')
    lines.append('  "anchors": [')
    lines.append(",\n".join("    " + json.dumps(a) for a in data["anchors"]))
    lines.append("  ],")
    lines.append('  "obstacles": [')
    lines.append(",\n".join("    " + json.dumps(o) for o in data["obstacles"]))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def shipped_count(folder):
    """The levels the game plays: Level0.json, Level1.json, ... up to the first missing number
    (the rule of GameScenes::shippedLevelCount). A new level is written by giving its number."""
    count = 0
    while (folder / f"Level{count}.json").is_file():
        count += 1
    return count


def main(argv):
    out = Path(__file__).resolve().parents[2] / "assets" / "levels"
    numbers = [int(a) for a in argv] or list(range(shipped_count(out)))
    for n in numbers:
        (out / f"Level{n}.json").write_text(dump(level(n)))
        print(f"wrote Level{n}.json")


if __name__ == "__main__":
    main(sys.argv[1:])
