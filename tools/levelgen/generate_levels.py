#!/usr/bin/env python3
"""Writes assets/levels/Level<N>.json: a deterministic road and obstacle layout per level.

The levels are checked in as data; run this to write them afresh:
    tools/levelgen/generate_levels.py            (every level, LEVELS of them)
    tools/levelgen/generate_levels.py 0 1 2 40   (just those)
The game plays as many levels as there are files (Level0.json up to the first gap), so a
longer or shorter run of levels is only a matter of LEVELS here. `levelcheck` proves each
level beatable and not beaten by holding; `levelcheck --difficulty` measures the curve
(docs/difficulty.md).
"""
import json
import math
import random
import re
import sys
from pathlib import Path

# How the levels climb:
#  - Holding all the way must not win from the third level on. Obstacles wait for the first
#    press, so a held run is the same whenever the player first touches, and the same in every
#    level: it tops 17 a second, flashes at about 32 road units for about 50 units, is open to
#    hits again from about 81 to 115, and so on. So four doors stand in those open stretches,
#    each timed to be shut when a held run gets there and to lift a moment later: a short dip
#    gets under it, a held finger does not. A level shows nine of its twelve groups, so one of
#    the four doors is always shown. The slower a door lifts, the more a press may be off and
#    still get under it, so the first doors lift slowly and later ones faster. A faster game
#    clock (later levels) makes a held run a little later, so each door is timed for the
#    fastest clock its scene is played at, and is still shut for a slower one.
#  - The first level cannot be lost by holding: its windmills stand where a held run is
#    flashed (it smashes through them, which shows the flash), and its one door is open when
#    a held run gets there.
#  - Twenty kinds of obstacle, each introduced alone (its level has no other movers) and slowly,
#    three new ones every ten levels until all are known. They come in three sorts by how much
#    room they leave for a press that is off by a few frames; the stricter sorts take a growing
#    share as the demand climbs.
#  - Every ten levels are a stretch: a rest level first (after the last stretch's hardest),
#    the demand climbing through the stretch to a set piece on the tenth, one kind all the way
#    on a road that climbs and drops more. Up to level 40 the stretches climb to full demand;
#    later stretches keep to a band, as the game clock itself keeps speeding up there.
#  - Roads swing from side to side and, from level 6 on, climb and drop; some levels run on a
#    narrower road, some on a wider one.
LEVELS = 300
# The cap level past the last scene wraps to: the game's own number (one home for it).
LEVEL_RANGE = Path(__file__).resolve().parents[2] / "src" / "services" / "LevelRange.hpp"
WRAP_FIRST = int(re.search(r"capLevel = (\d+);", LEVEL_RANGE.read_text(encoding="utf-8")).group(1))
GROUPS = 12

FORGIVING = {"Windmill", "Sweeper", "Press", "Boom"}
FAIR = {"Slider", "Roller", "Ring", "Pendulum", "Propeller", "Piston", "Jaws", "Hammer"}
STRICT = {"Popper", "Twins", "Turnstile", "Chopper", "Stompers", "Shutter", "Shifter"}
# The scene that introduces each kind (doors come with the second level).
INTRODUCED = {"Windmill": 0, "Gate": 1, "Sweeper": 2, "Press": 4, "Slider": 7, "Boom": 12, "Roller": 14,
              "Ring": 17, "Pendulum": 22, "Propeller": 24, "Piston": 27, "Popper": 32, "Jaws": 34, "Hammer": 37,
              "Twins": 42, "Turnstile": 44, "Chopper": 47, "Stompers": 52, "Shutter": 54, "Shifter": 57}
INTRO_SCENES = {scene: kind for kind, scene in INTRODUCED.items()}
# Kinds that stand beside the road and reach across it, and how far out they stand.
SIDE_MOUNTED = {"Sweeper": 2.4, "Chopper": 2.4, "Turnstile": 2.6}

