#!/usr/bin/env bash
# Soak: the whole campaign played by the greedy and the random bot under the address and
# undefined-behaviour sanitizers. Fails on any sanitizer report, any play that was not decided
# within its bound, and any decided play whose activity counters (chips being destroyed,
# chips moving, swaps animating) were not all 0 at its end.
#
#   scripts/soak.sh [PLAYS_PER_LEVEL] [SIM_OPTIONS...]   default 20 plays per level and bot
#
# CI runs a short share (`scripts/soak.sh 2`); the whole soak is `scripts/soak.sh` (about an
# hour on two cores), or more plays for a longer one. Uses the sanitizer build of CI
# (build-asan/), building it when needed. The plays are kept in build-asan/soak/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$CHIPFALL_ROOT"

plays="${1:-20}"
shift || true
"$CHIPFALL_ROOT/scripts/deps.sh" --build
asan="$CHIPFALL_ROOT/build-asan"
# The same configuration as CI's sanitizer build, so that CI builds it once for both.
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHIPFALL_SANITIZE=ON \
    -DCHIPFALL_WERROR=ON -DCHIPFALL_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan" -j "$(chipfall_jobs)" --target chipfall

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:print_summary=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1:print_summary=1
out="$asan/soak"
mkdir -p "$out"
failed=0
for bot in greedy random; do
    plays_file="$out/$bot.jsonl"
    echo "=== soak: $bot bot, $plays plays per level"
    if ! "$asan/chipfall" --data data --save-dir "$out/save" sim --bot "$bot" --plays "$plays" \
        --plays-out "$plays_file" "$@" >"$out/$bot.log" 2>&1; then
        tail -n 40 "$out/$bot.log" >&2
        echo "soak.sh: the $bot bot's plays ended in an error (above)" >&2
        failed=1
        continue
    fi
    undecided=$(grep -c '"result":"undecided"' "$plays_file" || true)
    active=$(grep -c '"stillActive"' "$plays_file" || true)
    total=$(wc -l <"$plays_file")
    echo "$total plays, $undecided undecided, $active with an activity left running"
    if [ "$undecided" -ne 0 ] || [ "$active" -ne 0 ]; then
        grep -E '"result":"undecided"|"stillActive"' "$plays_file" | head -n 10 >&2
        failed=1
    fi
done
exit "$failed"
