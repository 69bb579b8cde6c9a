// The analog stage: events to the models in time order, each model's level changes turned
// into band-limited steps, the models' outputs filtered where the device has a filter, and
// summed.

#include "platform/sound/analog_output.h"

#include <algorithm>

namespace {

// Every output's model. The card's, the only one with a filter, comes first.
constexpr std::array<const AnalogModel*, AnalogModelCount> AnalogModels{
    &AnalogCardModel, &AnalogFmModel, &AnalogSpeakerModel, &AnalogPrinterDacModel,
    &AnalogStereoInOneModel};

// Which ring each model's sound goes into, and the model whose filter each ring passes.
struct Routing {
    std::array<size_t, AnalogModelCount> RingOf{};
    std::array<const AnalogModel*, AnalogRingCount> Filtered{};
    // The models whose level changes without an event (their edges are changes too).
    uint32_t MovingByThemselves = 0;

    Routing() {
        size_t rings = 1; // ring 0: the models heard as they are
        for (size_t m = 0; m < AnalogModels.size(); ++m) {
            if (AnalogModels[m]->NextChange != nullptr) {
                MovingByThemselves |= uint32_t{1} << m;
            }
            if (AnalogModels[m]->Filter != nullptr) {
                Filtered[rings] = AnalogModels[m];
                RingOf[m] = rings++;
            }
        }
    }
};

const Routing& Routes() {
    static const Routing routing;
    return routing;
}

uint64_t Ticks(const TapEvent& e) {
    return e.Time * AnalogTicksPerNs;
}

size_t Slot(uint64_t sample) {
    // Sample numbers may wrap around 64 bits; the ring's size divides 2^64, so slots do not.
    static_assert((AnalogRingSamples & (AnalogRingSamples - 1)) == 0);
    return static_cast<size_t>(sample % AnalogRingSamples);
}

// A set of models, bit m for model m.
using ModelSet = uint32_t;
constexpr ModelSet AllModels = (ModelSet{1} << AnalogModelCount) - 1;

// The models whose level may have changed by the event.
ModelSet ApplyEvent(AnalogOutput& a, const TapEvent& e) {
    const uint64_t time = Ticks(e);
    ModelSet touched = 0;
    for (size_t m = 0; m < AnalogModels.size(); ++m) {
        if (AnalogModels[m]->Apply(a, e, time)) {
            touched |= ModelSet{1} << m;
        }
    }
    return touched;
}

void PowerOnModels(AnalogOutput& a) {
    for (const AnalogModel* model : AnalogModels) {
        model->PowerOn(a);
    }
}

// Every model at its level of now, as if it had rested there for ever: the samples waiting to
// go out hold it, the filters are settled at it.
void Settle(AnalogOutput& a) {
    const Routing& routes = Routes();
    a.RingLevel = {};
    for (size_t m = 0; m < AnalogModels.size(); ++m) {
        a.Current[m] = AnalogModels[m]->Level(a, a.Position);
        StereoLevel& ring = a.RingLevel[routes.RingOf[m]];
        ring.Left += a.Current[m].Left;
        ring.Right += a.Current[m].Right;
    }
    for (size_t r = 0; r < AnalogRingCount; ++r) {
        a.Ring[r].fill(StereoLevel{});
        for (uint64_t back = 1; back <= BlepHalfWidth; ++back) {
            a.Ring[r][Slot(a.Taken - back)] = a.RingLevel[r];
        }
        if (routes.Filtered[r] != nullptr) {
            routes.Filtered[r]->SettleFilter(a, a.RingLevel[r]);
        }
    }
    a.LastChange = a.Position;
    a.LevelsStale = false;
}

// The levels at `at` (after the last sample taken, at or before Position) of the models that
// may have changed against their levels so far: each one that moved adds its band-limited step.
void MakeChange(AnalogOutput& a, uint64_t at, ModelSet changed) {
    const Routing& routes = Routes();
    std::array<float, BlepTaps> residual{};
    bool residualKnown = false;
    for (size_t m = 0; m < AnalogModels.size(); ++m) {
        if ((changed & ModelSet{1} << m) == 0) {
            continue;
        }
        const StereoLevel level = AnalogModels[m]->Level(a, at);
        const float left = level.Left - a.Current[m].Left;
        const float right = level.Right - a.Current[m].Right;
        if (left == 0 && right == 0) {
            continue;
        }
        if (!residualKnown) {
            BlepResidual(static_cast<double>(a.Position - at) / AnalogTicksPerSample, residual);
            residualKnown = true;
        }
        // The samples around the step: BlepHalfWidth taken already, as many still to take.
        const size_t ring = routes.RingOf[m];
        uint64_t sample = a.Taken - BlepHalfWidth;
        for (const float r : residual) {
            StereoLevel& slot = a.Ring[ring][Slot(sample++)];
            slot.Left += left * r;
            slot.Right += right * r;
        }
        a.Current[m] = level;
    }
    if (residualKnown) {
        // Summed afresh rather than moved by each step, so rounding never builds up.
        a.RingLevel = {};
        for (size_t m = 0; m < AnalogModels.size(); ++m) {
            StereoLevel& ring = a.RingLevel[routes.RingOf[m]];
            ring.Left += a.Current[m].Left;
            ring.Right += a.Current[m].Right;
        }
    }
}

// Takes the sample at Position with every model's level of now, and sends out the oldest
// sample that no later change can reach any more.
void TakeSample(AnalogOutput& a, const Routing& routes, std::vector<float>& frames) {
    const size_t taken = Slot(a.Taken);
    const size_t out = Slot(a.Taken - BlepHalfWidth);
    StereoLevel sum;
    for (size_t r = 0; r < AnalogRingCount; ++r) {
        StereoLevel& slot = a.Ring[r][taken];
        slot.Left += a.RingLevel[r].Left;
        slot.Right += a.RingLevel[r].Right;
        StereoLevel finished = a.Ring[r][out];
        a.Ring[r][out] = StereoLevel{};
        if (routes.Filtered[r] != nullptr) {
            finished = routes.Filtered[r]->Filter(a, finished);
        }
        sum.Left += finished.Left;
        sum.Right += finished.Right;
    }
    frames.push_back(sum.Left);
    frames.push_back(sum.Right);
    ++a.Taken;
    a.Position += AnalogTicksPerSample;
}

} // namespace

