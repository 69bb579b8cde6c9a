/*
 * Holds the one main-screen state object that the drawing steps share.
 */
#include "screens/screen_state.h"

MainScreenState Screen;
