#!/bin/bash
# The feedback around play in a real window under Xvfb, with real clicks (xdotool): the goal
# banner at a level start, sent off by a tap, callouts on big cascades, and the win page's stars.
# Run from the repo: xvfb-run -a -s "-screen 0 540x960x24" tools/feedback_shots.sh OUT_DIR
# (needs xvfb, xdotool and imagemagick; CHIPFALL=path picks another binary).
OUT=${1:-/tmp/feedback}; mkdir -p "$OUT"
BIN=${CHIPFALL:-./build/chipfall}
export XDG_RUNTIME_DIR=$OUT/xdg; mkdir -p "$XDG_RUNTIME_DIR"
shot() { import -window root "$OUT/$1.png"; }
window() { xdotool search --sync --name Chipfall | head -1; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# The banner at rest for each kind of goal and one to four colours, centred under its title,
# offscreen in portrait and landscape.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
for level in 1 3 4 7 5 12 40 16 "$ROOT/tests/data/looks/one_colour.json"; do
    name=$(basename "$level" .json)
    SDL_VIDEODRIVER=offscreen "$BIN" shot "$OUT/00_portrait_$name.png" --level "$level" --frames 40
    SDL_VIDEODRIVER=offscreen "$BIN" shot "$OUT/00_landscape_$name.png" --level "$level" \
        --frames 40 --size 960x540
done
montage "$OUT"/00_portrait_*.png -crop 540x300+0+330 -tile 3x3 -geometry 360x200+2+2 \
    "$OUT/00_banners_sheet.png"

# The banner with level 12's three colours and its limit; then a tap sends it off at once.
"$BIN" play --level 12 --seed 7 --silent > "$OUT/banner.log" 2>&1 &
PID=$!
W=$(window)
sleep 2.6                          # the board is built, the camera comes down, the banner slides in
shot 01_banner
xdotool mousemove --window "$W" 270 700 click 1
sleep 0.5
shot 02_banner_tapped_away
stop $PID

# The greedy bot plays level 1 to its end in the window: callouts on its big cascades, then the
# bonus and the win page, where the score counts up and the stars light one by one. A shot every
# two seconds (the window runs in real time, so the moments vary a little from run to run).
"$BIN" play --level 1 --seed 3 --bot greedy --silent > "$OUT/play.log" 2>&1 &
PID=$!
window > /dev/null
for i in $(seq -w 1 24); do
    sleep 2
    shot "03_play_$i"
done
stop $PID
echo "screenshots in $OUT"