# The door's cycle at speed 1, where in it (as a share) it has just lifted clear of the body, and
# how long the body takes to pass under it at top speed, past its centre.
DOOR_PERIOD = 2.8
DOOR_CLEAR = 0.9515
DOOR_PASS = 0.045
RUN_OUT = 18.0
FIRST_DOORS_END = 10
# Where the doors against holding stand, and how long after a held run each has lifted clear.
DOORS = [(12.0, 0.03), (24.0, 0.02), (90.0, 0.02), (104.0, 0.01)]
# Stretches of road a held run passes flashed (it shatters what it touches there).
HELD_FLASHED = [(36.0, 76.0), (120.0, 160.0), (204.0, 244.0)]
# Variant of a level's draw that tuning settled on (absent: 0).
VARIANTS = {16: 1, 141: 1, 201: 1}


# The game clock: 1 up to level 51, then 0.005 faster a level up to 2.6 (LevelManager).
def clock_at(player_level):
    return min(2.6, 1.0 + max(0, player_level - 51) * 0.005)


def clocks_of(number):
    """The slowest and fastest clock scene `number` is played at: its first pass, and the cap
    that later passes through the cycle from WRAP_FIRST reach."""
    first = clock_at(number + 1)
    return (first, first) if number < WRAP_FIRST else (first, 2.6)


def held_arrival(distance, clock=1.0):
    """Seconds of game time a run held from the first press takes to reach `distance`, in its
    first or second stretch open to hits. The speed climbs by a step a frame, so on a faster
    clock the climb to top speed takes more game time: 8 frames' worth of it are lost."""
    lost = 8.0 * (clock - 1.0) / 60.0
    if distance < 32.0:
        return distance / 17.0 + 0.142 + lost
    return 3.68 + (distance - 81.2) / 17.0 + lost


def demand(number):
    """How hard scene `number` is laid out, 0 to 1."""
    if number < WRAP_FIRST:
        climb = number / (WRAP_FIRST - 1)
    else:
        climb = 0.8
    place = number % 10
    if number >= 10 and place == 0:
        return 0.55 * climb  # the rest after a set piece
    # Within a stretch the demand climbs a little towards its set piece.
    return min(1.0, climb * (0.9 + 0.025 * place))


def known_kinds(number):
    return [k for k, first in INTRODUCED.items() if first < number and k != "Gate"]


def pick_kind(rng, number, level_demand):
    kinds = known_kinds(number)
    strict = [k for k in kinds if k in STRICT]
    fair = [k for k in kinds if k in FAIR]
    roll = rng.random()
    if strict and roll < 0.35 * level_demand:
        return rng.choice(strict)
    if fair and roll < 0.15 + 0.5 * level_demand:
        return rng.choice(fair)
    return rng.choice([k for k in kinds if k in FORGIVING])


def road(rng, number, length):
    """Anchors heading on towards +Z, swinging sideways and, from the sixth level, climbing and
    dropping (more on set pieces); the first stretch stays level for the start."""
    hills = 0.0 if number < 5 else (3.0 if number % 10 == 9 else 1.6)
    anchors = [[0.0, 0.0, 0.0], [0.0, 0.0, 14.0]]
    z, x, y = 14.0, 0.0, 0.0
    while z < length:
        z += rng.uniform(18.0, 30.0)
        x = max(-22.0, min(22.0, x + rng.uniform(-9.0, 9.0)))
        y = max(-6.0, min(8.0, y + rng.uniform(-hills, hills)))
        anchors.append([round(x, 2), round(y, 2), round(z, 2)])
    return anchors


def road_width(rng, number):
    if number < 8 or number % 10 == 0:
        return 4.0
    return rng.choice([3.6, 4.0, 4.0, 4.6])


def door_against_holding(distance, speed, lead, clock=1.0):
    """A door at `distance` that is shut when a held run arrives and clear `lead` seconds after
    a held run on the fastest `clock` arrives (the door stays shut for over a second, longer
    than the slowest clock's run is early)."""
    cleared = held_arrival(distance, clock) + DOOR_PASS + lead
    phase = (DOOR_CLEAR - cleared * speed / DOOR_PERIOD) % 1.0
    return {"prefab": "Gate", "distance": round(distance, 1), "speed": round(speed, 2), "phase": round(phase, 3)}


def door_for_holding(distance, speed):
    """A door at `distance` that is at the top of its lift when a held run passes under it."""
    arrival = held_arrival(distance)
    phase = (0.25 - arrival * speed / DOOR_PERIOD) % 1.0
    return {"prefab": "Gate", "distance": round(distance, 1), "speed": round(speed, 2), "phase": round(phase, 3)}


