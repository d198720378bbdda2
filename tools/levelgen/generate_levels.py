#!/usr/bin/env python3
"""Writes assets/levels/Level<N>.json: a deterministic road and obstacle layout per level.

The levels are checked in as data and may be tuned by hand afterwards; run this only to start
a level afresh:  tools/levelgen/generate_levels.py 0 1 2 3 4 40
The road always heads on towards +Z (the level camera keeps its heading) and swings sideways.
"""
import json
import math
import random
import sys
from pathlib import Path

KINDS_BY_TIER = [
    ["Slider", "Gate", "Popper", "Sweeper", "Roller"],
    ["Slider", "Gate", "Popper", "Sweeper", "Roller", "Pendulum", "Twins"],
    ["Slider", "Gate", "Popper", "Sweeper", "Roller", "Pendulum", "Twins", "Windmill"],
]
SIDE_MOUNTED = {"Sweeper": 2.4}


def road(rng, length):
    anchors = [[0.0, 0.0, 0.0], [0.0, 0.0, 14.0]]
    z, x = 14.0, 0.0
    while z < length:
        z += rng.uniform(18.0, 30.0)
        x = max(-22.0, min(22.0, x + rng.uniform(-9.0, 9.0)))
        anchors.append([round(x, 2), 0.0, round(z, 2)])
    return anchors


def obstacles(rng, number, count, length):
    tier = 0 if number < 3 else (1 if number < 20 else 2)
    kinds = KINDS_BY_TIER[tier]
    first, last = 28.0, length - 16.0
    step = (last - first) / max(1, count - 1)
    placed = []
    for i in range(count):
        kind = kinds[i % len(kinds)] if i < len(kinds) else rng.choice(kinds)
        entry = {"prefab": kind, "distance": round(first + i * step, 1)}
        if kind in SIDE_MOUNTED:
            entry["offset"] = SIDE_MOUNTED[kind] * rng.choice([-1, 1])
        entry["speed"] = round(1.0 + min(0.6, number * 0.012) + rng.uniform(-0.1, 0.1), 2)
        entry["phase"] = round(rng.random(), 2)
        placed.append(entry)
    return placed


def level(number):
    rng = random.Random(7919 * (number + 1))
    target = min(400.0, 160.0 + number * 5.5)
    anchors = road(rng, target)
    count = 12 + min(10, number // 4)
    # The sampled road is a little longer than the anchors' straight-line span.
    span = anchors[-1][2]
    return {
        "diamonds": 20 + 5 * (number // 5),
        "road": {"width": 4.0, "thickness": 0.6, "tiling": 0.25, "spacing": 0.4},
        "anchors": anchors,
        "camera": {"offset": [0.0, 7.0, -9.5], "pitch": 30.0, "smoothSpeed": 6.0},
        "obstacles": obstacles(rng, number, count, span),
    }


def dump(data):
    """One line per anchor and per obstacle, so hand edits and diffs stay readable."""
    lines = ["{"]
    for key in ("diamonds", "road", "camera"):
        lines.append(f'  "{key}": {json.dumps(data[key])},')
    lines.append('  "anchors": [')
    lines.append(",\n".join("    " + json.dumps(a) for a in data["anchors"]))
    lines.append("  ],")
    lines.append('  "obstacles": [')
    lines.append(",\n".join("    " + json.dumps(o) for o in data["obstacles"]))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    out = Path(__file__).resolve().parents[2] / "assets" / "levels"
    numbers = [int(a) for a in argv] or list(range(45))
    for n in numbers:
        (out / f"Level{n}.json").write_text(dump(level(n)))
        print(f"wrote Level{n}.json")


if __name__ == "__main__":
    main(sys.argv[1:])
