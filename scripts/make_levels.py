#!/usr/bin/env python3
"""Writes the campaign, data/levels/001.json ..., from the designs below.

Each design names a board (size, holes, walls, gravity, teleports), its obstacles, its goal and
its limit. The limit and the star scores come from scripts/level_tuning.json, which
scripts/tune_levels.py fills from `chipfall sim` runs; a level without tuning keeps the first
guess written here. The JSON files are what the game reads and what is committed.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "data", "levels")
TUNING = os.path.join(HERE, "level_tuning.json")


class Board:
    """Per-cell layers of a w x h board, rows from the top."""

    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.cells = [[fill] * w for _ in range(h)]

    def set(self, x, row, v):
        if 0 <= x < self.w and 0 <= row < self.h:
            self.cells[row][x] = v
        return self

    def rect(self, x0, r0, x1, r1, v):
        for r in range(r0, r1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, r, v)
        return self

    def row(self, r, v):
        return self.rect(0, r, self.w - 1, r, v)

    def col(self, x, v):
        return self.rect(x, 0, x, self.h - 1, v)

    def mirror(self):
        """Copies the left half onto the right, so designs stay symmetric."""
        for r in range(self.h):
            for x in range(self.w // 2):
                self.cells[r][self.w - 1 - x] = self.cells[r][x]
        return self

    def rows(self):
        return [" ".join(str(v) for v in line) for line in self.cells]

    def any(self):
        return any(v for line in self.cells for v in line)


def level(w, h, colours, target="None", limit="Moves", moves=25, seconds=90, **extra):
    return {"width": w, "height": h, "chipCount": colours, "target": target,
            "limitation": limit, "moveCount": moves, "duration": seconds, **extra}


def holes(w, h, cells):
    b = Board(w, h, 1)
    for x, r in cells:
        b.set(x, r, 0)
    return b


def corners(w, h, size=1):
    cells = []
    for dx in range(size):
        for dy in range(size - dx):
            cells += [(dx, dy), (w - 1 - dx, dy), (dx, h - 1 - dy), (w - 1 - dx, h - 1 - dy)]
    return holes(w, h, cells)


def walls_v(w, h, x, rows):
    b = Board(w, h)
    for r in rows:
        b.set(x, r, 1)
    return b


def walls_h(w, h, row, xs):
    b = Board(w, h)
    for x in xs:
        b.set(x, row, 1)
    return b


def generators(w, h, cells):
    b = Board(w, h)
    for x, r in cells:
        b.set(x, r, 1)
    return b


def top_generators(w, h, slot=None):
    """Generators on the top cell of every column that has one."""
    b = Board(w, h)
    for x in range(w):
        for r in range(h):
            if slot is None or slot.cells[r][x]:
                b.set(x, r, 1)
                break
    return b


def exits(w, h, xs=None, slot=None):
    b = Board(w, h)
    for x in (xs if xs is not None else range(w)):
        for r in range(h - 1, -1, -1):
            if slot is None or slot.cells[r][x]:
                b.set(x, r, 1)
                break
    return b


def teleport_halves(w, h):
    """The left half falls out of its bottom and comes in at the top of the right half."""
    half = w // 2
    gen = generators(w, h, [(x, 0) for x in range(half)])
    tele = Board(w, h)
    for x in range(half):
        tele.set(x, h - 1, 0 * 12 + (x + half) + 1)
    wall = walls_v(w, h, half - 1, range(h))
    return gen, tele, wall


def build(design):
    """Turns a design (a dict of plain values and Boards) into a level file's fields."""
    out = {}
    for k, v in design.items():
        if isinstance(v, Board):
            if k in ("slot", "generator") or v.any():
                out[k] = v.rows()
        else:
            out[k] = v
    return out


