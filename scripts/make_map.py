#!/usr/bin/env python3
"""Writes data/map.json: the level map's sections, their props and the level button.

Each section is a strip of the map's width whose road winds from its bottom joint (0, 0) to its
top joint (0, height); the level slots sit on the road, the scenery is scattered beside it with a
fixed seed, so the file comes out the same every time. Edit the tables below and run
`python3 scripts/make_map.py`; the JSON is what the game reads and what is committed.
"""

import json
import math
import os
import random

MAP_SIZE = 1024  # pixels, 100 to a world unit
HALF = MAP_SIZE / 200
HEIGHT = 20.0
SLOTS = 10
PATH_WIDTH = 0.7
# How far beyond the map's sides scenery goes, and how much of a section's scenery it gets on
# each side.
WING = 6.0
WING_SHARE = 0.5

PROPS = {
    "tree": [
        {"shape": "roundedSquare", "size": [0.22, 0.65], "offset": [0, 0.32], "color": "trunk"},
        {"shape": "circle", "size": [1.0, 0.95], "offset": [0, 0.95], "color": "leaf"},
        {"shape": "circle", "size": [0.62, 0.6], "offset": [-0.32, 0.78], "color": "leaf2"},
        {"shape": "circle", "size": [0.5, 0.5], "offset": [0.3, 1.15], "color": "leaf2"},
    ],
    "pine": [
        {"shape": "roundedSquare", "size": [0.18, 0.4], "offset": [0, 0.2], "color": "trunk"},
        {"shape": "triangle", "size": [1.1, 0.8], "offset": [0, 0.7], "color": "leaf"},
        {"shape": "triangle", "size": [0.86, 0.7], "offset": [0, 1.1], "color": "leaf"},
        {"shape": "triangle", "size": [0.6, 0.55], "offset": [0, 1.45], "color": "leaf2"},
    ],
    "snowpine": [
        {"shape": "roundedSquare", "size": [0.18, 0.4], "offset": [0, 0.2], "color": "trunk"},
        {"shape": "triangle", "size": [1.1, 0.8], "offset": [0, 0.7], "color": "leaf"},
        {"shape": "triangle", "size": [0.86, 0.7], "offset": [0, 1.1], "color": "leaf"},
        {"shape": "triangle", "size": [0.6, 0.55], "offset": [0, 1.45], "color": "leaf2"},
        {"shape": "triangle", "size": [0.3, 0.25], "offset": [0, 1.62], "color": "snow"},
    ],
    "bush": [
        {"shape": "blob", "size": [0.9, 0.55], "offset": [0, 0.27], "color": "leaf2"},
        {"shape": "circle", "size": [0.14, 0.14], "offset": [-0.2, 0.35], "color": "flower"},
        {"shape": "circle", "size": [0.12, 0.12], "offset": [0.18, 0.42], "color": "flower2"},
    ],
    "flower": [
        {"shape": "roundedSquare", "size": [0.05, 0.32], "offset": [0, 0.16], "color": "leaf"},
        {"shape": "circle", "size": [0.26, 0.26], "offset": [0, 0.36], "color": "flower",
         "glyph": "dot", "glyphColor": "flower2"},
    ],
    "lollipop": [
        {"shape": "roundedSquare", "size": [0.08, 0.9], "offset": [0, 0.45], "color": "#fff8ee"},
        {"shape": "circle", "size": [0.72, 0.72], "offset": [0, 1.0], "color": "candy",
         "glyph": "spiral", "glyphColor": "candy2", "outline": "candy2"},
    ],
    "gumdrop": [
        {"shape": "blob", "size": [0.6, 0.5], "offset": [0, 0.25], "color": "candy"},
        {"shape": "circle", "size": [0.14, 0.1], "offset": [-0.1, 0.38], "color": "#ffffffaa"},
    ],
    "mushroom": [
        {"shape": "roundedSquare", "size": [0.2, 0.32], "offset": [0, 0.16], "color": "#f6ecd8"},
        {"shape": "circle", "size": [0.66, 0.42], "offset": [0, 0.38], "color": "candy",
         "glyph": "dot", "glyphColor": "candy2"},
    ],
    "pond": [
        {"shape": "circle", "size": [2.6, 1.3], "offset": [0, 0], "color": "waterEdge"},
        {"shape": "circle", "size": [2.4, 1.12], "offset": [0, 0], "color": "water"},
        {"shape": "circle", "size": [1.2, 0.36], "offset": [-0.3, 0.2], "color": "waterLight"},
    ],
    "hill": [
        {"shape": "circle", "size": [3.2, 1.7], "offset": [0, 0.3], "color": "hill"},
        {"shape": "circle", "size": [1.6, 0.7], "offset": [-0.5, 0.7], "color": "hillLight"},
    ],
    "rock": [
        {"shape": "pentagon", "size": [0.62, 0.46], "offset": [0, 0.2], "color": "rock"},
        {"shape": "circle", "size": [0.2, 0.1], "offset": [-0.1, 0.3], "color": "#ffffff55"},
    ],
    "cactus": [
        {"shape": "roundedSquare", "size": [0.3, 1.0], "offset": [0, 0.5], "color": "leaf"},
        {"shape": "roundedSquare", "size": [0.2, 0.45], "offset": [-0.3, 0.62], "color": "leaf"},
        {"shape": "roundedSquare", "size": [0.2, 0.4], "offset": [0.3, 0.72], "color": "leaf2"},
    ],
    "cottage": [
        {"shape": "square", "size": [0.9, 0.62], "offset": [0, 0.31], "color": "trunk"},
        {"shape": "triangle", "size": [1.15, 0.6], "offset": [0, 0.9], "color": "candy2"},
        {"shape": "roundedSquare", "size": [0.22, 0.34], "offset": [0, 0.17], "color": "candy"},
        {"shape": "circle", "size": [0.16, 0.16], "offset": [0.26, 0.42], "color": "flower2"},
    ],
    "star": [
        {"shape": "star", "size": [0.3, 0.3], "offset": [0, 0], "color": "accent"},
    ],
    "cloud": [
        {"shape": "circle", "size": [0.9, 0.5], "offset": [0, 0], "color": "cloud"},
        {"shape": "circle", "size": [0.6, 0.45], "offset": [0.4, 0.12], "color": "cloud"},
        {"shape": "circle", "size": [0.55, 0.4], "offset": [-0.38, 0.08], "color": "cloud"},
    ],
}

