#!/usr/bin/env python3
"""Writes the powerup fixture levels of this folder.

Every level is an 8 x 8 board of five colours without a ready-made match. A "single" level
holds one powerup that the swap 4,4,left sets off through a line of three (the colour-less
ones are set off by an area bomb beside them); a "mix" level holds the two chips of one mixing
rule of data/rules.json at (3, 4) and (4, 4), and the same swap brings the second onto the
first. Run:  chipfall run tests/data/powerups/FILE.json --swap 4,4,left
"""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
RULES = os.path.join(HERE, '..', '..', '..', 'data', 'rules.json')
SIZE = 8
CODES = {'SimpleBomb': 1, 'CrossBomb': 2, 'HLineBomb': 3, 'VLineBomb': 4, 'ColorBomb': 5,
         'UltraColorBomb': 6, 'RainbowHeart': 7, 'Ladybird': 8}


def snake(name):
    return re.sub(r'(?<!^)(?=[A-Z])', '_', name).lower()


def base_colours():
    # Neighbours along a row differ by 1 and along a column by 2 (mod 5): no line, no square.
    return [[(x + 2 * row) % 5 + 1 for x in range(SIZE)] for row in range(SIZE)]


def row_of(y):
    return SIZE - 1 - y


def level(comment, chips, powerups):
    return {
        "comment": comment,
        "levelID": 0,
        "width": SIZE, "height": SIZE, "chipCount": 5,
        "target": "None", "limitation": "Moves", "moveCount": 20,
        "firstStarScore": 100000, "secondStarScore": 200000, "thirdStarScore": 300000,
        "chip": [" ".join(str(c) for c in r) for r in chips],
        "powerup": [" ".join(str(p) for p in r) for r in powerups],
    }


def write(name, data):
    with open(os.path.join(HERE, name + '.json'), 'w') as f:
        json.dump(data, f, indent=2)
        f.write('\n')


def single(kind):
    chips = base_colours()
    powerups = [[0] * SIZE for _ in range(SIZE)]
    r = row_of(4)
    colour = chips[r][1]
    # (1, 4) and (2, 4) share the bomb's colour; the swap moves the bomb to (3, 4).
    chips[r][2] = colour
    chips[r][4] = colour
    chips[r][3] = colour % 5 + 1 if colour % 5 + 1 != colour else 2
    if kind in ('UltraColorBomb', 'RainbowHeart'):
        # Colour-less: an area bomb makes the line and its blast sets this one off.
        powerups[r][4] = CODES['SimpleBomb']
        powerups[row_of(5)][3] = CODES[kind]
        comment = "The swap 4,4,left sets off an area bomb whose blast sets off the " + kind + "."
    else:
        powerups[r][4] = CODES[kind]
        comment = "The swap 4,4,left lines the " + kind + " up with two chips of its colour."
    write(snake(kind), level(comment, chips, powerups))


def mix(target, partner, function):
    chips = base_colours()
    powerups = [[0] * SIZE for _ in range(SIZE)]
    r = row_of(4)
    powerups[r][3] = CODES[target]
    if partner != 'SimpleChip':
        powerups[r][4] = CODES[partner]
    comment = ("The swap 4,4,left brings the " + partner + " onto the " + target +
               ", which runs " + function + ".")
    write('mix_' + snake(target) + '_' + snake(partner), level(comment, chips, powerups))


def main():
    for kind in CODES:
        single(kind)
    with open(RULES) as f:
        rules = json.load(f)
    for m in rules['mixes']:
        mix(m['pair'][0], m['pair'][1], m['function'])


if __name__ == '__main__':
    main()