def designs():
    L = []

    # --- Sugar Meadow: one idea at a time ----------------------------------------------------
    L.append(level(7, 7, 4, moves=20, comment="first steps: any score"))
    L.append(level(8, 8, 5, moves=22))
    j = Board(7, 8).rect(2, 2, 4, 5, 1)
    L.append(level(7, 8, 4, "Jelly", moves=25, jelly=j))
    b = Board(8, 8).rect(1, 6, 6, 7, 1)
    L.append(level(8, 8, 5, "Block", moves=25, block=b))
    L.append(level(8, 8, 5, "Color", moves=25, countOfEachTargetCount=[15, 15, 0, 0, 0, 0]))
    L.append(level(8, 8, 5, limit="Time", seconds=60, comment="against the clock"))
    s = holes(7, 9, [])
    L.append(level(7, 9, 4, "SugarDrop", moves=30, targetSugarDropsCount=2,
                   sugarDrop=exits(7, 9)))
    s = corners(8, 8)
    L.append(level(8, 8, 5, "Jelly", moves=25, slot=s, generator=top_generators(8, 8, s),
                   jelly=Board(8, 8).rect(1, 1, 6, 6, 1)))
    L.append(level(8, 8, 5, "Block", moves=28, block=Board(8, 8).rect(0, 5, 7, 7, 1)
                   .rect(2, 6, 5, 7, 2)))
    p = Board(9, 9).set(2, 4, 1).set(6, 4, 2)
    L.append(level(9, 9, 5, moves=25, powerup=p, comment="bombs from the start"))

    # --- Candy Grove: layers, walls and sugar ------------------------------------------------
    L.append(level(8, 8, 5, "Jelly", moves=26, jelly=Board(8, 8).rect(2, 2, 5, 5, 2)
                   .rect(0, 7, 7, 7, 1), comment="double jelly"))
    L.append(level(8, 9, 4, "Color", moves=26, countOfEachTargetCount=[20, 20, 20, 0, 0, 0]))
    L.append(level(8, 8, 5, moves=24, wallV=walls_v(8, 8, 3, [0, 1, 2, 5, 6, 7]),
                   wallH=walls_h(8, 8, 3, [0, 1, 6, 7])))
    L.append(level(9, 9, 5, "Block", moves=30, block=Board(9, 9).rect(0, 6, 8, 8, 1)
                   .rect(2, 7, 6, 8, 2).rect(3, 8, 5, 8, 3), comment="three layers"))
    s = holes(8, 9, [(0, 4), (7, 4), (3, 4), (4, 4)])
    L.append(level(8, 9, 5, "SugarDrop", moves=30, targetSugarDropsCount=3, slot=s,
                   sugarDrop=exits(8, 9, slot=s)))
    L.append(level(8, 8, 5, "Jelly", limit="Time", seconds=90,
                   jelly=Board(8, 8).rect(1, 2, 6, 6, 1)))
    br = Board(8, 8).set(1, 5, 5).set(6, 5, 5).set(3, 6, 5).set(4, 6, 5).set(2, 7, 5).set(5, 7, 5)
    L.append(level(8, 8, 5, moves=24, block=br, comment="branches hold their chips"))
    stones = Board(8, 8).set(1, 3, 9).set(6, 3, 9).set(3, 6, 9).set(4, 6, 9)
    L.append(level(8, 8, 5, "Color", moves=26, chip=stones, buttonPortion=0.04,
                   countOfEachTargetCount=[18, 0, 18, 0, 0, 0], comment="stones"))
    gen, tele, wall = teleport_halves(8, 8)
    L.append(level(8, 8, 5, moves=25, generator=gen, teleport=tele, wallV=wall,
                   comment="teleports"))
    s = holes(9, 9, [(4, 0), (4, 1), (0, 4), (8, 4), (4, 8)])
    L.append(level(9, 9, 5, "Jelly", moves=28, slot=s, generator=top_generators(9, 9, s),
                   jelly=Board(9, 9).rect(0, 5, 8, 8, 1).rect(3, 6, 5, 8, 2)))

    # --- Lemonade Lake: new directions -------------------------------------------------------
    wd = Board(8, 8).set(0, 7, 4).set(7, 7, 4)
    L.append(level(8, 8, 5, "Block", moves=28, block=Board(8, 8).rect(2, 5, 5, 7, 1)
                   .set(0, 7, 4).set(7, 7, 4), comment="weeds spread"))
    g = Board(8, 8).row(7, 3).set(7, 7, 0).rect(5, 3, 7, 3, 1)
    L.append(level(8, 8, 5, moves=25, gravity=g, comment="sideways currents"))
    L.append(level(9, 9, 5, "Jelly", moves=30, jelly=Board(9, 9).rect(1, 1, 7, 7, 1)
                   .rect(3, 3, 5, 5, 2)))
    s = holes(8, 9, [])
    L.append(level(8, 9, 5, "SugarDrop", moves=32, targetSugarDropsCount=3,
                   sugarDrop=exits(8, 9), wallV=walls_v(8, 9, 3, [3, 4, 5])))
    L.append(level(9, 9, 6, "Color", moves=30, countOfEachTargetCount=[12, 12, 0, 0, 12, 0],
                   comment="six colours"))
    L.append(level(9, 9, 5, "Block", moves=30, block=Board(9, 9).rect(1, 6, 7, 8, 2)
                   .set(4, 5, 5).set(0, 8, 1).set(8, 8, 1)))
    L.append(level(8, 8, 5, "Block", limit="Time", seconds=100,
                   block=Board(8, 8).rect(0, 6, 7, 7, 1)))
    L.append(level(10, 10, 6, moves=30))
    L.append(level(8, 9, 5, "Jelly", moves=28, chip=Board(8, 9).set(2, 2, 9).set(5, 2, 9),
                   jelly=Board(8, 9).rect(0, 4, 7, 8, 1)))
    up = Board(8, 8, 2)
    L.append(level(8, 8, 5, moves=25, gravity=up,
                   generator=generators(8, 8, [(x, 7) for x in range(8)]),
                   comment="everything rises"))

    # --- Caramel Orchard: mixing ideas -------------------------------------------------------
    left = Board(8, 8, 1)
    L.append(level(8, 8, 5, "Jelly", moves=28, gravity=left,
                   generator=generators(8, 8, [(7, r) for r in range(8)]),
                   jelly=Board(8, 8).rect(0, 0, 3, 7, 1), comment="chips flow left"))
    s = corners(9, 9, 2)
    L.append(level(9, 9, 5, "Color", moves=28, slot=s, generator=top_generators(9, 9, s),
                   countOfEachTargetCount=[20, 0, 20, 20, 0, 0]))
    L.append(level(9, 9, 5, "SugarDrop", moves=32, targetSugarDropsCount=4,
                   sugarDrop=exits(9, 9), block=Board(9, 9).rect(0, 5, 8, 5, 1)))
    L.append(level(9, 9, 5, "Block", moves=30, block=Board(9, 9).rect(0, 4, 8, 8, 1)
                   .rect(1, 6, 7, 8, 2).set(0, 8, 4).set(8, 8, 4)))
    L.append(level(9, 9, 5, limit="Time", seconds=75,
                   powerup=Board(9, 9).set(4, 4, 5).set(1, 1, 3).set(7, 1, 4)))
    gen, tele, wall = teleport_halves(10, 9)
    L.append(level(10, 9, 5, "Jelly", moves=30, generator=gen, teleport=tele, wallV=wall,
                   jelly=Board(10, 9).rect(5, 0, 9, 8, 1)))
    L.append(level(9, 9, 4, "Color", moves=28, chip=Board(9, 9).rect(3, 3, 5, 5, 9),
                   countOfEachTargetCount=[25, 25, 0, 0, 0, 0]))
    br = Board(9, 9).rect(0, 7, 8, 7, 5)
    L.append(level(9, 9, 5, "Block", moves=32, block=Board(9, 9).rect(0, 8, 8, 8, 2)
                   .rect(0, 7, 8, 7, 5)))
    L.append(level(9, 10, 5, "Jelly", moves=32, jelly=Board(9, 10).rect(0, 0, 8, 9, 1)
                   .rect(2, 6, 6, 9, 2)))
    L.append(level(10, 10, 6, "Color", moves=32, countOfEachTargetCount=[15, 15, 15, 15, 0, 0]))

    # --- Honey Dunes: bigger boards ----------------------------------------------------------
    s = holes(10, 10, [(x, r) for x in (4, 5) for r in (3, 4, 5, 6)])
    L.append(level(10, 10, 5, "SugarDrop", moves=34, targetSugarDropsCount=4, slot=s,
                   sugarDrop=exits(10, 10, slot=s), generator=top_generators(10, 10, s)))
    L.append(level(10, 10, 5, "Block", moves=34, block=Board(10, 10).rect(0, 5, 9, 9, 1)
                   .rect(2, 7, 7, 9, 3).set(0, 9, 4).set(9, 9, 4)))
    g = Board(10, 9).row(8, 3).set(9, 8, 0)
    L.append(level(10, 9, 5, "Jelly", moves=32, gravity=g,
                   jelly=Board(10, 9).rect(0, 5, 9, 8, 1)))
    L.append(level(10, 10, 5, limit="Time", seconds=90,
                   block=Board(10, 10).set(2, 8, 5).set(7, 8, 5).set(4, 9, 5).set(5, 9, 5)))
    L.append(level(10, 10, 5, "Color", moves=32, buttonPortion=0.05,
                   countOfEachTargetCount=[0, 25, 0, 25, 20, 0]))
    L.append(level(10, 10, 5, "Jelly", moves=34, jelly=Board(10, 10).rect(0, 0, 9, 9, 1)
                   .rect(3, 3, 6, 6, 2), wallH=walls_h(10, 10, 4, [0, 1, 2, 7, 8, 9])))
    L.append(level(10, 10, 5, "Block", limit="Time", seconds=110,
                   block=Board(10, 10).rect(0, 7, 9, 9, 2)))
    L.append(level(11, 11, 6, moves=32, powerup=Board(11, 11).set(5, 5, 7).set(2, 8, 8)
                   .set(8, 8, 8)))
    up = Board(9, 9, 2)
    L.append(level(9, 9, 5, "Jelly", moves=30, gravity=up,
                   generator=generators(9, 9, [(x, 8) for x in range(9)]),
                   jelly=Board(9, 9).rect(0, 0, 8, 3, 1)))
    L.append(level(10, 10, 5, "SugarDrop", moves=36, targetSugarDropsCount=5,
                   sugarDrop=exits(10, 10), block=Board(10, 10).rect(0, 6, 9, 6, 2)))

    # --- Frosting Peaks: everything together -------------------------------------------------
    L.append(level(10, 10, 5, "Block", moves=34, block=Board(10, 10).rect(0, 5, 9, 9, 1)
                   .rect(0, 7, 9, 9, 2).set(2, 5, 4).set(7, 5, 4)))
    s = corners(11, 11, 2)
    L.append(level(11, 11, 5, "Jelly", moves=36, slot=s, generator=top_generators(11, 11, s),
                   jelly=Board(11, 11).rect(0, 0, 10, 10, 2)))
    L.append(level(10, 10, 5, "Color", moves=34, chip=Board(10, 10).set(1, 5, 9).set(8, 5, 9)
                   .set(4, 8, 9).set(5, 8, 9), countOfEachTargetCount=[30, 30, 0, 0, 0, 0]))
    gen, tele, wall = teleport_halves(10, 10)
    L.append(level(10, 10, 5, "Block", moves=34, generator=gen, teleport=tele, wallV=wall,
                   block=Board(10, 10).rect(5, 6, 9, 9, 2)))
    L.append(level(11, 11, 6, "SugarDrop", moves=38, targetSugarDropsCount=4,
                   sugarDrop=exits(11, 11)))
    L.append(level(10, 10, 5, "Jelly", limit="Time", seconds=110,
                   jelly=Board(10, 10).rect(0, 4, 9, 9, 1)))
    L.append(level(11, 11, 5, "Block", moves=36, block=Board(11, 11).rect(0, 8, 10, 10, 2)
                   .rect(0, 7, 10, 7, 5)))
    L.append(level(11, 11, 6, "Color", moves=36, countOfEachTargetCount=[20, 20, 20, 0, 0, 20]))
    left = Board(10, 10, 1)
    L.append(level(10, 10, 5, "Block", moves=34, gravity=left,
                   generator=generators(10, 10, [(9, r) for r in range(10)]),
                   block=Board(10, 10).rect(0, 0, 3, 9, 1)))
    L.append(level(12, 12, 6, moves=36, comment="the widest board"))

    # --- Cocoa Night: the last stretch -------------------------------------------------------
    L.append(level(12, 12, 5, "Jelly", moves=40, jelly=Board(12, 12).rect(0, 0, 11, 11, 1)
                   .rect(3, 3, 8, 8, 2)))
    L.append(level(12, 12, 5, "Block", moves=40, block=Board(12, 12).rect(0, 8, 11, 11, 1)
                   .rect(3, 10, 8, 11, 2).set(0, 7, 4).set(11, 7, 4)))
    s = holes(12, 12, [(x, r) for x in (5, 6) for r in range(4, 8)])
    L.append(level(12, 12, 6, "SugarDrop", moves=40, targetSugarDropsCount=5, slot=s,
                   generator=top_generators(12, 12, s), sugarDrop=exits(12, 12, slot=s),
                   powerup=Board(12, 12).set(2, 2, 6).set(9, 2, 6)))
    L.append(level(12, 12, 6, "Color", limit="Time", seconds=120,
                   countOfEachTargetCount=[25, 25, 25, 25, 0, 0], comment="the finale"))
    return L


