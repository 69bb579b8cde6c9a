#!/bin/bash
# An hour of play, headless: the program plays a play list of the demo module and a generated
# busy module over and over, the output device moves to the next of all eleven every minute
# through the Play Device dialog (pointer and clicks), and the `+` and `-` keys change the rate
# in between. The input script prints the program's state every 10 seconds; from outside, the
# process is sampled every 10 seconds (resident memory, CPU time, wall clock). At the end
# bench/soak_verdict.py prints a table per minute and a verdict per check, and the exit status
# is 1 when a check fails:
#   - resident memory after the first minute grows by at most 1 MiB;
#   - the emulated clock keeps to the wall clock but for the time the sound ran dry (emulated
#     time follows the sound; with --audio sdl the dry time of the device is not counted, and
#     this is shown but not judged);
#   - the emulated BIOS counts 18.2065 ticks per emulated second (a timer-driven device passes
#     23863/65536 of a tick on per block end that mixes), and the sound interrupt ends one block
#     per block of played frames (none lost, none doubled), with gaps only where the device is
#     switched or the next module is loaded, and overruns only where the host held it up (the
#     sound ran dry in the same 10 s, or bench/host_hold_ups, run beside the program, saw a
#     thread held up by 20 ms or more);
#   - CPU seconds per minute stay steady: no minute 50% above the median, no upward trend.
#
#   bench/soak.sh [SECONDS] [--audio sdl]   (default 3600 seconds, sound to the null sink;
#                                            sdl plays on SDL's dummy driver)
# Builds a Release build in build-bench/. Keeps the files of the run in SOAK_DIR (default: a
# new folder under /tmp, named at the start). The whole script is read before it runs (main, at
# the end), so that editing it meanwhile does not change a run that takes an hour.
set -euo pipefail

main() {
    root="$(cd "$(dirname "$0")/.." && pwd)"
    build="$root/build-bench"
    seconds=3600
    audio=null
    while [ $# -gt 0 ]; do
        case "$1" in
            --audio) audio="$2"; shift 2 ;;
            *) seconds="$1"; shift ;;
        esac
    done
    case "$audio" in
        null) ;;
        sdl) export SDL_AUDIODRIVER=dummy ;;
        *) echo "soak.sh: --audio takes null or sdl" >&2; exit 2 ;;
    esac
    [[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 60 ] ||
        { echo "soak.sh: SECONDS is a whole number of at least 60" >&2; exit 2; }

    mkdir -p "$build"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORV_BENCH=ON -DCORV_TESTS=OFF \
        > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
    cmake --build "$build" -j2 --target corvantinelle demo_module make_large_module host_hold_ups \
        > /dev/null

    work="${SOAK_DIR:-$(mktemp -d /tmp/soak.XXXXXX)}"
    mkdir -p "$work/modules"
    echo "soak.sh: ${seconds} s, audio $audio, files in $work"
    cp "$build/assets/demo.mod" "$work/modules/demo.mod"
    "$build/bench/make_large_module" "$work/modules/large.mod"

    minutes=$(((seconds + 59) / 60))
    # The play list: the modules' folder often enough to outlast the run (the busy module plays
    # about six minutes, the demo module 76 seconds).
    playlist=()
    for ((i = 0; i <= seconds / 400 + 1; i++)); do playlist+=("$work/modules"); done

    # The Play Device dialog: its menu button, "Ok", and the list's first item, 15 rows apart.
    menu_at="480 735"
    ok_at="202 780"
    first_item_y=582
    item_spacing=15
    devices=11
    # Each minute: the switch (3.5 s), the state at 5 s and then every 10 s, a rate key after
    # each of the first four; the minute ends 5 s after its last state.
    rate_keys=("+" "+" "-" "-" "")
    {
        for ((m = 0; m < minutes; m++)); do
            y=$((first_item_y + item_spacing * (m % devices)))
            printf 'move %s\nwait 700\nclick left\nwait 500\n' "$menu_at"
            printf 'move 100 %d\nwait 700\npress left\nwait 100\nrelease left\nwait 300\n' "$y"
            printf 'move %s\nwait 700\nclick left\nwait 500\n' "$ok_at"
            printf 'wait 1500\nstate\n'
            for key in "${rate_keys[@]}"; do
                [ -n "$key" ] && printf 'key %s\n' "$key"
                printf 'wait 10000\nstate\n'
            done
            printf 'wait 5000\n'
        done
        printf 'state\nkey esc\nwait 1000\nquit\n'
    } > "$work/script"

    # Its own lock file, so that the run does not stop a copy the user has open, or the reverse.
    CORVANTINELLE_LOCK="$work/lock" "$build/corvantinelle" --video headless --audio "$audio" \
        --script "$work/script" "${playlist[@]}" > "$work/states" 2> "$work/errors" &
    pid=$!

    # Beside it, the host's hold-ups of any thread, counted every 10 s.
    "$build/bench/host_hold_ups" "$((seconds + 120))" 10 > "$work/hold_ups" &
    probe=$!
    trap 'kill "$pid" "$probe" 2> /dev/null || true' INT TERM

    # One line every 10 s: wall seconds since the start, resident KiB, CPU seconds (user + system),
    # and the host's load average over the last minute.
    hz="$(getconf CLK_TCK)"
    start_ns="$(date +%s%N)"
    echo "wall_s rss_kib cpu_s load1" > "$work/samples"
    while kill -0 "$pid" 2> /dev/null; do
        now_ns="$(date +%s%N)"
        rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)"
        # utime and stime are fields 14 and 15, 12 and 13 after the ")" that closes the name.
        cpu="$(sed 's/.*) //' "/proc/$pid/stat" 2> /dev/null |
            awk -v hz="$hz" '{ printf "%.2f", ($12 + $13) / hz }' || true)"
        load="$(cut -d' ' -f1 /proc/loadavg)"
        [ -n "$rss" ] && [ -n "$cpu" ] &&
            awk -v n="$now_ns" -v s="$start_ns" -v r="$rss" -v c="$cpu" -v l="$load" \
                'BEGIN { printf "%.2f %d %s %s\n", (n - s) / 1e9, r, c, l }' >> "$work/samples"
        sleep 10 &
        wait $! || true
    done
    status=0
    wait "$pid" || status=$?
    kill "$probe" 2> /dev/null || true
    if [ "$status" -ne 0 ]; then
        echo "soak.sh: the program ended with status $status" >&2
        cat "$work/errors" >&2
        exit 1
    fi
    python3 "$root/bench/soak_verdict.py" "$work/states" "$work/samples" "$work/hold_ups" "$audio"
}

main "$@"
