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

if [ $# -gt 0 ]; then
    exec "$chipfall" "$@"
fi

# The window is not built yet: until it is, show what the game can do headless. Each line is
# one chipfall command; once the window exists, this block gives way to `exec "$chipfall"`.
DEMO=(
    "--version"
    "check"
)
failed=0
for line in "${DEMO[@]}"; do
    echo "\$ chipfall $line"
    # shellcheck disable=SC2086 # each demo line is split into its arguments
    "$chipfall" $line || { echo "(exit code $?)"; failed=1; }
done
exit "$failed"
