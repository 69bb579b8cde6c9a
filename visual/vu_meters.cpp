#include "visual/vu_meters.h"

#include <algorithm>

#include "gfx/plane_writes.h"
#include "visual/capture.h"

std::array<VuMeterLevel, 4> VuLevels{};

namespace {

// The spread of the channel's high bytes, seen unsigned (plus 0x80): 0..255.
uint8_t PeakToPeak(uint8_t channel) {
    uint8_t lowest = 255, highest = 0;
    for (uint16_t group = 0; group < CaptureShape.Groups; ++group) {
        const auto high = static_cast<uint8_t>((CapturedValue(group, channel) >> 8) + 0x80);
        lowest = std::min(lowest, high);
        highest = std::max(highest, high);
    }
    return static_cast<uint8_t>(highest - lowest);
}

// Lines VuBaseLine - lo .. VuBaseLine - hi of the bar, both ends included: all lit when the
// level rose, all dark when it fell.
void DrawVuChange(const VuMeterPlace& place, uint8_t from, uint8_t to) {
    if (from == to) {
        return;
    }
    const uint8_t value = to > from ? 0xFF : 0;
    for (int level = std::min(from, to); level <= std::max(from, to); ++level) {
        WritePlaneBytes(PlaneOffset(8 * place.Column, VuBaseLine - level), Plane0, value);
    }
}

} // namespace

void UpdateVuMeters(uint8_t decayStep) {
    for (const VuMeterPlace& place : VuMeterPlaces) {
        VuMeterLevel& meter = VuLevels[place.Channel - 1];
        uint8_t level = PeakToPeak(place.Channel);
        // The fall is tested in signed 8 bits: previous - level - decayStep above 0.
        if (static_cast<int8_t>(meter.Previous - level - decayStep) > 0) {
            level = static_cast<uint8_t>(meter.Previous - decayStep);
        }
        meter.Current = level;
        DrawVuChange(place, meter.Previous, level);
    }
    for (VuMeterLevel& meter : VuLevels) {
        meter.Previous = meter.Current;
    }
}

void ResetVuMeters() {
    for (const VuMeterPlace& place : VuMeterPlaces) {
        DrawVuChange(place, VuLevels[place.Channel - 1].Previous, 0);
    }
    VuLevels.fill({});
}
