#include "visual/scopes.h"

#include <algorithm>

#include "app/settings.h"
#include "gfx/plane_writes.h"
#include "platform/dos/video_memory.h"
#include "visual/capture.h"

namespace {

// The wrapping 16-bit sum of the four channels of a group.
int16_t GroupSum(uint16_t group) {
    int16_t sum = 0;
    for (uint8_t channel = 1; channel <= CaptureChannels; ++channel) {
        sum = static_cast<int16_t>(sum + CapturedValue(group, channel));
    }
    return sum;
}

int16_t TracedValue(uint8_t channel, uint16_t group) {
    return channel == AllChannels ? GroupSum(group) : CapturedValue(group, channel);
}

// A packed display step: the low byte is the fraction of a group, bits 11 and up the whole
// groups. Returned in 1/256 groups.
uint32_t UnpackStep(uint16_t packed) {
    return (uint32_t{packed} >> 11 << 8) | (packed & 0xFFu);
}

// Moves one column's dot: its bit is cleared where the erase entry says the last one was, the
// entry takes the new place, and the bit is set there.
void MoveDot(uint16_t& eraseEntry, int line, int x) {
    const uint8_t bit = PixelBit(x);
    Video.Planes[0][eraseEntry] &= static_cast<uint8_t>(~bit);
    eraseEntry = PlaneOffset(x, line);
    Video.Planes[0][eraseEntry] |= bit;
}

// Walks the block from the trace's start with an 8-bit fraction and moves each column's dot to
// the line lineOf(group) gives. Column k's erase entry is eraseList[k x eraseStride].
template <typename LineOf>
void DrawTrace(uint16_t start, uint16_t step, int x, int columns, uint16_t* eraseList,
               int eraseStride, LineOf lineOf) {
    uint32_t position = uint32_t{start} << 8;
    const uint32_t advance = UnpackStep(step);
    for (int k = 0; k < columns; ++k) {
        const auto group = static_cast<uint16_t>(position >> 8);
        position += advance;
        MoveDot(eraseList[k * eraseStride], lineOf(group), x + k);
    }
}

} // namespace

uint16_t TriggerSearch(uint8_t channel, uint8_t triggerSwitch) {
    if (!triggerSwitch) {
        return 0;
    }
    uint16_t left = CaptureShape.Stepping.TriggerSearchLength;
    uint16_t next = 0;
    bool negative = false;
    while (left > 0 && !negative) {
        negative = TracedValue(channel, next) < 0;
        ++next;
        --left;
    }
    while (negative && left > 0) {
        negative = TracedValue(channel, next) < 0;
        ++next;
        --left;
    }
    return next;
}

void DrawVoiceScope(uint8_t channel, int x, int centreY, int columns, uint8_t triggerSwitch) {
    DrawTrace(TriggerSearch(channel, triggerSwitch), CaptureShape.Stepping.SmallScopeStep, x,
              std::min(columns, SmallScopeColumns), &CaptureBuffer.EraseList[channel - 1],
              CaptureChannels, [channel, centreY](uint16_t group) {
                  // An arithmetic shift: divisions round toward minus infinity.
                  return centreY + (CapturedValue(group, channel) >> 7);
              });
}

void DrawBigScope(int x, int bottomY, int columns, uint8_t triggerSwitch) {
    DrawTrace(TriggerSearch(AllChannels, triggerSwitch), CaptureShape.Stepping.BigScopeStep, x,
              std::min(columns, BigScopeColumns), CaptureBuffer.BigEraseList.data(), 1,
              [bottomY](uint16_t group) {
                  // The sum's high byte as a signed byte, halved: -64..63.
                  const auto high = static_cast<int8_t>(GroupSum(group) >> 8);
                  return bottomY - 64 + (high >> 1);
              });
}

void DrawVoiceScopes() {
    for (size_t i = 0; i < VoiceScopePlaces.size(); ++i) {
        if (DisplayOptions.ScopeSwitch[i]) {
            DrawVoiceScope(VoiceScopePlaces[i].Channel, VoiceScopePlaces[i].X, VoiceScopeCentreLine,
                           SmallScopeColumns, DisplayOptions.TriggerSwitch[i]);
        }
    }
}

void DrawMainBigScope() {
    if (DisplayOptions.BigScopeSwitch) {
        DrawBigScope(BigScopeX, BigScopeBottomLine, BigScopeColumns,
                     DisplayOptions.BigScopeTrigger);
    }
}