# Props that take room on the ground, by how far they reach from their base.
RADIUS = {"tree": 0.6, "pine": 0.6, "snowpine": 0.6, "bush": 0.5, "flower": 0.2,
          "lollipop": 0.45, "gumdrop": 0.35, "mushroom": 0.35, "pond": 1.4, "hill": 1.6,
          "rock": 0.35, "cactus": 0.45, "cottage": 0.65, "star": 0.2, "cloud": 0.7}

SECTIONS = [
    {"name": "Sugar Meadow", "amp": 2.6, "waves": 3,
     "palette": {"ground": "#86c96f", "path": "#f6e7bf", "pathEdge": "#c9a56a",
                 "pathDot": "#ffffff", "leaf": "#3d8f46", "leaf2": "#58b055", "trunk": "#7a5230",
                 "flower": "#ff77a8", "flower2": "#ffe04d", "water": "#56b1e6",
                 "waterEdge": "#3f8fc0", "waterLight": "#b5e3f8", "hill": "#72bb5f",
                 "hillLight": "#8fd079", "rock": "#9aa3a8", "candy": "#ff5d8f",
                 "candy2": "#ffffff"},
     "background": "#2f5a3a",
     "scenery": {"tree": 7, "bush": 5, "flower": 8, "pond": 1, "hill": 1, "rock": 2,
                 "lollipop": 1}},
    {"name": "Candy Grove", "amp": 3.0, "waves": 2,
     "palette": {"ground": "#f3a9c8", "path": "#fff4dc", "pathEdge": "#d889ad",
                 "pathDot": "#ff6fa3", "leaf": "#7ab86a", "leaf2": "#a5d37d", "trunk": "#8a4b2f",
                 "flower": "#ffffff", "flower2": "#ff3f78", "candy": "#ff4f7b",
                 "candy2": "#ffffff", "rock": "#c88aa6", "hill": "#eb94ba",
                 "hillLight": "#f7bcd5"},
     "background": "#5a2a48",
     "scenery": {"lollipop": 7, "gumdrop": 8, "mushroom": 4, "tree": 3, "cottage": 1,
                 "hill": 1}},
    {"name": "Lemonade Lake", "amp": 2.8, "waves": 3,
     "palette": {"ground": "#9fdcc8", "path": "#fff8d8", "pathEdge": "#5fae9a",
                 "pathDot": "#ffe35c", "leaf": "#2f8a6a", "leaf2": "#49a982", "trunk": "#6e4b2a",
                 "water": "#3f93d8", "waterEdge": "#2e6fa8", "waterLight": "#a6d8ff",
                 "rock": "#8c9aa3", "flower": "#ffe35c", "flower2": "#ffffff",
                 "hill": "#86cdb6", "hillLight": "#a9e3d1"},
     "background": "#1f4a5a",
     "scenery": {"pond": 3, "tree": 5, "bush": 4, "rock": 4, "flower": 5, "hill": 1}},
    {"name": "Caramel Orchard", "amp": 3.1, "waves": 2,
     "palette": {"ground": "#e6b165", "path": "#fff0cf", "pathEdge": "#b57f3d",
                 "pathDot": "#ffffff", "leaf": "#d2582a", "leaf2": "#eb973a", "trunk": "#6b3f22",
                 "flower": "#ffd23c", "flower2": "#ffffff", "rock": "#a87a4e",
                 "hill": "#d99d52", "hillLight": "#f0bd74", "candy": "#c2442e",
                 "candy2": "#fff3da"},
     "background": "#5a3416",
     "scenery": {"tree": 9, "bush": 5, "rock": 3, "hill": 2, "cottage": 1, "mushroom": 2}},
    {"name": "Honey Dunes", "amp": 2.7, "waves": 3,
     "palette": {"ground": "#f2d684", "path": "#fffaf0", "pathEdge": "#d1a850",
                 "pathDot": "#e7903b", "leaf": "#5c9d48", "leaf2": "#77b85f", "trunk": "#8a5a32",
                 "rock": "#c98f4b", "hill": "#e9c46a", "hillLight": "#f7dc8f",
                 "water": "#4fb6d8", "waterEdge": "#3a8fb0", "waterLight": "#b8ecff",
                 "candy": "#e7903b", "candy2": "#ffffff"},
     "background": "#5e4a1c",
     "scenery": {"cactus": 7, "rock": 6, "hill": 2, "pond": 1, "gumdrop": 3}},
    {"name": "Frosting Peaks", "amp": 2.9, "waves": 2,
     "palette": {"ground": "#e4f0fa", "path": "#bcd8ef", "pathEdge": "#8fb3d4",
                 "pathDot": "#ffffff", "leaf": "#2f6e62", "leaf2": "#3f8a7a", "trunk": "#5b4030",
                 "snow": "#ffffff", "rock": "#9fb2c4", "hill": "#cfe2f3",
                 "hillLight": "#f4faff", "water": "#7cc4ee", "waterEdge": "#5a9fcc",
                 "waterLight": "#e3f4ff", "candy": "#e94f6f", "candy2": "#ffffff"},
     "background": "#2a3f5e",
     "scenery": {"snowpine": 10, "rock": 4, "hill": 2, "pond": 1, "lollipop": 2}},
    {"name": "Cocoa Night", "amp": 3.0, "waves": 3,
     "palette": {"ground": "#4b3361", "path": "#d8ab78", "pathEdge": "#8e6240",
                 "pathDot": "#fff1b8", "leaf": "#2c6b5c", "leaf2": "#3e8a72", "trunk": "#3b2418",
                 "accent": "#ffe680", "cloud": "#6d5588", "rock": "#6f5b80",
                 "candy": "#ff7ab0", "candy2": "#fff1f8", "flower": "#ffe680",
                 "flower2": "#ffffff", "hill": "#5a3f73", "hillLight": "#6e5289"},
     "background": "#21142e",
     "scenery": {"star": 10, "cloud": 3, "pine": 5, "mushroom": 4, "cottage": 1, "hill": 1}},
]


