#include "screens/message_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/mouse.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "screens/main_buttons.h"
#include "screens/screen_state.h"
#include "support/main_screen_fixture.h"
#include "visual/big_psyco_mode.h"
#include "widgets/buttons.h"

namespace {

using MessageBoxTest = MainScreenTest;

void PushKeys(const std::vector<KeyStroke>& keys) {
    for (const KeyStroke& key : keys) {
        ASSERT_TRUE(PushKey(key));
    }
}

constexpr KeyStroke Enter{KeyEnter, 0x1C};
constexpr KeyStroke Escape{KeyEscape, 0x01};
constexpr KeyStroke LetterY{'y', 0x15};
constexpr KeyStroke F1{0, ScanF1};

// Only Enter and Escape answer; every key before them is consumed, an extended one with its
// scan code (which must not be read as a character of its own).
TEST_F(MessageBoxTest, EnterAndEscapeAnswerAndOtherKeysAreConsumed) {
    struct Case {
        std::vector<KeyStroke> Keys;
        bool Confirmed;
    };
    const Case cases[] = {
        {{Enter}, true},
        {{Escape}, false},
        {{LetterY, F1, Enter}, true},
        {{F1, LetterY, Escape, Enter}, false},
    };
    for (const Case& c : cases) {
        PushKeys(c.Keys);
        EXPECT_EQ(ConfirmBox("Sure?"), c.Confirmed);
        // A key after the answer is left for the program.
        EXPECT_EQ(KeyWaiting(), c.Keys.back().Character == KeyEnter && !c.Confirmed);
        ClearKeyboard();
    }
    PushKeys({LetterY, F1, Escape});
    MessageBox("Told");
    EXPECT_FALSE(KeyWaiting());
}

// The window disables every other button while it is open and leaves each as it found it: a
// button disabled before (the transport buttons without a module) stays disabled. The pointer
// goes back where it was, and the spectrum field is drawn again over the window.
TEST_F(MessageBoxTest, LeavesButtonsPointerAndScreenAsTheyWere) {
    SetMousePos(100, 200);
    const MouseRange range = GetMouseRange();
    const ScreenSnapshot before = TakeSnapshot();
    PushKeys({Enter});
    MessageBox("A rather longer line of text than the others");
    EXPECT_GT(MainButtons[Voice1Button].State, 0);
    EXPECT_LE(MainButtons[PlayButton].State, 0);
    EXPECT_EQ(GetMousePos(), (MousePoint{100, 200}));
    EXPECT_EQ(GetMouseRange().YMax, range.YMax);
    EXPECT_TRUE(ChangedPixels(before).empty());
}

} // namespace

namespace {

// Too little memory for the full-screen picture: the mode stays off and a message box says so
// (answered here with Enter, which the box consumes).
TEST_F(MessageBoxTest, BigPsycoRefusedForLackOfMemorySaysSo) {
    SetLargestFreeBlock(BigPsycoMemoryNeeded - 1);
    PushKeys({Enter});
    ToggleBigPsyco();
    EXPECT_FALSE(Screen.BigPsycoMode);
    EXPECT_FALSE(KeyWaiting());
    SetLargestFreeBlock(64u << 20);
}

} // namespace
