#!/usr/bin/env bash
# Builds the game (Release, in build/) and starts it.
#
#   scripts/play.sh              play
#   scripts/play.sh ARGS...      run chipfall with ARGS, e.g. `scripts/play.sh run 1 --bot greedy`
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$CHIPFALL_ROOT/scripts/deps.sh" --build
jobs=$(chipfall_jobs)
build="$CHIPFALL_ROOT/build"
cmake -S "$CHIPFALL_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCHIPFALL_WERROR=OFF >/dev/null
cmake --build "$build" --target chipfall -j "$jobs"
chipfall_runtime_dir
chipfall="$build/chipfall"

# Plain `chipfall` opens the window; on a machine without a display it says so and names the
# commands that work headless.
exec "$chipfall" "$@"
