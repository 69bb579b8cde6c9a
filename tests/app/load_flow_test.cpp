#include "app/load_flow.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "modules/mod_loader.h"
#include "screens/screen_state.h"

namespace {

// The policy's answers that need no question: a file that cannot be opened is never kept, and
// over the full-screen picture "Ask" refuses rather than asking.
TEST(LoadFlow, DefectiveModulePolicyWithoutAQuestion) {
    struct Case {
        uint8_t Error;
        DefectiveModChoice Policy;
        bool BigPsyco;
        bool Kept;
    };
    const Case cases[] = {
        {LoadFileNotFound, DefectiveModChoice::LoadAlways, false, false},
        {LoadFileNotFound, DefectiveModChoice::Ask, false, false},
        {LoadSampleRead, DefectiveModChoice::SkipAlways, false, false},
        {LoadSampleRead, DefectiveModChoice::LoadAlways, false, true},
        {LoadNotEnoughMemory, DefectiveModChoice::LoadAlways, true, true},
        {LoadDataRead, DefectiveModChoice::Ask, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "error " << int(c.Error) << ", policy " << int(c.Policy)
                                        << ", picture " << c.BigPsyco);
        LoadedModule.LoadError = c.Error;
        DisplayOptions.DefectiveModPolicy = c.Policy;
        Screen.BigPsycoMode = c.BigPsyco;
        EXPECT_EQ(ConfirmDefectiveLoad(), c.Kept);
    }
    LoadedModule.LoadError = LoadOk;
    DisplayOptions = DisplayOptionsBlock{};
    Screen = MainScreenState{};
}

} // namespace
