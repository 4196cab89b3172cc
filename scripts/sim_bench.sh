#!/bin/sh
# The simulator over the whole campaign, 100 plays per level, on one thread and on every core:
# wall time, plays per second and the speed-up. Needs a release build (default build/, which
# scripts/play.sh makes).
set -eu
chipfall=${1:-build/chipfall}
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
