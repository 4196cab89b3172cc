#!/bin/sh
# Peak resident memory of the desktop game: a whole level played by the greedy bot in the real
# window, under Xvfb, until it is won or lost. The game's /proc status is polled for its
# high-water mark (VmHWM) until it exits; one line per level.
#
#   scripts/peak_memory.sh [CHIPFALL] [LEVEL...]
#
# Levels default to 10 (9 x 9) and 60 (12 x 12). CHIPFALL_RENDERER=software picks SDL's
# software renderer instead of the accelerated one (Mesa's under Xvfb). Needs xvfb-run.
set -eu
chipfall=$(realpath "${1:-build/chipfall}")
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 10 60
[ -x "$chipfall" ] || { echo "no chipfall binary at $chipfall" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: scripts/deps.sh --demo" >&2; exit 2; }
levels=$(cd "$(dirname "$0")/../data/levels" && pwd)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

for level in "$@"; do
    case $level in
        *[!0-9]* | '') echo "not a level number: $level" >&2; exit 2 ;;
    esac
    file=$levels/$(printf %03d "$level").json
    size=$(sed -n 's/^ *"\(width\|height\)": *\([0-9]*\).*/\2/p' "$file" 2>/dev/null | paste -sd x)
    XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 540x960x24" sh -c '
        set -eu
        "$0" --seed 1 play --level "$1" --bot greedy --until end &
        game=$!
        hwm=0
        ticks=0
        start=$(date +%s.%N)
        # VmHWM only grows; the last reading before the process goes is its peak (to the poll).
        # A process that has exited (gone, or a zombie) has none.
        while :; do
            kb=$(awk "/^VmHWM:/ {print \$2}" "/proc/$game/status" 2>/dev/null || true)
            [ -n "$kb" ] || break
            [ "$kb" -gt "$hwm" ] && hwm=$kb
            # utime + stime, fields 14 and 15 after the parenthesised name.
            t=$(sed "s/^.*) //" "/proc/$game/stat" 2>/dev/null | awk "{print \$12 + \$13}" || true)
            [ -n "$t" ] && ticks=$t
            sleep 0.05
        done
        status=0
        wait "$game" || status=$?
        end=$(date +%s.%N)
        if [ "$status" -ne 0 ]; then
            echo "chipfall exited with $status on level $1" >&2
            exit "$status"
        fi
        awk -v kb="$hwm" -v level="$1" -v size="$2" -v t0="$start" -v t1="$end" -v ticks="$ticks" \
            -v hz="$(getconf CLK_TCK)" "BEGIN {
                wall = t1 - t0
                cpu = wall > 0 ? 100 * ticks / hz / wall : 0
                printf \"peak resident memory: %.1f MiB (level %s, %s, %.0f s in the window, %.0f%% of a core)\\n\",
                    kb / 1024, level, size, wall, cpu
            }"
    ' "$chipfall" "$level" "${size:-?}"
done
