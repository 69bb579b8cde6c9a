#!/usr/bin/env python3
"""The figures and the verdict of a soak run (bench/soak.sh).

soak_verdict.py STATES SAMPLES HOLD_UPS [AUDIO]

STATES: the program's standard output, one JSON state line every 10 s, six a minute (5, 15,
25, 35, 45 and 55 s into the minute; the device switch happens in the first 3.5 s of the
minute) and one at the end. SAMPLES: "wall_s rss_kib cpu_s load1" lines taken from outside
every 10 s; load1 is the host's load average over a minute, beside which the time the sound
ran dry is read (the host gave the program too little of its processors). HOLD_UPS: "wall_s
hold_ups worst_ms" lines of bench/host_hold_ups every 10 s, the thread beside the program that
counts the host's hold-ups of 20 ms or more.

Prints one row per minute: the device and the rate it made right after the switch, the highest
resident memory and the CPU seconds of that minute of wall time, the load average, then over
the minute's stretch from 5 s to 55 s: the blocks mixed against the blocks the played frames
make (rate / block_length a second), the BIOS ticks against those expected, the time the sound
ran dry and the emulated time that is neither played nor dry; and the gap at the switch into
the minute. Then a PASS or FAIL per check; exits 1 when a check fails. AUDIO is the run's
--audio (null by default); with sdl the time a device ran dry is not counted, so emulated time
against the wall is shown but not judged.
"""

import collections
import json
import statistics
import sys

STATES_PER_MINUTE = 6
# The BIOS's own timer rate: the timer's input clock over its divisor of 65536.
BIOS_TICKS_PER_SECOND = 1193182 / 65536
BIOS_TICKS_PER_DAY = 0x1800B0  # the count goes back to 0 at midnight
# A timer-driven device takes the timer over and passes the BIOS handler on from its block end,
# 23863/65536 of a tick per block: 18.206 a second at exactly 50 blocks a second, a little more
# where the device's rate makes blocks a little shorter than a fiftieth of a second.
BIOS_TICKS_PER_BLOCK = 23863 / 65536
FIRST_TIMER_DEVICE = 5  # devices 0..4 are fed by DMA, 5..10 driven by the timer

MEMORY_GROWTH_LIMIT_KIB = 1024
# Emulated time follows the sound: it keeps to the wall clock except for the time the sound ran
# dry (the machine thread got too little processor time to keep its 40 ms queue filled), which
# is lost. What remains may differ by the queue's filling and the steps of a millisecond. The
# dry time is counted when the machine thread next looks at the sink, so a hold-up that spans a
# state line is counted in the next 10 s: a 10 s that is off passes when the one before or after
# it makes up for it.
DRIFT_LIMIT_MS = 50
# Whole counts against a clock: one tick or block either way for the rounding of two readings,
# and a half more for a count read a moment apart from the clock.
COUNT_LIMIT = 1.5
# Over many 50 s stretches the roundings even out: a tick or block lost or doubled once a minute
# or more often shows as a mean away from 0. The block ends of "Sound Blaster" run a little
# slower than its rate makes (each block is a transfer of its own, started by the handler's
# commands, a few microseconds of port accesses after the previous one ended: about 0.3 blocks
# in 50 s), which this leaves room for.
MEAN_COUNT_LIMIT = 1.0
# Around a switch the old device stops after its block and the new one starts with a silent
# block; at a module change the next module is loaded and scanned before it plays.
SWITCH_GAP_LIMIT_MS = 250
MODULE_CHANGE_GAP_LIMIT_MS = 1000
# A device plays a minute at a time, and the devices cost different amounts of CPU (a timer-
# driven one takes an interrupt per sample), so each minute is measured against the median of
# the minutes of the same device.
# The program's CPU per minute was seen to change with the host's load (it rose by half when a
# busy host went quiet), so the check means most on a host whose load stays the same.
CPU_SPIKE_FACTOR = 1.5
CPU_TREND_LIMIT = 0.25  # the fitted line may rise by a quarter over the run


