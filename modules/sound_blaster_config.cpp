/*
 * Defines the single SbConfig record; the Pro mixer code reads HasProMixer from it before touching
 * the chip.
 */
#include "modules/sound_blaster_config.h"

// Starts from the header's defaults: base port 0x210, with no card or Pro mixer found.
SoundBlasterConfig SbConfig;
