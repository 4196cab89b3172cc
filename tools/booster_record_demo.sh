#!/bin/bash
# A player's booster uses in the real window, recorded and played again: under Xvfb, xdotool
# presses the spoon on the booster bar and taps a cell, then presses the hand and swipes a pair;
# `play --record` keeps it, `run --replay` plays it headless and `play --replay` shows it again.
# Run from the repo: xvfb-run -a -s "-screen 0 540x960x24" tools/booster_record_demo.sh OUT_DIR
# (needs xvfb, xdotool and imagemagick; CHIPFALL=path picks another binary). The points are
# window points of the default 540 x 960 window on tests/data/boosters/spoon.json.
set -u
OUT=${1:-/tmp/booster-record}; mkdir -p "$OUT"
BIN=${CHIPFALL:-./build/chipfall}
BOARD=tests/data/boosters/spoon.json
export XDG_RUNTIME_DIR=$OUT/xdg; mkdir -p "$XDG_RUNTIME_DIR"
rm -f "$OUT/play.json" "$OUT/window.png" "$OUT/replay.png"

"$BIN" play --level "$BOARD" --seed 5 --give spoon=1 --give hand=1 --silent \
    --record "$OUT/play.json" --after 5 --screenshot "$OUT/window.png" > "$OUT/game.log" 2>&1 &
PID=$!
sleep 2
W=$(xdotool search --name Chipfall 2>/dev/null | head -1)
click() { xdotool mousemove --window "$W" "$1" "$2" click 1; }
sleep 2                                    # the board glides in and rests
click 62 880                               # the spoon on the booster bar
sleep 1.5
click 232 543                              # cell 2,2: the block and the jelly under it
sleep 2
click 286 880                              # the hand
sleep 1.5
xdotool mousemove --window "$W" 80 695 mousedown 1; sleep 0.1    # cell 0,0 ...
xdotool mousemove --window "$W" 130 695; sleep 0.1
xdotool mousemove --window "$W" 180 695; sleep 0.2; xdotool mouseup 1   # ... swapped right
wait $PID; echo "play --record: exit $?"

echo "recorded moves:"
python3 -c 'import json,sys; [print("  ", m) for m in json.load(open(sys.argv[1]))["moves"]]' \
    "$OUT/play.json"
"$BIN" run --replay "$OUT/play.json" > "$OUT/replay-summary.json"; echo "run --replay: exit $?"
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print("   inventory after the replay: spoon", s["inventory"]["spoon"], "hand", s["inventory"]["hand"]); print("   blocks", s["blocks"]); print("   jelly", s["jelly"])' \
    "$OUT/replay-summary.json"
"$BIN" play --replay "$OUT/play.json" --silent --after 4 --screenshot "$OUT/replay.png" \
    >> "$OUT/game.log" 2>&1; echo "play --replay: exit $?"
echo "pixels that differ between the played and the replayed window's last frame:" \
    "$(compare -metric AE "$OUT/window.png" "$OUT/replay.png" "$OUT/difference.png" 2>&1)"
echo "screenshots in $OUT"
