#!/bin/bash
# A player's session under Xvfb with real clicks and keys (xdotool); a screenshot at each step.
# Run from the repo: xvfb-run -a -s "-screen 0 540x960x24" tools/ui_tour.sh OUT_DIR
# (needs xvfb, xdotool and imagemagick; CHIPFALL=path picks another binary). The clicks are
# window points for the default 540 x 960 window and the seed 7.
OUT=${1:-/tmp/tour}; mkdir -p "$OUT"
BIN=${CHIPFALL:-./build/chipfall}
export XDG_RUNTIME_DIR=$OUT/xdg; mkdir -p "$XDG_RUNTIME_DIR"
rm -rf "$OUT/save"
"$BIN" --save-dir "$OUT/save" --seed 7 > "$OUT/game.log" 2>&1 &
PID=$!
sleep 2
W=$(xdotool search --name Chipfall | head -1)
shot() { import -window root "$OUT/$1.png"; }
click() { xdotool mousemove --window "$W" "$1" "$2" click 1; }
shot 01_loading
sleep 11                                   # the loading scene waits 5 to 11 s
shot 02_consent
click 380 699                              # 同意: the channel's privacy consent
sleep 1
shot 03_start
click 270 480                              # 开始游戏
sleep 5                                    # first start: straight into level 1
shot 04_level1
xdotool mousemove --window "$W" 199 463 mousedown 1; sleep 0.1
xdotool mousemove --window "$W" 199 430; sleep 0.1
xdotool mousemove --window "$W" 199 390; sleep 0.2; xdotool mouseup 1   # a swap
sleep 0.7
shot 05_swap_bubbles
sleep 2
shot 06_after_swap
xdotool key --window "$W" F1               # the debug overlay
sleep 1
shot 07_debug
click 139 86                               # "Complete the level"
sleep 0.5
xdotool key --window "$W" F1
sleep 6
shot 08_win_ad                             # the win popup asked for a banner and an interstitial
click 455 50                               # 关闭: the interstitial
sleep 1
shot 08_win
click 270 690                              # 地图
sleep 3
shot 09_levellist
click 260 780                              # 继续冒险 (above the banner): level 2's popup
sleep 1.5
shot 10_popup
click 270 720                              # 开始: level 2
sleep 5
shot 11_level2
click 490 910                              # the pause button
sleep 1
shot 12_pause
xdotool key --window "$W" F10              # quit
sleep 1
kill $PID 2>/dev/null || true             # F10 has usually closed it already
wait $PID 2>/dev/null || true
echo "screenshots in $OUT"
