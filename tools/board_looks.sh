#!/bin/bash
# The board as a player sees it, for looking at closely: every blocker at each layer count, new
# chips coming in from behind the frame, a blast's knock-back beside the frame and a hole, first as offscreen shots (large,
# to zoom in), then in a real window under Xvfb with a real swipe (xdotool) and the bot playing
# on, once on OpenGL and once on the software renderer, a screenshot every 0.12 s. Contact sheets
# (montage) of each set go beside the shots.
#
#   tools/board_looks.sh [OUT_DIR]      (needs xvfb, xdotool and imagemagick: deps.sh --demo)
#
# CHIPFALL=path picks another binary (default build/chipfall). The swipe's window points are
# those of the blockers' 9 x 9 board in the default 540 x 960 window.
set -eu
OUT=$(realpath -m "${1:-board-looks}")
BIN=$(realpath "${CHIPFALL:-build/chipfall}")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$OUT/shots" "$OUT/window-gl" "$OUT/window-software"

# Offscreen: every blocker and board feature on one board, portrait and landscape, large.
"$BIN" shot "$OUT/shots/blockers.png" --level "$ROOT/tests/data/looks/blockers.json" \
    --frames 240 --size 1080x1920
"$BIN" shot "$OUT/shots/blockers-landscape.png" --level "$ROOT/tests/data/looks/blockers.json" \
    --frames 240 --size 1920x1080
# Campaign levels with blocks, jelly, branches, weeds and stones.
for level in 14 20 26 34 18 42; do
    "$BIN" shot "$OUT/shots/level-$level.png" --level "$level" --frames 240
done
montage "$OUT"/shots/level-*.png -tile 3x2 -geometry 360x640+2+2 "$OUT/shots/levels-sheet.png"
# Two bombs swapped beside a hole inside the board: no chip they throw, nor one sliding past
# the hole's corners as the board refills (frames 52 to 56), shows over it.
for frames in 30 32 34 36 50 52 54 56; do
    "$BIN" shot "$OUT/shots/hole-$frames.png" --level "$ROOT/tests/data/looks/holes.json" \
        --swap 2,3,left --frames "$frames" --size 1080x1920
done
montage "$OUT"/shots/hole-*.png -crop 1080x1000+0+450 -tile 4x2 -geometry 400x370+2+2 \
    "$OUT/shots/hole-sheet.png"
# A refill: the bot's third move on level 40 and the chips that come in after it.
for frames in 40 46 52 58 64 70; do
    "$BIN" --seed 3 shot "$OUT/shots/refill-$frames.png" --level 40 --bot greedy --moves 3 \
        --frames "$frames" --size 1080x1920
done
montage "$OUT"/shots/refill-*.png -crop 1080x700+0+380 -tile 3x2 -geometry 540x350+2+2 \
    "$OUT/shots/refill-sheet.png"

# A real window: a swipe with the mouse, then the bot's moves, screenshots along the way.
window() {
    local renderer=$1 dir=$2
    XDG_RUNTIME_DIR=$(mktemp -d) CHIPFALL_RENDERER=$renderer xvfb-run -a \
        -s "-screen 0 540x960x24" bash -c '
        set -eu
        "$0" --seed 3 play --level 40 --silent --bot greedy --moves 4 --after 2 &
        game=$!
        sleep 4                                     # the board is built and the camera is in
        for i in $(seq -w 1 30); do import -window root "$1/w$i.png"; sleep 0.12; done
        wait $game
    ' "$BIN" "$dir"
    montage "$dir"/w0[1-9].png "$dir"/w1[0-2].png -tile 6x2 -geometry 270x480+2+2 \
        "$dir/sheet.png"
}
window opengl "$OUT/window-gl"
window software "$OUT/window-software"

# And a player's own swipe on the blockers' board: cell 6,3 dragged right (the greedy bot's
# first move at this seed), a match on jelly.
XDG_RUNTIME_DIR=$(mktemp -d) xvfb-run -a -s "-screen 0 540x960x24" bash -c '
    set -eu
    "$0" --seed 3 play --level "$2" --silent --after 3 &
    game=$!
    sleep 4
    import -window root "$1/swipe-before.png"
    xdotool mousemove 377 515 mousedown 1; sleep 0.1
    xdotool mousemove 400 515; sleep 0.1
    xdotool mousemove 430 515; sleep 0.2; xdotool mouseup 1
    for i in 1 2 3 4 5 6; do import -window root "$1/swipe-$i.png"; sleep 0.15; done
    kill $game 2>/dev/null || true
    wait $game 2>/dev/null || true
' "$BIN" "$OUT/window-gl" "$ROOT/tests/data/looks/blockers.json"
echo "shots in $OUT"