def road_x(section, y):
    # The road runs straight up through both joints, so that sections join without a kink.
    t = y / HEIGHT
    t = t - math.sin(2 * math.pi * t) / (2 * math.pi)
    return section["amp"] * math.sin(section["waves"] * math.pi * t)


def road(section):
    steps = 80
    pts = []
    for i in range(steps + 1):
        y = HEIGHT * i / steps
        pts.append([round(road_x(section, y), 3), round(y, 3)])
    pts[0] = [0, 0]
    pts[-1] = [0, HEIGHT]
    return pts


def slots(section, first=False):
    out = []
    for i in range(SLOTS):
        # The first level of the map stands clear of the bar along the bottom of the screen.
        y = 4.0 + i * 1.65 if first else HEIGHT * (i + 0.7) / (SLOTS + 0.4)
        out.append([round(road_x(section, y), 3), round(y, 3)])
    return out


def distance_to_road(section, x, y):
    best = 1e9
    for i in range(200):
        yy = HEIGHT * i / 199
        best = min(best, math.hypot(x - road_x(section, yy), y - yy))
    return best


def scatter(section, rng, xs=(-HALF + 0.3, HALF - 0.3), share=1.0, placed=None):
    placed = [] if placed is None else placed
    # Big props first, so that small ones fill in around them.
    order = sorted(section["scenery"].items(), key=lambda kv: -RADIUS[kv[0]])
    for prop, count in order:
        for _ in range(int(round(count * share))):
            for _attempt in range(400):
                r = RADIUS[prop]
                x = rng.uniform(*xs)
                y = rng.uniform(0.5, HEIGHT - 1.2)
                if distance_to_road(section, x, y + 0.3) < r + 0.9:
                    continue
                if any(math.hypot(x - p["at"][0], y - p["at"][1]) < r + RADIUS[p["prop"]] * 0.8
                       for p in placed):
                    continue
                scale = round(rng.uniform(0.85, 1.2), 2)
                entry = {"prop": prop, "at": [round(x, 2), round(y, 2)], "scale": scale}
                if rng.random() < 0.5:
                    entry["flip"] = True
                placed.append(entry)
                break
    placed.sort(key=lambda p: (-p["at"][1], p["at"][0]))
    return placed


