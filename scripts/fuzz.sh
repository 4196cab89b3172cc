#!/usr/bin/env bash
# Builds the fuzz harnesses of fuzz/ with clang 16 and libFuzzer (address and undefined-behaviour
# sanitizers on), then runs one harness or all of them for a while each.
#
#   scripts/fuzz.sh [NAME|all] [SECONDS]     e.g. scripts/fuzz.sh level 600
#
# NAME is a harness without "_fuzz" (level, level_play, content, rules, pages, map, store,
# sounds, settings, prefs, profile, bridge); default all, 60 s each. Each starts from its seeds
# (the shipped data and tests/data/) and a corpus kept in build-fuzz/corpus/NAME between runs.
# A crash, a sanitizer report, a hang or a broken round trip fails the run; its input is copied
# to tests/data/fuzz/NAME/ so that it stays a seed, and so a regression check, from then on.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$CHIPFALL_ROOT"

name="${1:-all}"
seconds="${2:-60}"
"$CHIPFALL_ROOT/scripts/deps.sh" --build --fuzz

build="${CHIPFALL_FUZZ_BUILD:-$CHIPFALL_ROOT/build-fuzz}"
# -O1 and line tables only: quick to build, and the fuzzer's reports still name file and line.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" \
    -DCMAKE_C_COMPILER=clang-16 \
    -DCMAKE_CXX_COMPILER=clang++-16 -DCHIPFALL_FUZZ=ON -DCHIPFALL_WITH_SDL=OFF \
    -DCHIPFALL_BUILD_TESTS=OFF -DCHIPFALL_BUILD_BENCH=OFF >/dev/null
harnesses=()
for source in fuzz/*_fuzz.cpp; do
    h=$(basename "$source" _fuzz.cpp)
    if [ "$name" = all ] || [ "$name" = "$h" ]; then harnesses+=("$h"); fi
done
if [ ${#harnesses[@]} -eq 0 ]; then
    echo "fuzz.sh: no harness named '$name' (see fuzz/*_fuzz.cpp)" >&2
    exit 2
fi
targets=()
for h in "${harnesses[@]}"; do targets+=("${h}_fuzz"); done
cmake --build "$build" -j "$(chipfall_jobs)" --target "${targets[@]}"

# Seeds: what each harness reads in the game, from data/ and tests/data/.
seeds() {
    case "$1" in
        level | level_play) echo data/levels tests/data/levels tests/data/levels/broken tests/data/powerups tests/data/looks ;;
        content) echo data/content.json ;;
        rules) echo data/rules.json ;;
        pages) echo data/ui.json ;;
        map) echo data/map.json ;;
        store) echo data/store.json ;;
        sounds) echo data/sounds.json ;;
        settings) echo data/settings.json ;;
    esac
}

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
for h in "${harnesses[@]}"; do
    corpus="$build/corpus/$h"
    kept="tests/data/fuzz/$h"
    artifacts="$build/artifacts/$h"
    mkdir -p "$corpus" "$kept" "$artifacts"
    inputs=()
    for s in $(seeds "$h") "$kept"; do
        if [ -d "$s" ]; then
            inputs+=("$s")
        elif [ -f "$s" ]; then
            cp "$s" "$corpus/"
        fi
    done
    echo "=== fuzz $h for $seconds s"
    if ! "$build/fuzz/${h}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -max_len=300000 -dict=fuzz/json.dict -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "${inputs[@]}" >"$build/$h.log" 2>&1; then
        tail -n 40 "$build/$h.log" >&2
        for a in "$artifacts"/*; do
            [ -f "$a" ] || continue
            cp "$a" "$kept/"
            echo "fuzz.sh: $h: kept the input as $kept/$(basename "$a")" >&2
        done
        failed=1
    else
        grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/$h.log" |
            tr '\n' ' ' && echo
    fi
done
exit "$failed"
