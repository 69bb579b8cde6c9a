#pragma once
// Which outputs the machine can serve: the Sound Blaster devices need the card that answered at
// start-up, and each of them the DSP or mixer generation it programs. Start-up and the Play
// Device dialog offer the same choice.

#include "engine/player_state.h"

bool DeviceAvailable(PlayDevice device);
