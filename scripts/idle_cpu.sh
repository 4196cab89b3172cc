#!/bin/sh
# What the desktop game costs while nothing moves on screen: the share of one core the whole
# process uses, under Xvfb, (1) on the level map after the start scene's play button, (2) on a
# board at rest (a level started with no moves made). Each is read over SECONDS seconds (default
# 10) once the screen has settled; one line each.
#
#   scripts/idle_cpu.sh [CHIPFALL] [SECONDS]
#
# CHIPFALL_RENDERER=software picks SDL's software renderer instead of the accelerated one
# (Mesa's under Xvfb). Needs xvfb-run and xdotool (scripts/deps.sh --demo).
set -eu
chipfall=$(realpath "${1:-build/chipfall}")
window=${2:-10}
[ -x "$chipfall" ] || { echo "no chipfall binary at $chipfall" >&2; exit 2; }
for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null || { echo "$tool is missing: scripts/deps.sh --demo" >&2; exit 2; }
done
save=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$save" "$runtime"' EXIT
# A player at level 12 who has won the first eleven levels.
cp "$(dirname "$0")/demo_prefs.json" "$save/prefs.json"

XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 540x960x24" sh -c '
    set -eu
    chipfall=$0 save=$1 window=$2
    hz=$(getconf CLK_TCK)
    # utime + stime of a process, fields 14 and 15 (after the parenthesised name).
    ticks() { sed "s/^.*) //" "/proc/$1/stat" | awk "{print \$12 + \$13}"; }
    # The share of a core the process used over the window.
    measure() {
        t0=$(ticks "$1"); w0=$(date +%s.%N)
        sleep "$window"
        t1=$(ticks "$1"); w1=$(date +%s.%N)
        awk -v a="$t0" -v b="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v what="$2" \
            "BEGIN { printf \"%s: %.1f%% of one core over %.0f s\\n\", what, 100 * (b - a) / hz / (w1 - w0), w1 - w0 }"
    }

    "$chipfall" --save-dir "$save" play --silent &
    game=$!
    sleep 12                              # the loading scene waits 5 to 11 s
    xdotool mousemove 270 480 click 1     # the start scene'"'"'s play button
    xdotool mousemove 10 10               # the pointer rests off the map
    sleep 6
    measure "$game" "idle on the level map"
    kill "$game"; wait "$game" 2>/dev/null || true

    "$chipfall" --seed 1 play --level 10 --silent &
    game=$!
    sleep 16                              # the board is built, the camera glides in, the hint
                                          # comes after 5 s of rest and wiggles 2.4 s
    measure "$game" "idle on a resting board (level 10)"
    kill "$game"; wait "$game" 2>/dev/null || true
' "$chipfall" "$save" "$window"
