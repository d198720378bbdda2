#!/usr/bin/env python3
"""Picks, for each level scene, the variant of generate_levels.py's draw whose measured curve
fits best, and prints the VARIANTS table to paste into generate_levels.py.

    tools/levelgen/tune_levels.py LEVELCHECK [--variants 8] [--first-variant 0] [--jobs 9] [--scenes 0-44]

Each variant of every asked scene is written into a scratch copy of assets/ and measured with
`levelcheck --difficulty` at the player levels that play the scene up to 1,000 (one level, or
for the scenes the progression repeats, every level that repeats it). A scene up to 39 scores
by how far its median draw's tolerance to late, ±2-frame slips is from the straight fall the
curve aims for (100 % at level 1 to 50 % at level 40); a repeated scene by how far its worst
draw falls under 40 %. A variant that holding finishes on any draw from any first-touch delay
(from the third level on), or that has no plan, is out.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import generate_levels as gen  # noqa: E402

ASSETS = Path(__file__).resolve().parents[2] / "assets"
# The scenes the game plays: its level files, counted as the game counts them (Level0 up to the
# first missing number).
SCENES = next(n for n in range(100000) if not (ASSETS / "levels" / f"Level{n}.json").is_file())
LAST_LEVEL = 1000


def target(level):
    return 1.0 - 0.5 * (min(level, gen.WRAP_FIRST) - 1) / (gen.WRAP_FIRST - 1)


def levels_of(scene):
    """Player levels that play `scene` (the progression's wrap: Stage::of in levelcheck)."""
    if scene < gen.WRAP_FIRST:
        return [scene + 1]
    cycle = SCENES - gen.WRAP_FIRST
    return [scene + 1] + [p for p in range(SCENES + 1, LAST_LEVEL + 1) if gen.WRAP_FIRST + (p - 1 - SCENES) % cycle == scene]


def scratch_assets(root):
    root.mkdir(parents=True)
    for entry in ASSETS.iterdir():
        if entry.name != "levels":
            os.symlink(entry, root / entry.name)
    shutil.copytree(ASSETS / "levels", root / "levels")
    return root / "levels"


def measure(levelcheck, assets, levels, jobs, samples):
    out = subprocess.run([levelcheck, "--difficulty", "--levels", ",".join(map(str, levels)), "--jobs", str(jobs),
                          "--samples", str(samples), "--plot", str(assets.parent / "plot.svg"), "--assets", str(assets)],
                         capture_output=True, text=True, check=False)
    rows = {}
    for line in out.stdout.splitlines():
        f = line.split()
        if not f or not f[0].isdigit():
            continue
        planned = "NO" not in line
        # level scene obstacles clock frames releases +-2 median, worst, +-4 median, worst, held draws
        rows[int(f[0])] = (planned, float(f[6].rstrip("%")) / 100 if planned else 0.0,
                           float(f[7].rstrip("%")) / 100 if planned else 0.0, f[10].split("/")[0] != "0")
    return rows


def score(scene, rows):
    out = 0.0
    for level, (planned, near, worst, held) in rows.items():
        if not planned or (held and level >= 3):
            return float("inf")
        if scene < gen.WRAP_FIRST:
            out = max(out, abs(near - target(level)))
        else:
            out = max(out, max(0.0, 0.4 - worst))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("levelcheck")
    ap.add_argument("--variants", type=int, default=8)
    ap.add_argument("--first-variant", type=int, default=0, help="variants tried are first .. first + variants - 1")
    ap.add_argument("--jobs", type=int, default=9)
    ap.add_argument("--samples", type=int, default=32)
    ap.add_argument("--scenes", default=f"0-{SCENES - 1}", help="A-B or a comma list of those")
    args = ap.parse_args()
    scenes = []
    for part in args.scenes.split(","):
        lo, _, hi = part.partition("-")
        scenes += range(int(lo), int(hi or lo) + 1)
    with tempfile.TemporaryDirectory(prefix="tune-levels") as tmp:
        best = {}
        for v in range(args.first_variant, args.first_variant + args.variants):
            levels_dir = scratch_assets(Path(tmp) / f"v{v}")
            asked = []
            for s in scenes:
                (levels_dir / f"Level{s}.json").write_text(gen.dump(gen.level(s, v)))
                asked += levels_of(s)
            rows = measure(args.levelcheck, levels_dir.parent, asked, args.jobs, args.samples)
            for s in scenes:
                got = {lv: rows.get(lv, (False, 0.0, 0.0, False)) for lv in levels_of(s)}
                sc = score(s, got)
                print(f"scene {s} variant {v}: score {sc:.2f} " + " ".join(f"{lv}:{r[1]:.0%}/{r[2]:.0%}{'H' if r[3] else ''}" for lv, r in got.items()), flush=True)
                if s not in best or sc < best[s][0]:
                    best[s] = (sc, v)
        print("VARIANTS = {" + ", ".join(f"{s}: {v}" for s, (sc, v) in sorted(best.items()) if v) + "}")
        for s, (sc, v) in sorted(best.items()):
            print(f"scene {s}: variant {v} score {sc:.2f}")


if __name__ == "__main__":
    main()
