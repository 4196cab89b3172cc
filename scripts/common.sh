# Shared by the scripts: sourced, never run.

CHIPFALL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Parallel jobs: every core, but no more than one per 1.5 GB of free memory, since one C++
# translation unit of ours can take about that much. CHIPFALL_JOBS overrides.
chipfall_jobs() {
    if [ -n "${CHIPFALL_JOBS:-}" ]; then
        echo "$CHIPFALL_JOBS"
        return
    fi
    local cores mem_kb by_mem
    cores=$(nproc 2>/dev/null || echo 2)
    mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
    by_mem=$((mem_kb / 1572864))
    [ "$by_mem" -lt 1 ] && by_mem=1
    [ "$cores" -lt "$by_mem" ] && echo "$cores" || echo "$by_mem"
}

# SDL wants a private runtime folder; bare machines and CI often have none. One per user, kept
# between runs, and refused if someone else made it first.
chipfall_runtime_dir() {
    if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
        return
    fi
    local dir="${TMPDIR:-/tmp}/chipfall-runtime-$(id -u)"
    mkdir -p -m 700 "$dir"
    if [ -L "$dir" ] || [ ! -O "$dir" ]; then
        echo "$dir is not ours; set XDG_RUNTIME_DIR to a private folder" >&2
        return 1
    fi
    export XDG_RUNTIME_DIR="$dir"
}