def read_states(path):
    with open(path, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines if line.startswith("{")]


Sample = collections.namedtuple("Sample", "wall_s rss_kib cpu_s load1")
HoldUps = collections.namedtuple("HoldUps", "wall_s count worst_ms")


def read_rows(path):
    with open(path, encoding="utf-8") as lines:
        return [line.split() for line in lines][1:]


def read_samples(path):
    return [Sample(float(w), int(r), float(c), float(l)) for w, r, c, l in read_rows(path)]


def read_hold_ups(path):
    return [HoldUps(float(w), int(n), float(worst)) for w, n, worst in read_rows(path)]


def block_rate(state):
    return state["rate"] / state["block_length"]


def timer_driven(state):
    return state["device"] >= FIRST_TIMER_DEVICE


class Interval:
    """What happened between two state lines."""

    def __init__(self, before, after, switched):
        self.before, self.after = before, after
        self.switched = switched
        self.module_changed = (
            before["playlist_index"] != after["playlist_index"]
            or after["elapsed_ticks"] < before["elapsed_ticks"]
        )
        self.playing = before["playing"] and after["playing"]
        self.machine_ms = after["machine_ms"] - before["machine_ms"]
        self.wall_ms = after["wall_ms"] - before["wall_ms"]
        self.dry_ms = after["sound_dry_ms"] - before["sound_dry_ms"]
        self.drift_ms = self.machine_ms - self.wall_ms + self.dry_ms
        # A block end that finds the previous one still mixing (the machine thread was held up
        # in it for longer than the emulated card waits) lowers the rate instead of mixing: it
        # is a block end all the same.
        self.overruns = after["block_overruns"] - before["block_overruns"]
        self.blocks = after["blocks_mixed"] - before["blocks_mixed"] + self.overruns
        self.expected_blocks = self.machine_ms / 1000 * block_rate(after)
        self.block_error = self.blocks - self.expected_blocks
        self.bios_ticks = (after["bios_ticks"] - before["bios_ticks"]) % BIOS_TICKS_PER_DAY
        if timer_driven(after) and not switched:
            # Only a block end that mixes passes the tick on; an overrun returns at once.
            self.expected_ticks = (self.blocks - self.overruns) * BIOS_TICKS_PER_BLOCK
        else:
            self.expected_ticks = self.machine_ms / 1000 * BIOS_TICKS_PER_SECOND
        self.bios_error = self.bios_ticks - self.expected_ticks

    def steady(self):
        return self.playing and not self.switched and not self.module_changed

    def gap_ms(self):
        return -self.block_error * 1000 / block_rate(self.after)


class Stretch:
    """A minute's steady play on one device: the five intervals from 5 s to 55 s."""

    def __init__(self, states, intervals, m):
        self.state = states[m * STATES_PER_MINUTE]
        self.intervals = intervals[m * STATES_PER_MINUTE : (m + 1) * STATES_PER_MINUTE - 1]
        self.switch = intervals[m * STATES_PER_MINUTE - 1] if m > 0 else None
        self.blocks = sum(i.blocks for i in self.intervals)
        self.block_error = sum(i.block_error for i in self.intervals)
        self.bios_error = sum(i.bios_error for i in self.intervals)
        self.machine_s = sum(i.machine_ms for i in self.intervals) / 1000
        self.bios_ticks = sum(i.bios_ticks for i in self.intervals)


def intervals_of(states):
    last = len(states) - 1
    return [
        Interval(states[i - 1], states[i], i % STATES_PER_MINUTE == 0 and i < last)
        for i in range(1, len(states))
    ]


def cpu_at(samples, wall_s):
    for s0, s1 in zip(samples, samples[1:]):
        if s0.wall_s <= wall_s <= s1.wall_s:
            share = (wall_s - s0.wall_s) / (s1.wall_s - s0.wall_s)
            return s0.cpu_s + (s1.cpu_s - s0.cpu_s) * share
    return None