void ResetAnalogOutput(AnalogOutput& analog, const MachineConfig& config) {
    analog = AnalogOutput{};
    analog.Generation = GenerationOf(config);
    for (size_t unit = 0; unit < analog.PrinterPresent.size(); ++unit) {
        analog.PrinterPresent[unit] = config.PrinterPorts[unit] != 0;
    }
    PowerOnModels(analog);
    Settle(analog);
}

void QueueAnalogEvents(AnalogOutput& analog, std::span<const TapEvent> events) {
    std::vector<TapEvent>& pending = analog.Pending;
    size_t sorted = pending.size();
    auto orderNew = [&pending, &sorted] {
        auto byTime = [](const TapEvent& x, const TapEvent& y) { return x.Time < y.Time; };
        const auto middle = pending.begin() + static_cast<std::ptrdiff_t>(sorted);
        std::stable_sort(middle, pending.end(), byTime);
        std::inplace_merge(pending.begin(), middle, pending.end(), byTime);
        sorted = pending.size();
    };
    for (const TapEvent& e : events) {
        if (e.Source == TapSource::MachineReset) {
            // What happened before the reset is wiped out by it.
            pending.clear();
            sorted = 0;
            PowerOnModels(analog);
            analog.Position = 0;
            analog.LastChange = 0;
            analog.LevelsStale = true;
            continue;
        }
        pending.push_back(e);
    }
    orderNew();
}

void SkipAnalogOutput(AnalogOutput& analog, uint64_t ns) {
    const uint64_t until = ns * AnalogTicksPerNs;
    size_t next = 0;
    while (next < analog.Pending.size() && Ticks(analog.Pending[next]) <= until) {
        ApplyEvent(analog, analog.Pending[next++]);
    }
    analog.Pending.erase(analog.Pending.begin(),
                         analog.Pending.begin() + static_cast<std::ptrdiff_t>(next));
    analog.Position = std::max(analog.Position, until);
    Settle(analog);
}

std::array<float, 2> AnalogOutputLevel(const AnalogOutput& analog) {
    StereoLevel sum;
    for (const AnalogModel* model : AnalogModels) {
        const StereoLevel level = model->Level(analog, analog.Position);
        sum.Left += level.Left;
        sum.Right += level.Right;
    }
    return {sum.Left, sum.Right};
}

size_t RenderAnalogOutput(AnalogOutput& analog, uint64_t ns, std::vector<float>& frames) {
    const uint64_t until = ns * AnalogTicksPerNs;
    if (until <= analog.Position) {
        return 0;
    }
    const uint64_t count = (until - analog.Position) / AnalogTicksPerSample;
    frames.reserve(frames.size() + 2 * count);
    const std::vector<TapEvent>& pending = analog.Pending;
    const Routing& routes = Routes();
    size_t next = 0;
    if (analog.LevelsStale) {
        MakeChange(analog, analog.Position, AllModels);
        analog.LevelsStale = false;
    }
    // The first time after the last change at which a level may change: an event, or an edge
    // a device makes by itself.
    auto nextChange = [&] {
        uint64_t change = next < pending.size() ? Ticks(pending[next]) : AnalogNever;
        for (const AnalogModel* model : AnalogModels) {
            if (model->NextChange != nullptr) {
                change = std::min(change, model->NextChange(analog, analog.LastChange));
            }
        }
        return change;
    };
    for (uint64_t i = 0; i < count;) {
        // Every change up to this sample's time, each at its own time; one recorded behind a
        // sample already taken happens right after it.
        const uint64_t floor = analog.Position >= AnalogTicksPerSample
                                   ? analog.Position - AnalogTicksPerSample + 1
                                   : 0;
        uint64_t change = nextChange();
        while (change <= analog.Position) {
            const uint64_t at = std::max(change, floor);
            ModelSet changed = routes.MovingByThemselves;
            while (next < pending.size() && Ticks(pending[next]) <= at) {
                changed |= ApplyEvent(analog, pending[next++]);
            }
            MakeChange(analog, at, changed);
            analog.LastChange = std::max(analog.LastChange, at);
            change = nextChange();
        }
        // Nothing changes before the next change: the samples up to it hold today's levels.
        const uint64_t run =
            change == AnalogNever
                ? count - i
                : std::min(count - i, (change - analog.Position + AnalogTicksPerSample - 1) /
                                          AnalogTicksPerSample);
        for (uint64_t k = 0; k < run; ++k) {
            TakeSample(analog, routes, frames);
        }
        i += run;
    }
    analog.Pending.erase(analog.Pending.begin(),
                         analog.Pending.begin() + static_cast<std::ptrdiff_t>(next));
    return static_cast<size_t>(count);
}