def main():
    tuning = {}
    if os.path.exists(TUNING):
        with open(TUNING, encoding="utf-8") as f:
            tuning = json.load(f)
    all_levels = designs()
    os.makedirs(LEVELS, exist_ok=True)
    for name in os.listdir(LEVELS):
        if name.endswith(".json"):
            os.remove(os.path.join(LEVELS, name))
    for i, d in enumerate(all_levels, start=1):
        out = {"levelID": i}
        fields = build(d)
        t = tuning.get(str(i), {})
        for k in ("moveCount", "duration", "firstStarScore", "secondStarScore",
                  "thirdStarScore"):
            if k in t:
                fields[k] = t[k]
        fields.setdefault("firstStarScore", 500 + 40 * i)
        fields.setdefault("secondStarScore", fields["firstStarScore"] * 2)
        fields.setdefault("thirdStarScore", fields["firstStarScore"] * 3)
        if fields["limitation"] == "Moves":
            fields.pop("duration", None)
        else:
            fields.pop("moveCount", None)
        comment = fields.pop("comment", None)
        if comment:
            out["comment"] = comment
        order = ["width", "height", "chipCount", "buttonPortion", "target",
                 "targetSugarDropsCount", "countOfEachTargetCount", "limitation", "moveCount",
                 "duration", "firstStarScore", "secondStarScore", "thirdStarScore"]
        for k in order:
            if k in fields:
                out[k] = fields.pop(k)
        out.update(fields)
        with open(os.path.join(LEVELS, "%03d.json" % i), "w", encoding="utf-8") as f:
            f.write(dump(out))
    print("wrote %d levels" % len(all_levels), file=sys.stderr)


def dump(level):
    lines = ["{"]
    items = list(level.items())
    for n, (k, v) in enumerate(items):
        comma = "," if n + 1 < len(items) else ""
        if isinstance(v, list) and v and isinstance(v[0], str):
            pad = " " * (len(k) + 5)
            body = (",\n" + pad).join(json.dumps(r) for r in v)
            lines.append('  "%s": [%s]%s' % (k, body, comma))
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v, ensure_ascii=False), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
