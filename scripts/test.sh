#!/usr/bin/env bash
# Builds everything (Debug, in build-test/) and runs every test in parallel.
#
#   scripts/test.sh [CTEST_ARGS...]    e.g. `scripts/test.sh -R Cli` for some tests only
#
# CHIPFALL_WERROR=ON turns warnings in our code into errors (CI does).
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$CHIPFALL_ROOT/scripts/deps.sh" --build --report
jobs=$(chipfall_jobs)
build="${CHIPFALL_TEST_BUILD:-$CHIPFALL_ROOT/build-test}"
cmake -S "$CHIPFALL_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DCHIPFALL_WERROR="${CHIPFALL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$jobs"
chipfall_runtime_dir
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" "$@"
