#!/bin/bash
# CPU use of the emulated machine while it plays each output device at its highest rate:
# the program plays the demo module headless with the null sound sink for SECONDS seconds per
# device. The machine thread's CPU time and the whole process's (the machine thread and the
# main loop) over SECONDS seconds of steady play are divided by that time.
# Goal: the machine thread below 5% of one core for every device.
#
#   bench/machine_cpu.sh [SECONDS]      (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
seconds="${1:-5}"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORV_BENCH=ON -DCORV_TESTS=OFF \
    > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 --target corvantinelle demo_module > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Two seconds more than measured: one before the measurement starts, one after it ends.
printf 'wait %d\nkey esc\n' "$(((seconds + 2) * 1000))" > "$work/script"
# Time on the CPU of the thread named "machine" and of all the program's threads, in seconds,
# from the scheduler's exact account (/proc/.../schedstat: nanoseconds run, first field).
thread_cpu() {
    local task machine=0 all=0 ns
    for task in /proc/"$1"/task/*; do
        ns="$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)"
        all=$((all + ns))
        [ "$(cat "$task/comm" 2>/dev/null)" = machine ] && machine=$((machine + ns))
    done
    echo "$machine $all"
}

# The highest rate each device makes (the rate keys' ceiling is 48000; SetMixRate clamps).
printf "%-4s %-20s %12s %12s\n" "dev" "name" "machine %" "process %"
names=("Sound Blaster" "Sound Blaster 2.0" "Sound Blaster Pro" "SB 16 ASP Mono"
       "SB 16 ASP Stereo" "DAC on LPT" "Stereo DAC on LPT" "Stereo-In-One" "PC Speaker" "Adlib"
       "SB + DAC on LPT")
for device in $(seq 0 10); do
    "$build/corvantinelle" --video headless --audio null --device "$device" --rate 48000 \
        --script "$work/script" "$build/assets/demo.mod" > /dev/null 2>&1 &
    pid=$!
    sleep 1 # start-up and the first second of play
    read -r machine0 all0 < <(thread_cpu "$pid")
    sleep "$seconds"
    read -r machine1 all1 < <(thread_cpu "$pid")
    wait "$pid"
    awk -v d="$device" -v n="${names[$device]}" -v s="$seconds" -v m=$((machine1 - machine0)) \
        -v a=$((all1 - all0)) \
        'BEGIN { printf "%-4s %-20s %11.2f%% %11.2f%%\n", d, n, m / s / 1e7, a / s / 1e7 }'
done
