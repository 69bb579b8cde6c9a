/*
 * Holds the display switches and puts them back to their defaults.
 */
#include "app/settings.h"

DisplayOptionsBlock DisplayOptions;

void SetDefaultSettings() {
    DisplayOptions = DisplayOptionsBlock{};
}
