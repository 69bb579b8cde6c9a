#!/bin/bash
# Renders one module into a WAV file twice, with `corvantinelle --render` and with the xmp
# module player, and compares the CPU time (user + system) both take, side by side in one run,
# with the peak memory of each.
#
#   bench/compare_xmp.sh [MODULE]      (default: the demo module)
#   bench/compare_xmp.sh --large       a generated busy module of about 300 KiB
#
# Both render 16-bit stereo at the same rate: corvantinelle as "SB 16 ASP Stereo" asked for
# 44100 Hz, which that device makes 43478 Hz; xmp at that actual rate, without interpolation
# (nearest neighbour, as this program's mixer works). Each render runs RUNS times (default 10)
# so that short songs still take measurable time. Installs xmp with apt-get when it is missing
# and builds a Release build in build-bench/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
runs="${RUNS:-10}"

need_package() {
    command -v "$1" > /dev/null && return
    echo "Installing $2"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "$2" > /dev/null
}
need_package xmp xmp
[ -x /usr/bin/time ] || need_package /usr/bin/time time

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORV_BENCH=ON -DCORV_TESTS=OFF \
    > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 --target corvantinelle demo_module make_large_module > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

module="${1:-$build/assets/demo.mod}"
if [ "$module" = "--large" ]; then
    module="$work/large.mod"
    "$build/bench/make_large_module" "$module"
fi
[ -f "$module" ] || { echo "compare_xmp.sh: no module $module" >&2; exit 2; }

# A WAV header field: 4-byte little-endian number at an offset.
wav_field() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }

corv=("$build/corvantinelle" --render "$work/corv.wav" --device 4 --rate 44100 "$module")
"${corv[@]}" > /dev/null
rate="$(wav_field "$work/corv.wav" 24)"
xmp_cmd=(xmp --norc --nocmd --quiet --interpolation nearest --frequency "$rate" --bits 16
         --output-file "$work/xmp.wav" "$module")
"${xmp_cmd[@]}" > /dev/null

# CPU seconds (user + system, to the millisecond) of RUNS runs of a command.
cpu_of_runs() {
    local TIMEFORMAT='%3U %3S' i
    { time for ((i = 0; i < runs; i++)); do "$@" > /dev/null 2>&1; done; } 2>&1 |
        awk '{ printf "%.3f", $1 + $2 }'
}
# Peak resident memory in KiB of one run.
peak_kib() {
    /usr/bin/time -f "%M" -o "$work/peak" "$@" > /dev/null
    cat "$work/peak"
}
duration() {
    awk -v bytes="$(wav_field "$1" 40)" -v rate="$rate" 'BEGIN { printf "%.2f", bytes / 4 / rate }'
}

# One after the other in the same run, so both see the same machine.
corv_cpu="$(cpu_of_runs "${corv[@]}")"
xmp_cpu="$(cpu_of_runs "${xmp_cmd[@]}")"
corv_peak="$(peak_kib "${corv[@]}")"
xmp_peak="$(peak_kib "${xmp_cmd[@]}")"

shown="$module"
[ "$module" = "$work/large.mod" ] && shown="generated large module"
echo "Module:  $shown ($(($(stat -c %s "$module") / 1024)) KiB)"
echo "Output:  16-bit stereo at $rate Hz: corvantinelle $(duration "$work/corv.wav") s," \
    "xmp $(duration "$work/xmp.wav") s of sound"
printf "%-14s %16s %12s %12s\n" "" "CPU, $runs runs" "per run" "peak memory"
row() {
    printf "%-14s %14s s %10s s %8s KiB\n" "$1" "$2" \
        "$(awk -v c="$2" -v n="$runs" 'BEGIN { printf "%.4f", c / n }')" "$3"
}
row corvantinelle "$corv_cpu" "$corv_peak"
row xmp "$xmp_cpu" "$xmp_peak"
awk -v a="$corv_cpu" -v b="$xmp_cpu" 'BEGIN {
    if (b > 0) printf "CPU ratio corvantinelle / xmp: %.2f\n", a / b
    else print "CPU ratio corvantinelle / xmp: xmp took too little time to measure; raise RUNS"
}'
