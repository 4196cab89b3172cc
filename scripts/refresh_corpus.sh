#!/usr/bin/env bash
# Rewrites the hashes of tests/data/corpus/outcomes.tsv from what a build of the game prints.
#
#   scripts/refresh_corpus.sh [CHIPFALL_BINARY]     (default: build-test/chipfall)
#
# Only for a change to the rules that is meant to move outcomes: commit the refreshed file on
# its own, saying which change moved them. Speed work and looks must leave every hash as it is.
set -euo pipefail
source "$(dirname "$0")/common.sh"

binary="${1:-$CHIPFALL_ROOT/build-test/chipfall}"
corpus="$CHIPFALL_ROOT/tests/data/corpus/outcomes.tsv"
tests="$CHIPFALL_ROOT/tests/data"
out=$(mktemp)
trap 'rm -f "$out" "$out.new"' EXIT

while IFS= read -r line; do
    if [[ -z "$line" || "$line" == \#* ]]; then
        printf '%s\n' "$line"
        continue
    fi
    IFS=$'\t' read -r name _ args <<<"$line"
    args=${args//\{tests\}/$tests}
    # shellcheck disable=SC2086 # the arguments are words on purpose
    if ! "$binary" --data "$CHIPFALL_ROOT/data" run $args 2>/dev/null >"$out"; then
        echo "refresh_corpus.sh: $name: run $args failed" >&2
        exit 1
    fi
    hash=$(sha256sum <"$out" | cut -d' ' -f1)
    printf '%s\t%s\t%s\n' "$name" "$hash" "${line#*$'\t'*$'\t'}"
done <"$corpus" >"$out.new"
mv "$out.new" "$corpus"
echo "refresh_corpus.sh: $(grep -vc '^#' "$corpus") outcomes written to $corpus"
