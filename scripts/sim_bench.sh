#!/bin/sh
# Headless speed of the simulator, as plays per second of `chipfall sim`, optionally beside a
# baseline build in the same run (compare figures as ratios: a loaded machine moves both alike).
#
#   scripts/sim_bench.sh [CHIPFALL [BASELINE_CHIPFALL]]     (default: build/chipfall)
#   scripts/sim_bench.sh --campaign [CHIPFALL]              the whole campaign, 1 and every core
#   scripts/sim_bench.sh --lookahead CHIPFALL [BASELINE]    the lookahead bot's 100 plays of level
#                                                           61 on two pinned cores, wall seconds
#   scripts/sim_bench.sh --thousand CHIPFALL [BASELINE]     1,000 plays of level 20 on two pinned
#                                                           cores, wall seconds
#   scripts/sim_bench.sh --callgrind CHIPFALL [BASELINE]    instructions per play of levels 20 and
#                                                           61 under callgrind (valgrind)
#
# Levels 20 (9 x 9) and 61 (12 x 12) on 1 and 2 threads pinned to cores with taskset, the median
# of SIM_BENCH_REPEATS runs (3) each, builds taking turns; then the scaling of level 20 on 1, 2, 4
# and 8 threads (plays per second against one thread), with the processor time per play and the
# share of the wall time the threads ran, where the build reports them: with the processor time
# flat while plays per core fall, the threads lose their cores to other work on the machine, not
# to each other; then, when chipfall_bench stands beside a binary, its frame
# figures: frames per play and the cost of a frame over a whole play, at rest and busy. The load
# of the machine is printed first and last. Runs are pinned from core SIM_BENCH_FIRST_CORE (0)
# up, so that two measurements on a shared machine can keep apart. Needs release builds
# (scripts/play.sh makes build/).
set -eu

first=${SIM_BENCH_FIRST_CORE:-0}

# The cores of a run of N threads: N cores from the first.
cores_for() {
    echo "$first-$((first + $1 - 1))"
}

load() {
    printf '%s: load averages %s on %s cores\n' "$1" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)"
}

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

# Wall seconds of one pinned run on two cores: BINARY SIM_ARGS...
two_cores() {
    binary=$1
    shift
    taskset -c "$(cores_for 2)" "$binary" sim "$@" --threads 2 --json |
        python3 -c 'import json, sys; d = json.load(sys.stdin)["speed"]
print("%s: %.1f s wall, %.2f plays/s" % (sys.argv[1], d["wallSeconds"], d["playsPerSecond"]))' \
            "$binary"
}

# Instructions per play (PlayOnce, inclusive) of BINARY playing LEVEL PLAYS times on one thread.
instructions() {
    out=$(mktemp)
    taskset -c "$first" valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$1" sim "$2" --plays "$3" --threads 1 >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null | python3 -c '
import re, sys
plays = int(sys.argv[1])
counts = [int(m.group(1).replace(",", "")) for m in
          (re.match(r"\s*([\d,]+) .*cf::PlayOnce\(", line) for line in sys.stdin) if m]
print("%.1f M" % (max(counts) / plays / 1e6) if counts else "?")' "$3"
    rm -f "$out"
}

case "${1:-}" in
    --campaign)
        campaign "${2:-build/chipfall}"
        exit 0
        ;;
    --lookahead | --thousand)
        mode=$1
        shift
        load start
        for binary in "$@"; do
            if [ "$mode" = --lookahead ]; then
                two_cores "$binary" 61 --bot lookahead --plays 100
            else
                two_cores "$binary" 20 --plays 1000
            fi
        done
        load end
        exit 0
        ;;
    --callgrind)
        shift
        for binary in "$@"; do
            printf '%s: instructions per play, level 20: %s, level 61: %s\n' "$binary" \
                "$(instructions "$binary" 20 4)" "$(instructions "$binary" 61 2)"
        done
        exit 0
        ;;
esac

new=${1:-build/chipfall}
base=${2:-}
repeats=${SIM_BENCH_REPEATS:-3}
cores=$(nproc)

# One pinned run: LEVEL PLAYS THREADS BINARY, on THREADS cores. Prints plays per second, the
# processor milliseconds per play and the share of the wall time the threads ran ("-" for both
# where the build does not report its processor time).
run() {
    taskset -c "$(cores_for "$3")" "$4" sim "$1" --plays "$2" --threads "$3" --json |
        python3 -c 'import json, sys; d = json.load(sys.stdin)["speed"]
cpu = d.get("cpuSecondsPerPlay")
print(d["playsPerSecond"], "%.1f" % (1000 * cpu) if cpu else "-",
      "%.0f%%" % (100 * cpu * d["playsPerSecond"] / d["threads"]) if cpu else "-")'
}

rate() {
    run "$@" | cut -d' ' -f1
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

load start
echo "plays per second (median of $repeats, pinned):"
for threads in 1 2; do
    [ $((first + threads)) -le "$cores" ] || continue
    compare 20 $((40 * threads)) "$threads"
    compare 61 $((16 * threads)) "$threads"
done

echo "scaling of level 20 (plays per second against one thread, same build, pinned):"
for binary in "$new" $base; do
    one=""
    for threads in 1 2 4 8; do
        [ $((first + threads)) -le "$cores" ] || continue
        figures=$(run 20 $((24 * threads)) "$threads" "$binary")
        r=${figures%% *}
        busy=${figures##* }
        cpu=${figures#* }
        cpu=${cpu% *}
        [ -z "$one" ] && one=$r
        printf '  %s, %d thread(s): %8.2f plays/s, %s of one thread, %.2f per core; %s ms of processor per play, running %s of the time\n' \
            "$binary" "$threads" "$r" "$(ratio "$r" "$one")" \
            "$(python3 -c "print(float('$r') / float('$one') / $threads)")" "$cpu" "$busy"
    done
done

for binary in "$new" $base; do
    bench=$(dirname "$binary")/chipfall_bench
    [ -x "$bench" ] || continue
    echo "frame figures of $bench (pinned to one core):"
    taskset -c "$first" "$bench" --benchmark_filter='Frame' --benchmark_format=console 2>/dev/null |
        grep -E '^BM_' || true
done
load end
