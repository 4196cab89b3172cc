#!/usr/bin/env bash
# Formats the tracked C++ files with the repo's .clang-format.
#
#   scripts/format.sh [PATH...]           rewrite them in place (all, or those under PATHs)
#   scripts/format.sh --check [PATH...]   only list the files that need it (exit 1 if any)
set -euo pipefail
source "$(dirname "$0")/common.sh"

check=0
paths=()
for arg in "$@"; do
    case "$arg" in
        --check) check=1 ;;
        -*) echo "format.sh: unknown option: $arg" >&2; exit 2 ;;
        *) paths+=("$(realpath -m -- "$arg")") ;;
    esac
done
[ ${#paths[@]} -eq 0 ] && paths=("$CHIPFALL_ROOT")

"$CHIPFALL_ROOT/scripts/deps.sh" --dev
cd "$CHIPFALL_ROOT"
mapfile -d '' files < <(git ls-files -z -- "${paths[@]}" | grep -zE '\.(cpp|h|hpp)$' || true)
[ ${#files[@]} -eq 0 ] && exit 0

if [ "$check" -eq 0 ]; then
    clang-format -i -- "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    clang-format --dry-run -Werror -- "$f" >/dev/null 2>&1 || { echo "$f"; bad=1; }
done
exit "$bad"
