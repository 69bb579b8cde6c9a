#pragma once
// The slide that brings the lower half of the main screen into view when the Help dialog or the
// Load MOD file selector opens there.

// Moves ViewTop down to the end of the main screen, in steps paced by the sound blocks while the
// music plays (5 lines a block) and by the vertical retrace otherwise (1 line a retrace), so it
// never holds the sound up. Does nothing when the view is already within 10 lines of the end.
// Afterwards the display shows from the last line ViewTop may take, and ViewTop may stand up to
// 4 lines beyond it until the pointer next moves.
void ScrollToLowerPanel();
