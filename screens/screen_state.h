#pragma once
// What the main screen remembers between its drawing steps, so that each per-frame update
// rewrites only what changed and a rebuild draws the screen as it was left.

#include <array>
#include <cstdint>

// Which dialog holds the lower-left panel; None shows the sample list there.
enum class Dialog : uint8_t {
    None = 0,
    Help = 1,
    Mixer = 2,
    Configuration = 4,
    PlayDevice = 5,
};

// The SampleLed position that stands for no LED: it has no sample beside it.
constexpr uint8_t NoSampleLed = 31;
// A row no pattern has, so the next update redraws the position read-outs.
constexpr uint8_t NoRowDrawn = 255;

struct MainScreenState {
    Dialog ActiveDialog = Dialog::None;
    // The main screen is replaced by the full-screen picture; nothing of it is drawn.
    bool BigPsycoMode = false;
    // The FFT method (1..5) the spectrum field was last drawn for; 0 for none.
    uint8_t LastSpectrumLayout = 0;
    // The pattern row the Note read-out shows.
    uint8_t LastDrawnRow = NoRowDrawn;
    // The mixing frequency the Freq read-out shows, in Hz; 0 forces a redraw.
    uint16_t LastShownFrequency = 0;
    // The Freq read-out shows its playing look (rather than its idle look).
    bool PlayingLook = false;
    // For each player voice, the SampleLed it lit last.
    std::array<uint8_t, 4> LedSample{NoSampleLed, NoSampleLed, NoSampleLed, NoSampleLed};
};

// Main thread only.
extern MainScreenState Screen;
