#!/bin/sh
# Headless speed of the simulator, as plays per second of `chipfall sim`, optionally beside a
# baseline build in the same run (compare figures as ratios: a loaded machine moves both alike).
#
#   scripts/sim_bench.sh [CHIPFALL [BASELINE_CHIPFALL]]     (default: build/chipfall)
#   scripts/sim_bench.sh --campaign [CHIPFALL]              the whole campaign, 1 and every core
#   scripts/sim_bench.sh --lookahead CHIPFALL [BASELINE]    the lookahead bot's 100 plays of level
#                                                           61 on two pinned cores, wall seconds
#
# Levels 20 (9 x 9) and 61 (12 x 12) on 1 and 2 threads pinned to cores with taskset, the median
# of SIM_BENCH_REPEATS runs (3) each, builds taking turns; then the scaling of level 20 on 1, 2, 4
# and 8 threads (plays per second against one thread); then, when chipfall_bench stands beside a
# binary, its frame figures: frames per play and the cost of a frame over a whole play, at rest
# and busy. Needs release builds (scripts/play.sh makes build/).
set -eu

campaign() {
    chipfall=$1
    cores=$(nproc)
    for threads in 1 "$cores"; do
        "$chipfall" sim --plays 100 --threads "$threads" --json > "sim-$threads.json"
        python3 - "$threads" <<'PY'
import json, sys
t = sys.argv[1]
d = json.load(open("sim-%s.json" % t))["speed"]
print("threads %3s: %.1f s wall, %.1f plays/s, %.0f game seconds per second"
      % (t, d["wallSeconds"], d["playsPerSecond"], d["gameSecondsPerWallSecond"]))
PY
    done
    python3 - "$cores" <<'PY'
import json, sys
one = json.load(open("sim-1.json"))
all_ = json.load(open("sim-%s.json" % sys.argv[1]))
print("speed-up on %s threads: %.2f" % (sys.argv[1], one["speed"]["wallSeconds"] / all_["speed"]["wallSeconds"]))
same = [dict(l, gameSecondsPerWallSecond=0) for l in one["levels"]] == \
       [dict(l, gameSecondsPerWallSecond=0) for l in all_["levels"]]
print("figures identical on 1 and %s threads: %s" % (sys.argv[1], same))
PY
}

if [ "${1:-}" = "--campaign" ]; then
    campaign "${2:-build/chipfall}"
    exit 0
fi

if [ "${1:-}" = "--lookahead" ]; then
    shift
    for binary in "$@"; do
        taskset -c 0-1 "$binary" sim 61 --bot lookahead --plays 100 --threads 2 --json |
            python3 -c 'import json, sys; d = json.load(sys.stdin)["speed"]
print("%s: %.1f s wall, %.2f plays/s" % (sys.argv[1], d["wallSeconds"], d["playsPerSecond"]))' \
                "$binary"
    done
    exit 0
fi

new=${1:-build/chipfall}
base=${2:-}
repeats=${SIM_BENCH_REPEATS:-3}
cores=$(nproc)

# Plays per second of one run: LEVEL PLAYS THREADS BINARY, pinned to the first THREADS cores.
rate() {
    taskset -c "0-$(($3 - 1))" "$4" sim "$1" --plays "$2" --threads "$3" --json |
        python3 -c 'import json, sys; print(json.load(sys.stdin)["speed"]["playsPerSecond"])'
}

median() {
    python3 -c 'import statistics, sys; print("%.2f" % statistics.median(float(a) for a in sys.argv[1:]))' "$@"
}

ratio() {
    python3 -c 'import sys; print("%.2fx" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"
}

# LEVEL PLAYS THREADS: the medians of both builds, taking turns.
compare() {
    runs_new=""
    runs_base=""
    i=0
    while [ "$i" -lt "$repeats" ]; do
        runs_new="$runs_new $(rate "$1" "$2" "$3" "$new")"
        [ -n "$base" ] && runs_base="$runs_base $(rate "$1" "$2" "$3" "$base")"
        i=$((i + 1))
    done
    # shellcheck disable=SC2086 # the runs are words on purpose
    m_new=$(median $runs_new)
    if [ -n "$base" ]; then
        # shellcheck disable=SC2086
        m_base=$(median $runs_base)
        printf 'level %-3s %d thread(s) %4d plays: %8s plays/s, baseline %8s: %s\n' \
            "$1" "$3" "$2" "$m_new" "$m_base" "$(ratio "$m_new" "$m_base")"
    else
        printf 'level %-3s %d thread(s) %4d plays: %8s plays/s\n' "$1" "$3" "$2" "$m_new"
    fi
}

echo "plays per second (median of $repeats, pinned):"
for threads in 1 2; do
    [ "$threads" -le "$cores" ] || continue
    compare 20 $((40 * threads)) "$threads"
    compare 61 $((16 * threads)) "$threads"
done

echo "scaling of level 20 (plays per second against one thread, same build, pinned):"
for binary in "$new" $base; do
    one=""
    for threads in 1 2 4 8; do
        [ "$threads" -le "$cores" ] || continue
        r=$(rate 20 $((24 * threads)) "$threads" "$binary")
        [ -z "$one" ] && one=$r
        printf '  %s, %d thread(s): %8.2f plays/s, %s of one thread, %.2f per core\n' "$binary" \
            "$threads" "$r" "$(ratio "$r" "$one")" \
            "$(python3 -c "print(float('$r') / float('$one') / $threads)")"
    done
done

for binary in "$new" $base; do
    bench=$(dirname "$binary")/chipfall_bench
    [ -x "$bench" ] || continue
    echo "frame figures of $bench (pinned to one core):"
    taskset -c 0 "$bench" --benchmark_filter='Frame' --benchmark_format=console 2>/dev/null |
        grep -E '^BM_' || true
done
