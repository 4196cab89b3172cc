#!/usr/bin/env python3
"""Tunes the campaign with `chipfall sim`: limits until the greedy bot wins each level about as
often as its place in the campaign asks, then star scores from the scores it reached.

    python3 scripts/tune_levels.py [--chipfall build-rel/chipfall] [--rounds 4] [--plays 60]

Writes scripts/level_tuning.json and the level files (through make_levels.py). The bot's win
rate aimed at falls from 85 % on level 1 to 40 % on the last level; a level is never left below
25 %, so that every level is won by the greedy bot at least one time in five.
"""

import argparse
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
TUNING = os.path.join(HERE, "level_tuning.json")
LEVELS = os.path.join(ROOT, "data", "levels")


def aim(index, count):
    """The win rate a level aims at, by its place in the campaign."""
    t = (index - 1) / max(count - 1, 1)
    return 0.85 - 0.45 * t


def band(index, count):
    """The win rates a level may have without being tuned again: around its aim, never below
    25 %."""
    want = aim(index, count)
    return max(want - 0.12, 0.25), want + 0.15


def nice(v, step=50):
    return int(max(step, round(v / step) * step))


def score_at(quantiles, share):
    """The score that `share` of the plays stay below, from the 10/25/50/75/90 % points."""
    points = [(0.1, quantiles[0]), (0.25, quantiles[1]), (0.5, quantiles[2]),
              (0.75, quantiles[3]), (0.9, quantiles[4])]
    if share <= points[0][0]:
        return points[0][1] * share / points[0][0]
    for (a, sa), (b, sb) in zip(points, points[1:]):
        if share <= b:
            return sa + (sb - sa) * (share - a) / (b - a)
    return points[-1][1] * (1 + (share - 0.9))


def run_sim(chipfall, plays, seed):
    out = subprocess.run([chipfall, "--data", os.path.join(ROOT, "data"), "--seed", str(seed),
                          "sim", "--plays", str(plays), "--max-seconds", "600", "--json"],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout)["levels"]


def load_levels():
    levels = {}
    for name in sorted(os.listdir(LEVELS)):
        if name.endswith(".json"):
            with open(os.path.join(LEVELS, name), encoding="utf-8") as f:
                levels[len(levels) + 1] = json.load(f)
    return levels


def regenerate():
    subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--chipfall", default=os.path.join(ROOT, "build-rel", "chipfall"))
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--plays", type=int, default=60)
    ap.add_argument("--seed", type=int, default=1000)
    args = ap.parse_args()

    tuning = {}
    if os.path.exists(TUNING):
        with open(TUNING, encoding="utf-8") as f:
            tuning = json.load(f)
    regenerate()
    for round_ in range(args.rounds + 1):
        levels = load_levels()
        stats = run_sim(args.chipfall, args.plays, args.seed)
        last = round_ == args.rounds
        changed = 0
        for s in stats:
            n = s["level"]
            lvl = levels[n]
            t = tuning.setdefault(str(n), {})
            want = aim(n, len(levels))
            low, high = band(n, len(levels))
            win = s["winRate"]
            q = s["scoreQuantiles"]
            if lvl["target"] == "None" and not last:
                # A score goal: the first star is the goal, and the level ends once it is
                # reached, so it is moved until `want` of the plays reach it.
                goal = lvl["firstStarScore"]
                if win < low:
                    t["firstStarScore"] = nice(goal * (0.6 if win < 0.05 else 1 - (want - win) / 2), 10)
                    changed += 1
                elif win > high:
                    t["firstStarScore"] = nice(goal * (1 + (win - want)), 10)
                    changed += 1
            elif not last:
                key = "moveCount" if lvl["limitation"] == "Moves" else "duration"
                now = lvl[key]
                if win < low:
                    grow = 1.5 if win < 0.05 else 1 + (want - win)
                    t[key] = int(math.ceil(now * grow))
                    changed += 1
                elif win > high and now > 10:
                    t[key] = max(8, int(now * (1 - (win - want) / 2)))
                    changed += 1
            if last:
                # Stars: one for finishing, three for playing well.
                if lvl["target"] == "None":
                    first = lvl["firstStarScore"]
                    q = [max(v, first) for v in q]
                else:
                    # The goal is won only with the first star's score: keep it well below
                    # what a finishing play reaches.
                    first = nice(q[0] * 0.5)
                second = max(nice(q[2]), first + 50)
                third = max(nice(q[4]), second + 50)
                t["firstStarScore"], t["secondStarScore"], t["thirdStarScore"] = first, second, third
            print("round %d level %2d %-9s win %.2f (aim %.2f) %s" %
                  (round_, n, lvl["target"], win, want,
                   {k: v for k, v in t.items()}), file=sys.stderr)
        with open(TUNING, "w", encoding="utf-8") as f:
            json.dump(tuning, f, indent=1, sort_keys=True)
            f.write("\n")
        regenerate()
        print("round %d: %d limits changed" % (round_, changed), file=sys.stderr)


if __name__ == "__main__":
    main()
