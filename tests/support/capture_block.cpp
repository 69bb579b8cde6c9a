/*
 * Fills the display's capture buffer with a test-made block and sets its shape. The samples are
 * zeroed first, the chosen groups are written from a value callback, and the group count and its
 * display stepping are stored as the display code computes them.
 */
#include "support/capture_block.h"

#include "visual/capture.h"

void FillCapture(uint16_t groups, const std::function<int16_t(uint16_t, uint8_t)>& value) {
    CaptureBuffer.Samples.fill(0);
    // Samples are stored group by group, with a group's channels next to each other. Channel c of
    // group g lands at g * CaptureChannels + c - 1, so with 4 channels, group 2 channel 1 is index
    // 8.
    for (uint16_t group = 0; group < groups; ++group) {
        for (uint8_t channel = 1; channel <= CaptureChannels; ++channel) {
            CaptureBuffer.Samples[group * CaptureChannels + channel - 1] = value(group, channel);
        }
    }
    CaptureShape.Groups = groups;
    CaptureShape.Stepping = ComputeDisplayStepping(groups);
}

void FillCaptureWith(uint16_t groups, int16_t value) {
    FillCapture(groups, [value](uint16_t, uint8_t) { return value; });
}
