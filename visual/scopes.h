#pragma once
// The five oscilloscopes of the main screen: one small scope per channel and a big one of the
// four channels' sum, each drawn as one dot per pixel column in bit plane 0. Each frame clears
// exactly the dots of the previous frame (remembered in the CaptureBuffer's erase lists), so
// nothing else in a scope window is touched. Like the bars and the meters, the traces add 1 to
// the colour the main screen drew (plane 0 alone) and need no HideMouse: the pointer lives in
// planes 1 to 3.

#include <array>
#include <cstdint>

// The traced value of the big scope: the four channels' sum rather than one channel.
constexpr uint8_t AllChannels = 0;

// The group a trace starts at. With the trigger on: just after the first non-negative value
// that follows a negative one within the first TriggerSearchLength groups, else at that
// length. With it off: group 0. `channel` is 1..4, or AllChannels.
uint16_t TriggerSearch(uint8_t channel, uint8_t triggerSwitch);

// One small scope of `channel` (1..4) with its left pixel at x (a multiple of 8) and its centre
// line at centreY: value / 128 lines below the centre line, -64..63. At most 144 columns, as
// many as the erase list remembers.
void DrawVoiceScope(uint8_t channel, int x, int centreY, int columns, uint8_t triggerSwitch);

// The big scope of the four channels' sum, left pixel at x, on lines bottomY - 128 ..
// bottomY - 1; at most 255 columns.
void DrawBigScope(int x, int bottomY, int columns, uint8_t triggerSwitch);

// Where the main screen shows its scopes, in screen order: the two channels mixed to the left
// come first. Index i goes with ScopeSwitch[i] and TriggerSwitch[i].
struct VoiceScopePlace {
    uint8_t Channel = 0;
    int16_t X = 0;
};
constexpr std::array<VoiceScopePlace, 4> VoiceScopePlaces = {
    {{1, 8}, {4, 168}, {2, 328}, {3, 488}}};
constexpr int VoiceScopeCentreLine = 68;
constexpr int BigScopeX = 192;
constexpr int BigScopeBottomLine = 298;

// The main screen's small scopes whose ScopeSwitch is on, each with its own TriggerSwitch.
void DrawVoiceScopes();
// The main screen's big scope when BigScopeSwitch is on, with BigScopeTrigger.
void DrawMainBigScope();
