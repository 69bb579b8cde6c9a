#include "platform/dos/keyboard.h"
#include "platform/host/display.h"

#include <gtest/gtest.h>

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloseDisplay();
        ClearQuitSignal();
        ClearKeyboard();
    }
    void TearDown() override {
        ClearQuitSignal();
        ClearKeyboard();
    }
};

TEST_F(KeyboardTest, HoldsFifteenStrokesAndDropsTheSixteenth) {
    for (int i = 0; i < KeyBufferCapacity; ++i) {
        EXPECT_TRUE(PushKey({static_cast<uint8_t>('a' + i), 0})) << "stroke " << i;
    }
    EXPECT_FALSE(PushKey({'z', 0}));
    for (int i = 0; i < KeyBufferCapacity; ++i) {
        ASSERT_TRUE(KeyWaiting());
        EXPECT_EQ(ReadKeyChar(), 'a' + i);
    }
    EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, KeepsOrderAndCapacityAcrossTheEndOfTheRing) {
    // Move head and tail round the ring several times with a partly filled buffer.
    uint8_t next = 0, expected = 0;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 11; ++i) {
            ASSERT_TRUE(PushKey({static_cast<uint8_t>(++next), 0}));
        }
        for (int i = 0; i < 11; ++i) {
            ASSERT_EQ(ReadKeyChar(), ++expected);
        }
    }
    for (int i = 0; i < KeyBufferCapacity; ++i) {
        EXPECT_TRUE(PushKey({'x', 0}));
    }
    EXPECT_FALSE(PushKey({'x', 0}));
}

TEST_F(KeyboardTest, ExtendedKeyReadsAsZeroThenItsScanCode) {
    ASSERT_TRUE(PushKey({0, ScanF3}));
    ASSERT_TRUE(PushKey({'q', 0x10}));
    ASSERT_TRUE(PushKey({0, ScanPageDown}));
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_EQ(ReadKeyChar(), ScanF3);
    EXPECT_EQ(ReadKeyChar(), 'q'); // an ordinary key gives only its character
    EXPECT_EQ(ReadKeyChar(), 0);
    // The scan code is owed even though the buffer itself is now empty.
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(ReadKeyChar(), ScanPageDown);
}

TEST_F(KeyboardTest, ClearingForgetsAnOwedScanCode) {
    ASSERT_TRUE(PushKey({0, ScanUp}));
    ASSERT_TRUE(PushKey({'a', 0}));
    EXPECT_EQ(ReadKeyChar(), 0);
    ClearKeyboard();
    EXPECT_FALSE(KeyWaiting());
    ASSERT_TRUE(PushKey({'b', 0}));
    EXPECT_EQ(ReadKeyChar(), 'b');
}

TEST_F(KeyboardTest, AfterAQuitSignalAnEmptyBufferReadsAsEscape) {
    ASSERT_TRUE(PushKey({'k', 0}));
    ASSERT_TRUE(PushKey({0, ScanHome}));
    SignalQuit();
    // Typed keys still come first, and an extended key completes its pair.
    EXPECT_EQ(ReadKeyChar(), 'k');
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_EQ(ReadKeyChar(), ScanHome);
    EXPECT_EQ(ReadKeyChar(), KeyEscape);
    EXPECT_EQ(ReadKeyChar(), KeyEscape);
}

} // namespace
