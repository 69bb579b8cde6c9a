// Where the song is, as the read-outs take it from the player and the module.

#include "engine/player_state.h"
#include "modules/mod_loader.h"
#include "modules/module.h"
#include "modules/song_position.h"

#include <gtest/gtest.h>

namespace {

class SongPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ClearModule(); }
    void TearDown() override {
        ClearModule();
        Player.OrderPos = 0;
        Player.RowAddress = 0;
    }
};

TEST_F(SongPositionTest, ReadsThePlayersPositionAndTheModule) {
    LoadedModule.SongLength = 12;
    LoadedModule.PatternCount = 9;
    LoadedModule.Orders[4] = 8;
    Player.OrderPos = 4;
    Player.RowAddress = 8 * 1024 + 63 * 16;
    const SongPosition position = SongPositionInfo();
    EXPECT_EQ(position.OrderPos, 4);
    EXPECT_EQ(position.SongLength, 12);
    EXPECT_EQ(position.Pattern, 8);
    EXPECT_EQ(position.PatternCount, 9);
    EXPECT_EQ(position.Row, 63);
}

// Patterns from 64 on have row addresses above 64 KB; the row is still the address's row.
TEST_F(SongPositionTest, RowOfAHighPattern) {
    Player.RowAddress = 200 * 1024 + 5 * 16;
    EXPECT_EQ(SongPositionInfo().Row, 5);
}

// A song that uses pattern 255 has 256 patterns, which a byte could not hold.
TEST_F(SongPositionTest, KeepsAPatternCountOf256) {
    LoadedModule.PatternCount = 256;
    EXPECT_EQ(SongPositionInfo().PatternCount, 256);
}

TEST_F(SongPositionTest, PastTheOrderListThereIsNoPattern) {
    LoadedModule.Orders[0] = 7;
    Player.OrderPos = 128;
    EXPECT_EQ(SongPositionInfo().Pattern, 0);
}

} // namespace