def wings(section, seed):
    """Scenery beside the map's sides, which a landscape window shows around the map."""
    rng = random.Random(seed)
    placed = []
    for xs in ((-HALF - WING, -HALF - 0.2), (HALF + 0.2, HALF + WING)):
        scatter(section, rng, xs, WING_SHARE, placed)
    return placed


GOAL_LOOKS = [
    # score: an orange button with a star
    {"background": {"color": "#f39c2b"},
     "icon": {"shape": "star", "color": "#ffe14d"}},
    # jelly: pink with a jelly tile
    {"background": {"color": "#e05fa8"},
     "icon": {"shape": "roundedSquare", "color": "#ffa8d6", "glyph": "dot",
              "glyphColor": "#ffffff"}},
    # blocks: blue with an ice block
    {"background": {"color": "#3f97d6"},
     "icon": {"shape": "square", "color": "#dff4ff", "glyph": "cross",
              "glyphColor": "#3f97d6"}},
    # colours: purple with a ring of colours
    {"background": {"color": "#8b57d3"},
     "icon": {"shape": "hexagon", "color": "#ffd94a", "glyph": "ring",
              "glyphColor": "#ff5d8f"}},
    # sugar drops: green with a drop
    {"background": {"color": "#2fae78"},
     "icon": {"shape": "drop", "color": "#ff8fbb", "glyph": "arrow",
              "glyphColor": "#ffffff"}},
]

