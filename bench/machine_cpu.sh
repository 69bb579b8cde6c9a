#!/bin/bash
# CPU use of the emulated machine while it plays each output device at its highest rate:
# the program plays the demo module headless with the null sound sink for SECONDS seconds per
# device, and the process's CPU time (both threads: the machine thread and the idle main loop)
# is divided by the time played. Goal: below 5% of one core for every device.
#
#   bench/machine_cpu.sh [SECONDS]      (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
seconds="${1:-5}"
[ -x /usr/bin/time ] || { apt-get update -qq && apt-get install -y -qq time > /dev/null; }
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORV_BENCH=ON -DCORV_TESTS=OFF \
    > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 --target corvantinelle demo_module > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'wait %d\nkey esc\n' "$((seconds * 1000))" > "$work/script"

# The highest rate each device makes (the rate keys' ceiling is 48000; SetMixRate clamps).
printf "%-4s %-20s %10s %8s\n" "dev" "name" "CPU s" "% core"
names=("Sound Blaster" "Sound Blaster 2.0" "Sound Blaster Pro" "SB 16 ASP Mono"
       "SB 16 ASP Stereo" "DAC on LPT" "Stereo DAC on LPT" "Stereo-In-One" "PC Speaker" "Adlib"
       "SB + DAC on LPT")
for device in $(seq 0 10); do
    /usr/bin/time -f "%U %S" -o "$work/cpu" "$build/corvantinelle" --video headless --audio null \
        --device "$device" --rate 48000 --script "$work/script" "$build/assets/demo.mod" \
        > /dev/null 2>&1
    awk -v d="$device" -v n="${names[$device]}" -v s="$seconds" \
        '{ cpu = $1 + $2; printf "%-4s %-20s %10.2f %7.1f%%\n", d, n, cpu, 100 * cpu / s }' \
        "$work/cpu"
done
