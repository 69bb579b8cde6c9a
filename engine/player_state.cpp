/*
 * Defines the player's global record, the per-position tick table and the voice array.
 */
#include "engine/player_state.h"

#include "engine/voice.h"

PlayerState Player;
std::array<int32_t, PositionTicksEntries> PositionTicks{};
std::array<Voice, VoiceCount> Voices{};
