/*
 * Tests the display-window click handler on the main-screen fixture. Each case sets the mouse
 * position and the spectrum's FFT method, calls HandleDisplayClick, and checks both its result and
 * the whole DisplayOptions block. The expected block is a copy of the old one with at most one
 * switch flipped. Switches are named through accessor function pointers, so null can mean that
 * nothing flips. The fixture's state is global, so every case restores what it changed.
 */
#include "screens/button_dispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "app/settings.h"
#include "gfx/mouse.h"
#include "platform/dos/video_memory.h"
#include "support/main_screen_fixture.h"
#include "visual/spectrum_settings.h"

namespace {

using DisplayClickTest = MainScreenTest;

// The switch a click at a point flips, and whether the click counts as used.
TEST_F(DisplayClickTest, AClickSwitchesTheDisplayWhoseWindowItFallsIn) {
    struct Case {
        int16_t X, Y;
        uint8_t FftMethod;
        uint8_t& (*Switch)(DisplayOptionsBlock&); // null: nothing flips
        bool Used;
    };
    using O = DisplayOptionsBlock;
    using Accessor = uint8_t& (*)(O&);
    // A lambda with no captures converts to the accessor pointer type, so scope[i] can sit in a
    // Case field.
    const std::array<Accessor, 4> scope = {
        [](O& o) -> uint8_t& { return o.ScopeSwitch[0]; },
        [](O& o) -> uint8_t& { return o.ScopeSwitch[1]; },
        [](O& o) -> uint8_t& { return o.ScopeSwitch[2]; },
        [](O& o) -> uint8_t& { return o.ScopeSwitch[3]; },
    };
    // The unary plus makes each lambda decay to a plain function pointer, so auto deduces the type
    // Case::Switch holds rather than a closure type.
    const auto bigScope = +[](O& o) -> uint8_t& { return o.BigScopeSwitch; };
    const auto spectrum = +[](O& o) -> uint8_t& { return o.SpectrumSwitch; };
    const auto vu = +[](O& o) -> uint8_t& { return o.VuSwitch; };
    const auto lights = +[](O& o) -> uint8_t& { return o.LightsSwitch; };
    // Under method 4, (300,400) falls in the gap between the two stereo windows and flips nothing,
    // while (320,400) under method 1 flips the spectrum.
    const Case cases[] = {
        {5, 1, 1, scope[0], true},
        {4, 60, 1, nullptr, false}, // on the window's edge line: outside
        {200, 135, 1, scope[1], true},
        {475, 60, 1, scope[2], true},
        {600, 60, 1, scope[3], true},
        {300, 200, 1, bigScope, true},
        {320, 400, 1, spectrum, true},
        {300, 400, 4, nullptr, false}, // between the two stereo windows
        {100, 400, 4, spectrum, true},
        {600, 400, 5, spectrum, true},
        {150, 250, 1, vu, true},
        {470, 300, 1, vu, true},
        {560, 250, 1, lights, false}, // the lights switch but do not count
        {320, 700, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.X << "," << c.Y << ") method " << int(c.FftMethod));
        SpectrumSettings.FftMethod = c.FftMethod;
        // The snapshot feeds the expected block and the restore at the end of the loop, so each
        // case starts from the same options.
        const DisplayOptionsBlock before = DisplayOptions;
        SetMousePos(c.X, c.Y);
        EXPECT_EQ(HandleDisplayClick(), c.Used);
        DisplayOptionsBlock expected = before;
        if (c.Switch != nullptr) {
            // The expected switch is the old byte with its low bit toggled, whichever state it
            // started in.
            c.Switch(expected) ^= 1;
        }
        // Comparing the whole block also catches any other byte the click changed, not only the
        // expected switch.
        EXPECT_EQ(std::memcmp(&DisplayOptions, &expected, sizeof expected), 0);
        DisplayOptions = before;
    }
    // Resets the FFT method so later tests see a default settings block.
    SpectrumSettings = SpectrumSettingsBlock{};
}

// A click in the lights window shows them at their dim level.
TEST_F(DisplayClickTest, TheLightsGoDimWhenClicked) {
    SetMousePos(560, 250);
    HandleDisplayClick();
    EXPECT_EQ(Video.Dac[6].Red, 15);
    EXPECT_EQ(Video.Dac[2].Green, 15);
    EXPECT_EQ(Video.Dac[3].Green, 15);
    EXPECT_EQ(Video.Dac[3].Red, 0);
    // The click flipped the lights switch, and this reset undoes it for later tests.
    DisplayOptions = DisplayOptionsBlock{};
}

} // namespace
