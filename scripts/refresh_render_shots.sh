#!/usr/bin/env bash
# Renders the frames of tests/data/render/shots.tsv and writes them as the reference PNGs beside
# it, which the RenderReference test compares the game's drawing with.
#
#   scripts/refresh_render_shots.sh [CHIPFALL_BINARY]     (default: build-test/chipfall)
#
# Only when the game's looks change on purpose: commit the refreshed images on their own,
# saying which change moved them. Speed work on the renderer must stay within the tolerance.
set -euo pipefail
source "$(dirname "$0")/common.sh"

binary="${1:-$CHIPFALL_ROOT/build-test/chipfall}"
shots="$CHIPFALL_ROOT/tests/data/render"
tests="$CHIPFALL_ROOT/tests/data"
chipfall_runtime_dir
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

count=0
while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    IFS=$'\t' read -r name args <<<"$line"
    args=${args//\{tests\}/$tests}
    # shellcheck disable=SC2086 # the arguments are words on purpose
    if ! "$binary" --data "$CHIPFALL_ROOT/data" shot "$shots/$name.png" $args >/dev/null; then
        echo "refresh_render_shots.sh: $name: shot $args failed" >&2
        exit 1
    fi
    count=$((count + 1))
done <"$shots/shots.tsv"
echo "refresh_render_shots.sh: $count reference frames written to $shots"
