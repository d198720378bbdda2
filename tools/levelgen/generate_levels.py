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

# Kinds by level: the first levels teach the plain movers; later ones bring swings, pairs
# and the kinds that need two windows to line up.
TIERS = [
    (0, ["Slider", "Gate", "Popper", "Sweeper", "Roller"]),
    (8, ["Slider", "Gate", "Popper", "Sweeper", "Roller", "Pendulum", "Twins"]),
    (20, ["Slider", "Gate", "Sweeper", "Roller", "Pendulum", "Twins", "Windmill", "Chopper"]),
    (32, ["Slider", "Gate", "Sweeper", "Pendulum", "Twins", "Windmill", "Chopper", "Shutter"]),
]
# Kinds that stand beside the road and reach across it.
SIDE_MOUNTED = {"Sweeper": 2.4, "Chopper": 2.4}
RUN_UP = 30.0
RUN_OUT = 18.0


def kinds_for(number):
    return [kinds for first, kinds in TIERS if number >= first][-1]


def road(rng, length):
    anchors = [[0.0, 0.0, 0.0], [0.0, 0.0, 14.0]]
    z, x = 14.0, 0.0
    while z < length:
        z += rng.uniform(18.0, 30.0)
        x = max(-22.0, min(22.0, x + rng.uniform(-9.0, 9.0)))
        anchors.append([round(x, 2), 0.0, round(z, 2)])
    return anchors


def group_count(number):
    return 12 + number // 5


def spacing(number):
    """Road between two groups: it shrinks as the levels go on."""
    return 15.0 - 0.13 * number


def obstacles(rng, number, count):
    kinds = kinds_for(number)
    # The first groups show every kind of the level once, then kinds come at random.
    chosen = [kinds[i] if i < len(kinds) else rng.choice(kinds) for i in range(count)]
    placed = []
    at = RUN_UP
    for i, kind in enumerate(chosen):
        entry = {"prefab": kind, "distance": round(at, 1)}
        if kind in SIDE_MOUNTED:
            entry["offset"] = SIDE_MOUNTED[kind] * rng.choice([-1, 1])
        entry["speed"] = round(0.85 + 0.016 * number + rng.uniform(-0.07, 0.07), 2)
        entry["phase"] = round(rng.random(), 2)
        placed.append(entry)
        gap = spacing(number) * rng.uniform(0.85, 1.15)
        # A wide sweeper needs room to wait on either side of it.
        if kind in SIDE_MOUNTED or (i + 1 < count and chosen[i + 1] in SIDE_MOUNTED):
            gap *= 1.3
        at += gap
    return placed, at - gap


def level(number):
    rng = random.Random(7919 * (number + 1))
    placed, last = obstacles(rng, number, group_count(number))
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