BUTTON = {
    "tag": "LevelButton",
    "components": [{
        "type": "LevelButton",
        "targets": ["None", "Jelly", "Block", "Color", "SugarDrop"],
        "sprites": GOAL_LOOKS,
        "locked_sprite": {"background": {"color": "#8a8796"}, "number": "#d4d2de"},
    }],
    "collider": {"radius": 0.62},
    "clips": {"Idle": {"length": 1.0, "wrap": "loop", "repeats": 4, "tracks": [
        {"path": "BG", "property": "scale",
         "keys": [[0, [1, 1, 1]], [0.5, [1.16, 1.16, 1]], [1.0, [1, 1, 1]]]}]},
        # A tap on a locked level: the lock rattles and the button shudders, then all is still.
        "LockShake": {"length": 0.42, "tracks": [
            {"path": "Lock", "property": "rotation",
             "keys": [[0, 0], [0.05, -22], [0.12, 18], [0.2, -13], [0.28, 8], [0.35, -3],
                      [0.42, 0]]},
            {"path": "Lock", "property": "scale",
             "keys": [[0, [1, 1, 1]], [0.06, [1.25, 1.25, 1]], [0.42, [1, 1, 1]]]},
            {"path": "BG", "property": "position",
             "keys": [[0, [0, 0, 0]], [0.05, [-0.06, 0, 0]], [0.12, [0.05, 0, 0]],
                      [0.2, [-0.035, 0, 0]], [0.28, [0.02, 0, 0]], [0.42, [0, 0, 0]]]}]}},
    "unscaled": True,
    "children": [
        {"name": "Shadow", "position": [0, -0.42],
         "sprite": {"shape": "circle", "size": [1.1, 0.42], "color": "#00000040",
                    "layer": "Foreground", "order": 0}},
        {"name": "BG",
         "sprite": {"shape": "circle", "size": [1.1, 1.1], "outline": "#ffffff",
                    "outlineWidth": 0.09, "layer": "Foreground", "order": 1},
         "children": [
             {"name": "Number", "position": [0, -0.02],
              "text": {"size": 0.5, "bold": True, "layer": "Foreground", "order": 3}},
             {"name": "Goal", "position": [0.42, 0.42],
              "sprite": {"shape": "star", "size": [0.42, 0.42], "outline": "#ffffff",
                         "outlineWidth": 0.05, "layer": "Foreground", "order": 4}},
         ]},
        # A padlock over the button's shoulder, shown while the level is locked.
        {"name": "Lock", "position": [0.4, 0.36], "active": False,
         "children": [
             {"name": "Shackle", "position": [0, 0.12],
              "sprite": {"shape": "ring", "size": [0.3, 0.34], "color": "#d9d4e6",
                         "outline": "#3d3850", "outlineWidth": 0.035, "layer": "Foreground",
                         "order": 6}},
             {"name": "Body", "position": [0, -0.06],
              "sprite": {"shape": "roundedSquare", "size": [0.42, 0.32], "color": "#ffc94a",
                         "outline": "#7a4a00", "outlineWidth": 0.04, "glyph": "dot",
                         "glyphColor": "#7a4a00", "layer": "Foreground", "order": 7}},
         ]},
        {"name": "Stars", "position": [0, -0.78],
         "components": [{"type": "ScoreStarFromMemory",
                         "filledStar": {"shape": "star", "size": [0.36, 0.36], "outline": "#7a4a00", "outlineWidth": 0.04, "color": "#ffd23c"},
                         "emptyStar": {"shape": "star", "size": [0.36, 0.36], "outline": "#7a4a00", "outlineWidth": 0.04, "color": "#5e5670"}}],
         "children": [
            {"name": "Star1", "position": [-0.36, 0.07],
             "sprite": {"shape": "star", "layer": "Foreground", "order": 5}},
            {"name": "Star2", "position": [0, -0.02],
             "sprite": {"shape": "star", "layer": "Foreground", "order": 5}},
            {"name": "Star3", "position": [0.36, 0.07],
             "sprite": {"shape": "star", "layer": "Foreground", "order": 5}},
        ]},
    ],
}


def main():
    rng = random.Random(20240611)
    locations = []
    for n, s in enumerate(SECTIONS):
        locations.append({
            "name": s["name"],
            "height": HEIGHT,
            "palette": s["palette"],
            "background": {"shape": "square", "color": s["background"], "aspect": 0.5625},
            "path": road(s),
            "slots": slots(s, first=n == 0),
            "scenery": scatter(s, rng) + wings(s, 20240611 + 100 * (n + 1)),
        })
    data = {
        "comment": "Written by scripts/make_map.py; edit the script and run it again.",
        "mapSize": MAP_SIZE,
        "friction": 10,
        "spawnOffset": 0.1,
        "pathWidth": PATH_WIDTH,
        "props": PROPS,
        "button": BUTTON,
        "locations": locations,
    }
    out = os.path.join(os.path.dirname(__file__), "..", "data", "map.json")
    with open(out, "w", encoding="utf-8") as f:
        f.write(compact_dump(data))
        f.write("\n")


def compact_dump(data):
    """JSON with short lists of numbers kept on one line."""
    text = json.dumps(data, indent=2, ensure_ascii=False)
    import re
    return re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)(?:,\s+(-?[\d.]+))?\s+\]",
                  lambda m: "[" + ", ".join(g for g in m.groups() if g is not None) + "]", text)


if __name__ == "__main__":
    main()
