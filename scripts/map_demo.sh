#!/bin/sh
# A person's session with the level map, under Xvfb with real mouse input: the map at its start,
# a tap on the current level and its popup, a tap on a locked level, the map dragged up to a
# later section and back, and the level started from its popup's play button; then, offscreen,
# the joints between the sections. Screenshots go to OUT_DIR (default map-demo/).
#
#   scripts/map_demo.sh [CHIPFALL] [OUT_DIR]
set -eu
chipfall=$(realpath "${1:-build/chipfall}")
out=$(realpath -m "${2:-map-demo}")
mkdir -p "$out"
save=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$save" "$runtime"' EXIT
# A player at level 12 who has won the first eleven levels.
cp "$(dirname "$0")/demo_prefs.json" "$save/prefs.json"

XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 540x960x24" sh -c '
    set -eu
    "$0" --save-dir "$1" &
    game=$!
    shot() { import -window root "$2/$1.png"; }
    sleep 12                              # the loading scene waits 5 to 11 s
    xdotool mousemove 270 480 click 1     # the start scene'"'"'s play button
    sleep 3
    # A drag that holds still before it lets go leaves no inertia behind.
    drag() {
        xdotool mousemove 270 "$1" mousedown 1
        for step in 1 2 3 4 5 6 7 8 9 10; do
            xdotool mousemove 270 $(( $1 + ($2 - $1) * step / 10 ))
            sleep 0.03
        done
        sleep 0.3
        xdotool mouseup 1
        sleep 0.5
    }
    shot 1-map-at-start "$2"
    # The tap comes first, while the map stands where it opened: how far a drag scrolls depends
    # on the frames it spans, so a point found after scrolling would be a guess.
    xdotool mousemove 297 680 click 1     # the button of level 12
    sleep 1.5
    shot 2-level-popup "$2"
    xdotool mousemove 472 215 click 1     # the popup'"'"'s close button
    sleep 1
    xdotool mousemove 365 578 click 1     # level 13, locked: its padlock rattles, nothing opens
    sleep 0.1
    shot 2b-locked-level-tapped "$2"
    sleep 1
    shot 2c-map-after-the-locked-tap "$2"
    drag 250 850
    drag 250 850
    shot 3-map-scrolled-up "$2"
    drag 850 250
    drag 850 250
    shot 4-map-back "$2"
    xdotool mousemove 260 880 click 1     # 继续冒险: the current level'"'"'s popup again
    sleep 1.5
    xdotool mousemove 270 680 click 1     # the popup'"'"'s play button
    sleep 5
    shot 5-level-started "$2"
    xdotool key F10
    wait $game
' "$chipfall" "$save" "$out"
# Offscreen, where each section meets the next: the band across the joint blends their ground
# and road through colours as vivid as both.
for progress in 10 20 30 40 50 60; do
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$runtime "$chipfall" \
        shot "$out/6-joint-above-level-$progress.png" --progress "$progress" --scroll -300
done
echo "screenshots in $out"
