#!/usr/bin/env bash
# The one list of Debian 12 packages Chipfall needs, and the one place that installs them.
#
#   scripts/deps.sh [--build] [--report] [--fuzz] [--demo] [--dev] [--all] [--check] [--list]
#
#   --build   compile, run and test the game (the default group)
#   --report  the simulator's HTML report (plotly) and the browser its test opens it in
#   --fuzz    the fuzz harnesses under fuzz/ (clang 16 and its libFuzzer and sanitizer runtime)
#   --demo    drive the real window as a person would: virtual screen, clicks, screenshots
#   --dev     tools for working on the code (formatting)
#   --all     every group
#   --check   only report what is missing; never install
#   --list    print the packages of the chosen groups and exit
#
# When packages are missing: as root they are installed with apt-get; otherwise the one
# apt-get line to run is printed and the script exits 1. CHIPFALL_SKIP_DEPS=1 skips all of
# this (other distributions, hand-made set-ups).
set -euo pipefail

# make comes with cmake's recommends, xauth with xvfb's; we install without recommends, so
# they are named here.
BUILD_PACKAGES=(
    cmake make g++ pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    nlohmann-json3-dev libcli11-dev libcurl4-openssl-dev
    libgtest-dev libbenchmark-dev
    # The allocator of optimised builds (CHIPFALL_ALLOCATOR in CMakeLists.txt); without it they
    # keep the system's malloc.
    libjemalloc-dev
    fonts-wqy-microhei
    # The simulator's runs across processes and machines (its test splits one with it).
    parallel
)
REPORT_PACKAGES=(
    python3 python3-plotly chromium
)
# clang 14 cannot build our coroutines with the fuzzer's instrumentation; 16 can.
FUZZ_PACKAGES=(
    clang-16 libclang-rt-16-dev
)
DEMO_PACKAGES=(
    xvfb xauth xdotool imagemagick
    # Sound checks (recording and comparing the mixed output) go here, e.g. sox.
)
DEV_PACKAGES=(
    clang-format git
    # Instructions per play (scripts/sim_bench.sh --callgrind).
    valgrind
)

usage() { sed -n '2,17s/^# \{0,1\}//p' "$0"; }

groups=()
check_only=0
list_only=0
for arg in "$@"; do
    case "$arg" in
        --build) groups+=(build) ;;
        --report) groups+=(report) ;;
        --fuzz) groups+=(fuzz) ;;
        --demo) groups+=(demo) ;;
        --dev) groups+=(dev) ;;
        --all) groups+=(build report fuzz demo dev) ;;
        --check) check_only=1 ;;
        --list) list_only=1 ;;
        -h | --help) usage; exit 0 ;;
        *) echo "deps.sh: unknown option: $arg" >&2; usage >&2; exit 2 ;;
    esac
done
[ ${#groups[@]} -eq 0 ] && groups=(build)

wanted=()
for group in "${groups[@]}"; do
    case "$group" in
        build) wanted+=("${BUILD_PACKAGES[@]}") ;;
        report) wanted+=("${REPORT_PACKAGES[@]}") ;;
        fuzz) wanted+=("${FUZZ_PACKAGES[@]}") ;;
        demo) wanted+=("${DEMO_PACKAGES[@]}") ;;
        dev) wanted+=("${DEV_PACKAGES[@]}") ;;
    esac
done

if [ "$list_only" -eq 1 ]; then
    printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++'
    exit 0
fi

if [ "${CHIPFALL_SKIP_DEPS:-0}" = 1 ]; then
    exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "deps.sh: no dpkg-query here, so the packages cannot be checked; this script knows" \
        "Debian 12. Install the equivalents of: $(printf '%s ' "${wanted[@]}")and set" \
        "CHIPFALL_SKIP_DEPS=1." >&2
    exit 1
fi

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++'); do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
    [ "${status:0:2}" = "ii" ] || missing+=("$package")
done

[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$check_only" -eq 1 ]; then
    echo "deps.sh: missing packages: ${missing[*]}" >&2
    exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "deps.sh: missing packages: ${missing[*]}" >&2
    echo "Run:  sudo $install_line" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
lists_empty() { ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; }

echo "deps.sh: installing ${missing[*]}" >&2
if lists_empty; then
    apt-get update
fi
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    echo "deps.sh: install failed; refreshing the package lists and trying again" >&2
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