def mover(rng, kind, distance, speed):
    entry = {"prefab": kind, "distance": round(distance, 1)}
    if kind in SIDE_MOUNTED:
        entry["offset"] = SIDE_MOUNTED[kind] * rng.choice([-1, 1])
    entry["speed"] = round(speed * rng.uniform(0.94, 1.06), 2)
    entry["phase"] = round(rng.random(), 2)
    return entry


def first_level(rng):
    """Windmills where a held run is flashed, and one slow door open when it gets there."""
    placed = [door_for_holding(18.0, 0.3)]
    for start, end in HELD_FLASHED:
        for k in range(4):
            placed.append(mover(rng, "Windmill", start + 3.0 + k * (end - start - 6.0) / 3, 0.7))
    return placed[:GROUPS]


# Room between groups, and more after a door: the dip under a door leaves the runner slow.
SPACING = 9.0
AFTER_DOOR = 13.0


def room(at, placed):
    for o in placed:
        if abs(at - o["distance"]) <= SPACING:
            return False
        if o["prefab"] == "Gate" and 0.0 < at - o["distance"] <= AFTER_DOOR:
            return False
    return True


def spread(rng, placed, kinds, number, speed, gap, start):
    at = start
    while len(placed) < GROUPS:
        if room(at, placed):
            placed.append(mover(rng, kinds(), at, speed))
            at += gap * rng.uniform(0.85, 1.15)
        else:
            at += 3.0
    return placed


def obstacles(rng, number):
    """The groups of level scene `number`."""
    if number == 0:
        return first_level(rng)
    level_demand = demand(number)
    speed = 0.75 + 0.4 * level_demand
    gap = 19.0 - 6.0 * level_demand
    door_speed = 0.4 + 0.5 * level_demand
    if number < FIRST_DOORS_END:
        # The first levels with doors lift them slower still, to teach the dip.
        start = 0.25
        door_speed = start + (door_speed - start) * (number - 1) / (FIRST_DOORS_END - 1)
    fastest = clocks_of(number)[1]
    placed = [door_against_holding(d, door_speed, lead + 0.03 * level_demand, fastest) for d, lead in DOORS]
    introduced = INTRO_SCENES.get(number)
    if introduced is not None and introduced != "Gate":
        # A new kind alone, slowly, with room between.
        return spread(rng, placed, lambda: introduced, number, 0.7, 21.0, 32.0)
    if number >= 10 and number % 10 == 9:
        # A set piece: one kind, the level's own, all the way.
        theme = rng.choice(known_kinds(number))
        return spread(rng, placed, lambda: theme, number, speed, gap, 32.0)
    if number == 1:
        return spread(rng, placed, lambda: "Windmill", number, 0.75, 20.0, 32.0)
    return spread(rng, placed, lambda: pick_kind(rng, number, level_demand), number, speed, gap, 30.0)


def level(number, variant=None):
    if variant is None:
        variant = VARIANTS.get(number, 0)
    rng = random.Random(7919 * (number + 1) + 104729 * variant)
    placed = sorted(obstacles(rng, number), key=lambda o: o["distance"])
    # The road runs on past the last group; the anchors' straight span is a little shorter
    # than the sampled road, which only lengthens the run-out.
    anchors = road(rng, number, placed[-1]["distance"] + RUN_OUT)
    data = {
        "diamonds": 20 + 5 * (number // 5),
        "road": {"width": road_width(rng, number), "thickness": 0.6, "tiling": 0.25, "spacing": 0.4},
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


def main(argv, out=None):
    out = out or Path(__file__).resolve().parents[2] / "assets" / "levels"
    numbers = [int(a) for a in argv] or list(range(LEVELS))
    for n in numbers:
        (out / f"Level{n}.json").write_text(dump(level(n)))
    if not argv:
        # A level past LEVELS left from a longer run would still be played: remove it.
        n = LEVELS
        while (out / f"Level{n}.json").is_file():
            (out / f"Level{n}.json").unlink()
            n += 1
    print(f"wrote {len(numbers)} levels")


if __name__ == "__main__":
    main(sys.argv[1:])
