#!/usr/bin/env python3
"""Writes the scale-benchmark levels (each with its scripted swipes) into a folder.

    python3 bench/game/stress_levels.py OUT_DIR

The levels use the shipped level format and prefabs ("@prefabs/..." from the asset folder), so
`cutpath run --level OUT_DIR/<name>.json --input OUT_DIR/<name>.solution.jsonl` plays any of them.
Each stresses one thing as it grows:

  blocks-N       N hanging blocks (N = 1, 10, 50, 200) in columns of up to four, each column cut by one
                 vertical swipe: 2N pieces fall into a pile on the floor right beside the hero.
  blocks-N-away  the same pile with the hero 40 units away on the same floor.
  pieces-P       one block held in place by a static clamp whose volume covers it (every piece is taken
                 back where it was cut), cut into a g x g grid (P = 16, 64, 256): g - 1 vertical swipes,
                 then g - 1 horizontal lines, each swiped in segments over at most four pieces (the
                 cutter takes four hits per swipe; a swipe starts inside a piece, which it skips).
  tris-T         one hanging block of T triangles (T = 1k, 10k, 100k, 1M: 12 n^2 with n = 9, 29, 91, 256
                 segments per edge) cut once, top to bottom.

Nothing here is committed: the build writes the files into its own folder (bench/game/CMakeLists.txt).
"""

import json
import math
import os
import sys

SLICED_LAYER = 10  # what the cutter cuts and the hero treats as a block
GROUND_LAYER = 8
SWIPE_START = 0.5  # seconds: the first swipe
SWIPE_EVERY = 0.08  # seconds between swipe starts (five frames at 60 Hz)
SWIPE_DURATION = 0.03  # seconds a swipe is held
# Cuts left over after the script: a level out of cuts with its check unmet is lost two seconds later.
SPARE_CUTS = 100


def block(name, position, size, segments=1, kinematic=True):
    mesh = {"box": size}
    if segments > 1:
        mesh["segments"] = segments
    return {
        "name": name,
        "layer": SLICED_LAYER,
        "position": position,
        "components": [
            {"type": "MeshFilter", "fields": {"mesh": mesh}},
            {"type": "MeshRenderer", "fields": {"material": "wood"}},
            {"type": "MeshCollider"},
            {"type": "Rigidbody", "fields": {"mass": 2.0, "isKinematic": kinematic}},
            {"type": "MeshSplitterComponent"},
            {
                "type": "SlicedObject",
                "fields": {"meshSplitter": "#Level/" + name, "rigidbody": "#Level/" + name, "IsWhole": True},
            },
        ],
    }


def level(children, hero_x, cuts):
    """A level root: floor from x = -45 to 75 (top at y = 0), the hero at hero_x, the finish far right
    and a check trigger no piece reaches (the hero never sets off, so the level neither wins nor fails)."""
    return {
        "objects": [
            {
                "name": "Level",
                "components": [
                    {
                        "type": "Level",
                        "fields": {
                            "availableNumberOfCuts": cuts,
                            "backgroundType": 0,
                            "levelCompletionType": 0,
                            "finishParticleEffects": "#Level/Finish/Celebration",
                            "character": "#Level/Hero",
                            "finishObject": "#Level/Finish",
                            "checkTriggers": ["#Level/NeverReached"],
                        },
                    }
                ],
                "children": [
                    {"include": "@prefabs/hero.json", "name": "Hero", "position": [hero_x, 0.0, 0]},
                    {"include": "@prefabs/finish.json", "name": "Finish", "position": [70.0, 1.0, 0]},
                    {
                        "name": "Floor",
                        "layer": GROUND_LAYER,
                        "position": [15.0, -6.0, 0.0],
                        "components": [
                            {"type": "MeshFilter", "fields": {"mesh": {"box": [120.0, 12.0, 6.0]}}},
                            {"type": "MeshRenderer", "fields": {"material": "ground"}},
                            {"type": "BoxCollider", "fields": {"size": [120.0, 12.0, 6.0]}},
                        ],
                    },
                    {
                        "name": "NeverReached",
                        "layer": 2,
                        "position": [60.0, 20.0, 0],
                        "components": [
                            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.0, 1.0, 1.0]}},
                            {"type": "Trigger", "fields": {"checkLayer": [SLICED_LAYER]}},
                        ],
                    },
                ]
                + children,
            }
        ]
    }


def swipes(lines):
    out = []
    for i, (a, b) in enumerate(lines):
        t = SWIPE_START + i * SWIPE_EVERY
        out.append(
            {"t": round(t, 4), "type": "swipe", "space": "world", "from": list(a), "to": list(b),
             "duration": SWIPE_DURATION}
        )
    return out


def pile(count, hero_x):
    rows = min(4, count)
    columns = math.ceil(count / rows)
    children, lines = [], []
    for c in range(columns):
        x = 0.3 + 1.3 * c
        in_column = min(rows, count - c * rows)
        for r in range(in_column):
            children.append(block("Block%d_%d" % (c, r), [x, 2.0 + 1.0 * r, 0], [1.0, 0.5, 1.0]))
        lines.append(((x + 0.05, 2.0 + in_column + 0.2), (x + 0.05, 1.4)))
    return level(children, hero_x, len(lines) + SPARE_CUTS), swipes(lines)


def grid(cells):
    size, bottom = 4.0, 1.0  # the block spans x in [-2, 2], y in [1, 5]
    left = -size / 2
    children = [block("Block", [0.0, bottom + size / 2, 0], [size, size, 1.0])]
    children.append(
        {
            "name": "Clamp",
            "position": [0.0, bottom + size / 2, 0],
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [size + 0.4, size + 0.4, 1.4]}},
                {"type": "Rigidbody", "fields": {"isKinematic": True}},
                {"type": "HoldingObject", "fields": {"holdingType": 0, "slicedObject": "#Level/Block"}},
            ],
        }
    )
    step = size / cells
    lines = []
    for i in range(1, cells):  # vertical cuts: each crosses one strip
        x = left + i * step
        lines.append(((x, bottom + size + 0.5), (x, bottom - 0.5)))
    mid = lambda k: left + (k + 0.5) * step
    for j in range(1, cells):  # horizontal lines in segments of at most four strips
        y = bottom + j * step
        for s in range(0, cells, 4):
            start = left - 0.5 if s == 0 else mid(s - 1)
            lines.append(((start, y), (mid(min(s + 3, cells - 1)), y)))
    return level(children, -6.0, len(lines) + SPARE_CUTS), swipes(lines)


def triangles(segments):
    children = [block("Block", [0.0, 2.5, 0], [2.0, 1.0, 2.0], segments)]
    lines = [((0.0123, 3.6), (0.0123, 1.4))]
    return level(children, -3.0, 1 + SPARE_CUTS), swipes(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: stress_levels.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    levels = {}
    for n in (1, 10, 50, 200):
        levels["blocks-%d" % n] = pile(n, -1.2)
        levels["blocks-%d-away" % n] = pile(n, -40.0)
    for cells in (4, 8, 16):
        levels["pieces-%d" % (cells * cells)] = grid(cells)
    for name, segments in (("1k", 9), ("10k", 29), ("100k", 91), ("1M", 256)):
        levels["tris-" + name] = triangles(segments)
    for name, (scene, script) in levels.items():
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        with open(os.path.join(out, name + ".solution.jsonl"), "w") as f:
            for line in script:
                f.write(json.dumps(line) + "\n")


if __name__ == "__main__":
    main()
