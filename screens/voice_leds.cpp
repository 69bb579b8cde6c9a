/*
 * Looks up each screen voice's player voice through PlayerVoiceOfScreenVoice and shows that
 * voice's VoiceEnabled flag as a lit or unlit LED icon. DrawVoiceLeds redraws all four LEDs;
 * ToggleScreenVoice flips one flag and redraws only its LED.
 */
#include "screens/voice_leds.h"

#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "screens/readouts.h"
#include "screens/screen_state.h"

bool ScreenVoiceEnabled(int screenVoice) {
    return Player.VoiceEnabled[PlayerVoiceOfScreenVoice[screenVoice]] != 0;
}

void SetVoiceLed(int column, bool lit) {
    DrawLedIcon(column, VoiceLedLine, lit);
}

void DrawVoiceLeds() {
    for (int voice = 0; voice < ScreenVoices; ++voice) {
        SetVoiceLed(VoiceLedColumn(voice), ScreenVoiceEnabled(voice));
    }
}

void ToggleScreenVoice(int screenVoice) {
    std::atomic<uint8_t>& enabled = Player.VoiceEnabled[PlayerVoiceOfScreenVoice[screenVoice]];
    // Any nonzero flag becomes 0, and 0 becomes 1.
    enabled = enabled ? 0 : 1;
    if (!Screen.BigPsycoMode) {
        HideMouse();
        SetVoiceLed(VoiceLedColumn(screenVoice), ScreenVoiceEnabled(screenVoice));
        ShowMouse();
    }
}