def cpu_per_minute(samples):
    minutes = []
    for k in range(int(samples[-1].wall_s // 60)):
        start, end = cpu_at(samples, 60 * k), cpu_at(samples, 60 * (k + 1))
        if start is not None and end is not None:
            minutes.append(end - start)
    return minutes


def in_minute(samples, k):
    return [sample for sample in samples if 60 * k <= sample.wall_s < 60 * (k + 1)]


# An overrun is a block end that came while the previous one was still mixing: the machine
# thread was held up for a block's time (20 ms) in the middle of a mix. It is the host's doing
# where the sound ran dry in the same 10 s, or where the thread beside the program was held up
# as long; the probe's counts are read 10 s apart and not in step with the state lines, so they
# are taken from the last reading before the interval to the first after it.
def host_hold_ups(hold_ups, interval):
    start, end = interval.before["wall_ms"] / 1000, interval.after["wall_ms"] / 1000
    before = [reading.count for reading in hold_ups if reading.wall_s <= start]
    after = [reading.count for reading in hold_ups if reading.wall_s >= end]
    last = hold_ups[-1].count if hold_ups else 0
    return (after[0] if after else last) - (before[-1] if before else 0)


def column(value, form):
    """The value in a column of the form's width, or a dash when there is none."""
    return format("-", ">" + form.split(".")[0]) if value is None else format(value, form)


def rising_share(values):
    """How much the least-squares line through the values rises from the first to the last."""
    n = len(values)
    if n < 3:
        return 0.0
    mean_x, mean_y = (n - 1) / 2, statistics.fmean(values)
    slope = sum((x - mean_x) * (y - mean_y) for x, y in enumerate(values)) / sum(
        (x - mean_x) ** 2 for x in range(n)
    )
    return slope * (n - 1)


def print_table(stretches, samples, cpu):
    print(
        f"{'min':>3} {'device':<18} {'rate':>5} {'RSS MiB':>7} {'CPU s':>5} {'load':>4} "
        f"{'blocks':>6} {'error':>5} {'BIOS err':>8} {'dry ms':>6} {'drift ms':>8} "
        f"{'switch gap ms':>13}"
    )
    for m, stretch in enumerate(stretches):
        inside = in_minute(samples, m)
        rss = max(sample.rss_kib for sample in inside) / 1024 if inside else None
        load = statistics.fmean(sample.load1 for sample in inside) if inside else None
        print(
            f"{m:>3} {stretch.state['device_name']:<18} {stretch.state['rate']:>5} "
            f"{column(rss, '7.2f')} {column(cpu[m] if m < len(cpu) else None, '5.2f')} "
            f"{column(load, '4.1f')} {stretch.blocks:>6} {stretch.block_error:>5.1f} "
            f"{stretch.bios_error:>8.2f} {sum(i.dry_ms for i in stretch.intervals):>6} "
            f"{sum(i.drift_ms for i in stretch.intervals):>8} "
            f"{column(stretch.switch.gap_ms() if stretch.switch else None, '13.0f')}"
        )
    print()


def bios_rate(stretches):
    seconds = sum(s.machine_s for s in stretches)
    return sum(s.bios_ticks for s in stretches) / seconds if seconds else None


def bios_figures(dma, timer):
    parts = []
    if dma is not None:
        parts.append(f"on DMA devices {dma:.4f}/s (18.2065 expected)")
    if timer is not None:
        parts.append(
            f"on timer-driven devices {timer:.4f}/s from 23863/65536 a block end (the DOS clock "
            f"{(timer / BIOS_TICKS_PER_SECOND - 1) * 3600:+.1f} s an hour there)"
        )
    return ", ".join(parts)


def main():
    states = read_states(sys.argv[1])
    samples = read_samples(sys.argv[2])
    hold_ups = read_hold_ups(sys.argv[3])
    if len(states) < STATES_PER_MINUTE + 1 or len(samples) < 7:
        print("soak_verdict: too few state lines or samples for a verdict")
        return 1
    intervals = intervals_of(states)
    stretches = [
        Stretch(states, intervals, m) for m in range((len(states) - 1) // STATES_PER_MINUTE)
    ]
    cpu = cpu_per_minute(samples)
    print_table(stretches, samples, cpu)
    verdicts = []

    def verdict(name, passed, figures, judged=True):
        if judged:
            verdicts.append(passed)
        print(f"{('PASS' if passed else 'FAIL') if judged else 'INFO'}  {name}: {figures}")

    after_first = [sample.rss_kib for sample in samples if sample.wall_s >= 60]
    growth = max(after_first) - after_first[0] if after_first else 0
    verdict(
        "resident memory after the first minute",
        bool(after_first) and growth <= MEMORY_GROWTH_LIMIT_KIB,
        f"{after_first[0] if after_first else 0} KiB at 1 min, highest {max(after_first or [0])} "
        f"KiB, last {samples[-1].rss_kib} KiB: grew {growth} KiB (limit {MEMORY_GROWTH_LIMIT_KIB})",
    )

    first, last = states[0], states[-1]
    wall_s = (last["wall_ms"] - first["wall_ms"]) / 1000
    lag = last["machine_ms"] - first["machine_ms"] - 1000 * wall_s
    dry = last["sound_dry_ms"] - first["sound_dry_ms"]
    drift = sum(i.drift_ms for i in intervals)
    worst = max((i.drift_ms for i in intervals), key=abs)
    # Each 10 s on its own, or together with the one before or after it that counts its dry time.
    drifts = [0] + [i.drift_ms for i in intervals] + [0]
    worst_pair = max(
        (
            min(d, d + before, d + after, key=abs)
            for before, d, after in zip(drifts, drifts[1:], drifts[2:])
        ),
        key=abs,
    )
    driest = max(intervals, key=lambda i: i.dry_ms)
    verdict(
        "emulated time against wall time, less the time the sound ran dry",
        abs(drift) <= DRIFT_LIMIT_MS and abs(worst_pair) <= DRIFT_LIMIT_MS,
        f"{wall_s:.1f} s of wall time; emulated time {lag:+.0f} ms, of which the sound ran dry "
        f"{dry} ms (at most {driest.dry_ms} ms in 10 s, at {driest.after['wall_ms'] / 1000:.0f} "
        f"s); what remains {drift:+d} ms over the run, at most {worst:+d} ms in 10 s, "
        f"{worst_pair:+d} ms with its neighbour (limit {DRIFT_LIMIT_MS})",
        judged=(sys.argv[4] if len(sys.argv) > 4 else "null") != "sdl",
    )

    dma = [s for s in stretches if not timer_driven(s.state)]
    timer = [s for s in stretches if timer_driven(s.state)]
    worst_bios = max(stretches, key=lambda s: abs(s.bios_error))
    mean_bios = statistics.fmean(s.bios_error for s in stretches)
    verdict(
        "BIOS ticks against emulated time",
        abs(worst_bios.bios_error) <= COUNT_LIMIT and abs(mean_bios) <= MEAN_COUNT_LIMIT,
        f"{bios_figures(bios_rate(dma), bios_rate(timer))}; against that, the worst 50 s "
        f"stretch {worst_bios.bios_error:+.2f} ticks, the mean "
        f"{mean_bios:+.3f} (limits {COUNT_LIMIT}, {MEAN_COUNT_LIMIT})",
    )

    steady = [i for i in intervals if i.steady()]
    worst_steady = max(steady, key=lambda i: abs(i.block_error))
    mean_blocks = statistics.fmean(s.block_error for s in stretches)
    switches = [i for i in intervals if i.switched and not i.module_changed]
    changes = [i for i in intervals if i.module_changed]
    overrun_intervals = [i for i in intervals if i.overruns > 0]
    unexplained_overruns = [
        i
        for i in overrun_intervals
        if i.dry_ms == 0 and host_hold_ups(hold_ups, i) == 0
    ]
    switch_gaps = [i.gap_ms() for i in switches]
    change_gaps = [i.gap_ms() for i in changes]
    silent = [i for i in intervals if not i.playing]
    least_gap = -COUNT_LIMIT * 1000 / 50  # a negative gap is the rounding of the counts
    verdict(
        "block ends against played time",
        abs(worst_steady.block_error) <= COUNT_LIMIT
        and abs(mean_blocks) <= MEAN_COUNT_LIMIT
        and not unexplained_overruns
        and not silent
        and all(least_gap <= g <= SWITCH_GAP_LIMIT_MS for g in switch_gaps)
        and all(least_gap <= g <= MODULE_CHANGE_GAP_LIMIT_MS for g in change_gaps),
        f"{len(steady)} steady stretches of 10 s: {sum(i.blocks for i in steady)} blocks for "
        f"{sum(i.expected_blocks for i in steady):.1f} expected, the worst "
        f"{worst_steady.block_error:+.2f}, the mean of the 50 s stretches {mean_blocks:+.3f}; "
        f"{sum(i.overruns for i in overrun_intervals)} overruns"
        + (
            ", in 10 s where the sound ran dry (ms) / the host held a thread up (times): "
            + ", ".join(
                f"{i.dry_ms} / {host_hold_ups(hold_ups, i)} ({i.overruns} at "
                f"{i.after['wall_ms'] / 1000:.0f} s)"
                for i in overrun_intervals
            )
            + f" ({len(unexplained_overruns)} with neither); over the run the host held a "
            f"thread up by 20 ms or more {hold_ups[-1].count if hold_ups else 0} times (the "
            f"longest {hold_ups[-1].worst_ms if hold_ups else 0:.0f} ms)"
            if overrun_intervals
            else ""
        )
        + f"; {len(switches)} device switches with gaps of "
        f"{min(switch_gaps, default=0):.0f} to {max(switch_gaps, default=0):.0f} ms (limit "
        f"{SWITCH_GAP_LIMIT_MS}); {len(changes)} module changes with gaps of "
        f"{min(change_gaps, default=0):.0f} to {max(change_gaps, default=0):.0f} ms (limit "
        f"{MODULE_CHANGE_GAP_LIMIT_MS}); {len(silent)} stretches not playing",
    )

    # The first minute carries the start-up; each later one against its device's median.
    devices = [stretch.state["device"] for stretch in stretches]
    measured = list(zip(devices[1 : len(cpu)], cpu[1:]))
    if measured:
        medians = {
            device: statistics.median(c for d, c in measured if d == device)
            for device in set(devices)
            if any(d == device for d, _ in measured)
        }
        shares = [c / medians[d] if medians[d] > 0 else 1.0 for d, c in measured]
        spikes = [k + 1 for k, share in enumerate(shares) if share > CPU_SPIKE_FACTOR]
        rise = rising_share(shares)
        verdict(
            "CPU per minute",
            not spikes and rise <= CPU_TREND_LIMIT,
            f"median {statistics.median(cpu[1:]):.2f} s, lowest {min(cpu[1:]):.2f}, highest "
            f"{max(cpu[1:]):.2f} (minute 0 with the start-up: {cpu[0]:.2f}); per device "
            + ", ".join(f"{d}: {medians[d]:.2f}" for d in sorted(medians))
            + f"; minutes above {CPU_SPIKE_FACTOR} x their device's median: {spikes or 'none'}; "
            f"fitted line through each minute over its device's median rises {rise:+.0%} over "
            f"the run (limit {CPU_TREND_LIMIT:+.0%})",
        )
    return 0 if all(verdicts) else 1


if __name__ == "__main__":
    sys.exit(main())
