#!/usr/bin/env python3
"""Writes the obstacle templates made of parts in code: assets/Prefabs/Obstacles/<Kind>.json.

Every template is a group tagged "Parent" whose origin sits on the road's centre line (or, for
side-mounted kinds, on the roadside); local X runs across the road, Y up, Z along it. Parts
tagged "Obstacle" shatter the runner (a ball of radius 0.5 resting on the deck at y = 0,
always on the centre line); the rest is dark decor. Motions (ObstacleLift, ObstacleSlide,
ObstacleSwing, ObstacleSpin) wait for the first press, so their phase in a level is exact.

    tools/levelgen/make_obstacles.py            (writes the templates in the table below)
"""
import json
import math
import sys
from pathlib import Path

DECOR = "#2E2E38"


def hazard(name, position, scale, motion=None, mesh="cube", rotation=None):
    part = {"name": name, "tag": "Obstacle", "position": position, "scale": scale}
    if rotation:
        part["rotation"] = rotation
    components = [{"type": "MeshRenderer", "mesh": mesh, "material": "Obstacle"},
                  {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}]
    if motion:
        components.append(motion)
    components += [{"type": "Explode"}, {"type": "MeshExplosion"}]
    part["components"] = components
    return part


def decor(name, position, scale, mesh="cube"):
    return {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": "Decor", "color": DECOR}]}


def pivot(name, position, motion, children, rotation=None):
    node = {"name": name, "position": position, "components": [motion], "children": children}
    if rotation:
        node["rotation"] = rotation
    return node


def lift(amplitude, period, phase=0.0):
    return {"type": "ObstacleLift", "amplitude": amplitude, "period": period, "phase": phase}


def slide(amplitude, period, phase=0.0):
    return {"type": "ObstacleSlide", "amplitude": amplitude, "period": period, "phase": phase}


def swing(amplitude, period, phase=0.0):
    return {"type": "ObstacleSwing", "amplitude": amplitude, "period": period, "phase": phase}


def spin(axis, period, phase=0.0):
    return {"type": "ObstacleSpin", "axis": axis, "period": period, "phase": phase}


def frame(height=4.0, depth=0.35):
    """Two posts at the road's edges and a beam across their tops."""
    return [decor("PostLeft", [-2.5, height / 2, 0], [0.35, height, depth]),
            decor("PostRight", [2.5, height / 2, 0], [0.35, height, depth]),
            decor("Beam", [0, height + 0.1, 0], [5.4, 0.3, depth + 0.05])]


def ring():
    """Five blocks on a wheel facing the runner; the bottom of the wheel skims the deck."""
    blocks = []
    for i in range(5):
        a = 2 * math.pi * i / 5
        blocks.append(hazard(f"Block{i}", [round(2.25 * math.sin(a), 3), round(-2.25 * math.cos(a), 3), 0],
                             [0.75, 0.75, 0.5], rotation=[0, 0, round(math.degrees(a), 2)]))
    return [decor("Tower", [2.9, 1.5, 0.5], [0.4, 3.0, 0.4]), decor("Axle", [1.45, 2.6, 0.5], [2.9, 0.2, 0.2]),
            pivot("Wheel", [0, 2.6, 0], spin([0, 0, 1], 4.5), blocks)]


def jaws():
    """Two blocks that close on the centre line from either side and open again."""
    return [decor("RailLeft", [-2.6, 0.15, 0], [0.2, 0.3, 1.2]), decor("RailRight", [2.6, 0.15, 0], [0.2, 0.3, 1.2]),
            hazard("JawLeft", [-2.0, 0.6, 0], [2.0, 1.2, 0.9], slide(1.2, 2.6)),
            hazard("JawRight", [2.0, 0.6, 0], [2.0, 1.2, 0.9], slide(-1.2, 2.6))]


def piston():
    """A column that rises out of the deck and sinks back under it."""
    return [decor("Collar", [0, 0.03, 0], [1.6, 0.06, 1.6]),
            hazard("Column", [0, -1.0, 0], [1.1, 2.4, 1.1], lift(1.3, 2.4))]


def stompers():
    """Two columns one behind the other, the second a beat after the first."""
    return [decor("Collar", [0, 0.03, 0], [1.6, 0.06, 3.2]),
            hazard("ColumnFront", [0, -1.0, -0.8], [1.1, 2.4, 0.8], lift(1.3, 2.4)),
            hazard("ColumnBack", [0, -1.0, 0.8], [1.1, 2.4, 0.8], lift(1.3, 2.4, 0.3))]


def hammer():
    """A heavy head on a rod, swinging to and fro along the road."""
    head = [decor("Rod", [0, -1.7, 0], [0.14, 3.0, 0.14]),
            hazard("Head", [0, -3.6, 0], [0.9, 1.0, 1.7])]
    return frame(4.6) + [pivot("Arm", [0, 4.5, 0], swing(55, 2.6), head, rotation=[0, 90, 0])]


def press():
    """A crusher block that drops towards the deck and rises again."""
    return frame(4.4, 1.0) + [hazard("Block", [0, 2.5, 0], [3.2, 1.6, 1.4], lift(1.5, 3.2))]


def shifter():
    """A wall across the road with one opening, sliding from side to side."""
    return [hazard("WallLeft", [-3.3, 0.8, 0], [4.4, 1.6, 0.5], slide(2.1, 3.4)),
            hazard("WallRight", [3.3, 0.8, 0], [4.4, 1.6, 0.5], slide(2.1, 3.4))]


def propeller():
    """Two long blades turning like a propeller in front of the runner."""
    blades = [hazard("BladeUp", [0, 1.3, 0], [0.45, 2.3, 0.3]), hazard("BladeDown", [0, -1.3, 0], [0.45, 2.3, 0.3])]
    return [decor("Tower", [2.9, 1.6, 0.5], [0.4, 3.2, 0.4]), decor("Axle", [1.45, 2.75, 0.5], [2.9, 0.2, 0.2]),
            pivot("Hub", [0, 2.75, 0], spin([0, 0, 1], 3.0), blades)]


def boom():
    """A barrier arm hinged at the roadside that drops across the road and lifts again."""
    bar = [hazard("Bar", [2.5, 0, 0], [5.0, 0.35, 0.35])]
    return [decor("Stand", [-2.6, 0.5, 0], [0.5, 1.0, 0.5]),
            pivot("Hinge", [-2.4, 0.95, 0], swing(45, 2.8), bar, rotation=[0, 0, 45])]


def turnstile():
    """Four arms at deck height turning about a roadside post (placed off the centre line)."""
    arms = []
    for i in range(4):
        a = 90 * i
        arms.append(hazard(f"Arm{i}", [round(1.3 * math.cos(math.radians(a)), 3), 0, round(-1.3 * math.sin(math.radians(a)), 3)],
                           [2.6, 0.35, 0.35], rotation=[0, a, 0]))
    return [decor("Post", [0, 0.45, 0], [0.45, 0.9, 0.45]), pivot("Spinner", [0, 0.55, 0], spin([0, 1, 0], 5.0), arms)]


KINDS = {"Ring": ring, "Jaws": jaws, "Piston": piston, "Stompers": stompers, "Hammer": hammer, "Press": press,
         "Shifter": shifter, "Propeller": propeller, "Boom": boom, "Turnstile": turnstile}


def main(argv):
    out = Path(argv[0]) if argv else Path(__file__).resolve().parents[2] / "assets" / "Prefabs" / "Obstacles"
    for name, build in KINDS.items():
        data = {"name": name, "tag": "Parent", "children": build()}
        (out / f"{name}.json").write_text(json.dumps(data, indent=1) + "\n")
        print(f"wrote {name}.json")


if __name__ == "__main__":
    main(sys.argv[1:])
