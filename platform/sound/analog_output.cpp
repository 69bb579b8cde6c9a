// The analog stage: events to the models in time order, the models' levels averaged over each
// output sample, filtered where the device has a filter, and summed.

#include "platform/sound/analog_output.h"

#include <algorithm>

namespace {

// Every output's model. The card's, the only one with a filter, comes first.
constexpr std::array<const AnalogModel*, 5> AnalogModels{
    &AnalogCardModel, &AnalogFmModel, &AnalogSpeakerModel, &AnalogPrinterDacModel,
    &AnalogStereoInOneModel};

using ModelLevels = std::array<StereoLevel, AnalogModels.size()>;

uint64_t Ticks(const TapEvent& e) {
    return e.Time * AnalogTicksPerNs;
}

void ApplyEvent(AnalogOutput& a, const TapEvent& e) {
    const uint64_t time = Ticks(e);
    for (const AnalogModel* model : AnalogModels) {
        model->Apply(a, e, time);
    }
}

void PowerOnModels(AnalogOutput& a) {
    for (const AnalogModel* model : AnalogModels) {
        model->PowerOn(a);
    }
}

ModelLevels LevelsAt(const AnalogOutput& a, uint64_t t) {
    ModelLevels levels;
    for (size_t m = 0; m < AnalogModels.size(); ++m) {
        levels[m] = AnalogModels[m]->Level(a, t);
    }
    return levels;
}

// One output frame from each model's mean level over a sample.
void PushFrame(AnalogOutput& a, const ModelLevels& means, std::vector<float>& frames) {
    StereoLevel filtered, plain;
    for (size_t m = 0; m < AnalogModels.size(); ++m) {
        if (AnalogModels[m]->Filter != nullptr) {
            const StereoLevel heard = AnalogModels[m]->Filter(a, means[m]);
            filtered.Left += heard.Left;
            filtered.Right += heard.Right;
        } else {
            plain.Left += means[m].Left;
            plain.Right += means[m].Right;
        }
    }
    frames.push_back(filtered.Left + plain.Left);
    frames.push_back(filtered.Right + plain.Right);
}

} // namespace

void ResetAnalogOutput(AnalogOutput& analog, const MachineConfig& config) {
    analog = AnalogOutput{};
    analog.Generation = GenerationOf(config);
    for (size_t unit = 0; unit < analog.PrinterPresent.size(); ++unit) {
        analog.PrinterPresent[unit] = config.PrinterPorts[unit] != 0;
    }
    PowerOnModels(analog);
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
    for (const AnalogModel* model : AnalogModels) {
        if (model->SettleFilter != nullptr) {
            model->SettleFilter(analog, model->Level(analog, analog.Position));
        }
    }
}

std::array<float, 2> AnalogOutputLevel(const AnalogOutput& analog) {
    StereoLevel sum;
    for (const StereoLevel& level : LevelsAt(analog, analog.Position)) {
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
    const std::vector<TapEvent>& pending = analog.Pending;
    size_t next = 0;
    auto applyDue = [&](uint64_t t) {
        while (next < pending.size() && Ticks(pending[next]) <= t) {
            ApplyEvent(analog, pending[next++]);
        }
    };
    // The first time after t at which a level may change: an event or an edge of its own.
    auto nextChange = [&](uint64_t t) {
        uint64_t change = next < pending.size() ? Ticks(pending[next]) : AnalogNever;
        for (const AnalogModel* model : AnalogModels) {
            if (model->NextChange != nullptr) {
                change = std::min(change, model->NextChange(analog, t));
            }
        }
        return change;
    };
    for (uint64_t i = 0; i < count;) {
        const uint64_t start = analog.Position;
        applyDue(start);
        const uint64_t change = nextChange(start);
        if (change - start >= AnalogTicksPerSample) {
            // Nothing changes for a run of whole samples: they all hold the levels of now.
            const uint64_t run = std::min((change - start) / AnalogTicksPerSample, count - i);
            const ModelLevels levels = LevelsAt(analog, start);
            for (uint64_t k = 0; k < run; ++k) {
                PushFrame(analog, levels, frames);
            }
            analog.Position += run * AnalogTicksPerSample;
            i += run;
            continue;
        }
        // Levels change within this sample: each counts for the part of it that it holds.
        const uint64_t end = start + AnalogTicksPerSample;
        std::array<std::array<double, 2>, AnalogModels.size()> sums{};
        for (uint64_t t = start; t < end;) {
            applyDue(t);
            const uint64_t stop = std::min(end, nextChange(t));
            const auto span = static_cast<double>(stop - t);
            const ModelLevels levels = LevelsAt(analog, t);
            for (size_t m = 0; m < levels.size(); ++m) {
                sums[m][0] += levels[m].Left * span;
                sums[m][1] += levels[m].Right * span;
            }
            t = stop;
        }
        constexpr auto Period = static_cast<double>(AnalogTicksPerSample);
        ModelLevels means;
        for (size_t m = 0; m < means.size(); ++m) {
            means[m] = {static_cast<float>(sums[m][0] / Period),
                        static_cast<float>(sums[m][1] / Period)};
        }
        PushFrame(analog, means, frames);
        analog.Position = end;
        ++i;
    }
    analog.Pending.erase(analog.Pending.begin(),
                         analog.Pending.begin() + static_cast<std::ptrdiff_t>(next));
    return static_cast<size_t>(count);
}
