// The slide down to the lower panel: where it starts, where it ends, and its two paces.

#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "gfx/view_window.h"
#include "platform/dos/video_memory.h"
#include "screens/lower_panel_scroll.h"
#include "support/test_mouse.h"

#include <gtest/gtest.h>

namespace {

class LowerPanelScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StartTestMouse(), 0xFFFF);
        SetVideoMode(PlanarMode);
        Player.Playing = 0;
    }
    void TearDown() override {
        Player.Playing = 0;
        ViewTop = 0;
        SetVideoMode(TextMode);
    }
    static void StartAt(int16_t top) {
        ViewTop = top;
        SetDisplayStart(top);
    }
};

TEST_F(LowerPanelScrollTest, AlreadyLowDoesNothing) {
    for (const int16_t top : {320, 325, 330}) {
        StartAt(top);
        ScrollToLowerPanel();
        EXPECT_EQ(ViewTop, top);
        EXPECT_EQ(Video.CrtcStart, top * 80);
    }
}

// Nothing plays: a line a retrace, to one past the end, the display at the end.
TEST_F(LowerPanelScrollTest, StepsALineWhenNothingPlays) {
    StartAt(319);
    ScrollToLowerPanel();
    EXPECT_EQ(ViewTop, 331);
    EXPECT_EQ(Video.CrtcStart, 330 * 80);
    EXPECT_FALSE(MouseHidden());
}

// Playing: five lines a block; the last step may leave ViewTop up to 4 past the end while the
// display shows the end.
TEST_F(LowerPanelScrollTest, StepsFiveLinesABlockWhilePlaying) {
    Player.Playing = 1;
    StartAt(318); // 319, 324, 329, then 334
    ScrollToLowerPanel();
    EXPECT_EQ(ViewTop, 334);
    EXPECT_EQ(Video.CrtcStart, 330 * 80);
    StartAt(315); // 316, 321, 326, then 331
    ScrollToLowerPanel();
    EXPECT_EQ(ViewTop, 331);
    EXPECT_EQ(Video.CrtcStart, 330 * 80);
}

} // namespace
