// Radio and check lists made from backslash-separated captions, drawn on the planar screen and
// pressed, dragged over and clicked through the platform's mouse driver.

#include "widgets/option_list.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "platform/dos/mouse_driver.h"
#include "support/button_screen.h"
#include "support/expected_pixels.h"
#include "support/hide_counter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The BIOS 8x16 set: every character 8 pixels wide, lines 16 rows apart.
constexpr uint8_t WideFont = 3;
constexpr uint8_t ListBack = 7;
constexpr uint8_t Ink = 0;

constexpr char FftChoices[] =
    "Mono, 128-64\\Mono, 64-32\\Mono, 128-32\\Stereo, 64-32\\Stereo, 128-32";

class OptionListTest : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        SelectFont(WideFont);
        blank = TakeSnapshot();
    }

    ScreenSnapshot blank;
};

std::vector<std::string> Items(const OptionCaptions& captions, int count) {
    return {captions.begin(), captions.begin() + count};
}

struct ParseCase {
    std::string Captions;
    std::vector<std::string> Items;
    int Width; // at 8 pixels a character, rounded up to tens
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << "\"" << c.Captions << "\"";
}

class OptionParseTest : public OptionListTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(OptionParseTest, SplitsAtBackslashesAndRoundsTheWidthUpToTens) {
    const ParseCase& c = GetParam();
    RadioGroup radio;
    CreateRadioGroup(1, 10, 10, c.Captions, ListBack, radio);
    EXPECT_EQ(Items(radio.Captions, radio.Count), c.Items);
    EXPECT_EQ(radio.Width, c.Width);
    CheckGroup check;
    CreateCheckGroup({}, 300, 10, c.Captions, ListBack, check);
    EXPECT_EQ(Items(check.Captions, check.Count), c.Items);
    EXPECT_EQ(check.Width, c.Width);
}

const std::string Long(90, 'x');

INSTANTIATE_TEST_SUITE_P(
    Strings, OptionParseTest,
    ::testing::Values(
        ParseCase{
            FftChoices,
            {"Mono, 128-64", "Mono, 64-32", "Mono, 128-32", "Stereo, 64-32", "Stereo, 128-32"},
            120},
        ParseCase{"Skip always\\Load always\\Ask", {"Skip always", "Load always", "Ask"}, 90},
        ParseCase{"Out Filter", {"Out Filter"}, 80}, ParseCase{"Ask", {"Ask"}, 30},
        ParseCase{"abc\\", {"abc\\"}, 40}, ParseCase{"a\\\\b", {"a", "", "b"}, 10},
        ParseCase{"a\\\\", {"a", "\\"}, 10}, ParseCase{"\\", {"\\"}, 10},
        ParseCase{"\\a", {"", "a"}, 10}, ParseCase{"", {}, 0},
        ParseCase{Long + "\\b", {std::string(80, 'x'), "b"}, 640},
        // Fifteen items fit; the rest are dropped.
        ParseCase{"1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14\\15\\16\\17",
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
                  20}));

// The ring of radius 5 around (cx, cy).
PixelSet Ring(int cx, int cy) {
    constexpr PixelPos Octant[] = {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {5, 1}, {5, 0}};
    PixelSet ring;
    for (const PixelPos& p : Octant) {
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                ring.insert({cx + sx * p.X, cy + sy * p.Y});
                ring.insert({cx + sx * p.Y, cy + sy * p.X});
            }
        }
    }
    return ring;
}

// The dot: three pixels wide on its top and bottom rows, five on the three between.
void PaintDot(ExpectedPixels& e, int cx, int cy, uint8_t colour) {
    e.Row(cy - 2, cx - 1, cx + 1, colour);
    e.Row(cy - 1, cx - 2, cx + 2, colour);
    e.Row(cy, cx - 2, cx + 2, colour);
    e.Row(cy + 1, cx - 2, cx + 2, colour);
    e.Row(cy + 2, cx - 1, cx + 1, colour);
}

// The FFT list at (40, 50) in the 16-row font: a box of 40..193 by 50..139 (width 120, five
// items), captions from column 66 at rows 55, 71, 87, ..., marks centred on column 53 at rows
// 61, 77, 93, 109 and 125.
constexpr int MarkRows[] = {61, 77, 93, 109, 125};

ExpectedPixels FftListPicture(int selected) {
    ExpectedPixels e;
    e.Box(40, 50, 193, 139, ListBack);
    e.Frame(40, 50, 193, 139, Ink);
    const std::vector<std::string> captions = {"Mono, 128-64", "Mono, 64-32", "Mono, 128-32",
                                               "Stereo, 64-32", "Stereo, 128-32"};
    for (int k = 1; k <= 5; ++k) {
        e.Pixels(TextInk(captions[k - 1], WideFont, 66, 55 + 16 * (k - 1)), Ink);
        e.Pixels(Ring(53, MarkRows[k - 1]), Ink);
    }
    PaintDot(e, 53, MarkRows[selected - 1], Ink);
    return e;
}

class RadioGroupTest : public OptionListTest {
protected:
    void SetUp() override {
        OptionListTest::SetUp();
        CreateRadioGroup(1, 40, 50, FftChoices, ListBack, fft);
    }

    RadioGroup fft;
};

TEST_F(RadioGroupTest, DrawsBoxCaptionsRingsAndTheSelectedDot) {
    ExpectPixelsOnScreen(FftListPicture(1), blank);
    EXPECT_EQ(fft.Count, 5);
    EXPECT_EQ(fft.ItemHeight, 16);
    EXPECT_TRUE(fft.Enabled);
    EXPECT_EQ(RadioSelection(fft), 1);
    EXPECT_FALSE(MouseHidden());
}

TEST_F(RadioGroupTest, PressMovesTheDotAtOnceAndDraggingMovesItOn) {
    Press(100, 95); // item 3
    EXPECT_TRUE(PollRadioGroup(fft));
    EXPECT_EQ(RadioSelection(fft), 3);
    ExpectPixelsOnScreen(FftListPicture(3), blank);
    EXPECT_FALSE(PollRadioGroup(fft)); // still held on the same item
    MouseDriverMoveTo(60, 111);        // item 4
    EXPECT_TRUE(PollRadioGroup(fft));
    EXPECT_EQ(RadioSelection(fft), 4);
    ExpectPixelsOnScreen(FftListPicture(4), blank);
    EXPECT_TRUE(MousePressed()); // the press is left for the others
    Release(60, 111);
    EXPECT_FALSE(PollRadioGroup(fft));
    EXPECT_TRUE(TakeRelease());
}

struct HitCase {
    PixelPos Press;
    int Selected; // 1 when the press selects nothing
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.Press;
}

class RadioHitTest : public RadioGroupTest, public ::testing::WithParamInterface<HitCase> {};

// The hit area lies strictly inside columns 48..185 and rows 55..134; items start every 16
// rows from row 55.
TEST_P(RadioHitTest, PressSelectsTheItemOfItsRow) {
    const HitCase& c = GetParam();
    Press(c.Press.X, c.Press.Y);
    EXPECT_EQ(PollRadioGroup(fft), c.Selected != 1);
    EXPECT_EQ(RadioSelection(fft), c.Selected);
    ExpectPixelsOnScreen(FftListPicture(c.Selected), blank);
}

INSTANTIATE_TEST_SUITE_P(Points, RadioHitTest,
                         ::testing::Values(HitCase{{48, 80}, 1}, HitCase{{185, 80}, 1},
                                           HitCase{{100, 134}, 1}, HitCase{{49, 80}, 2},
                                           HitCase{{184, 80}, 2}, HitCase{{100, 133}, 5},
                                           HitCase{{100, 70}, 1}, HitCase{{100, 71}, 2},
                                           HitCase{{100, 118}, 4}, HitCase{{100, 119}, 5},
                                           HitCase{{20, 80}, 1}));

TEST_F(RadioGroupTest, SetRadioSelectionRedrawsOnlyOnAChange) {
    SetRadioSelection(5, fft);
    EXPECT_EQ(RadioSelection(fft), 5);
    ExpectPixelsOnScreen(FftListPicture(5), blank);
    const ScreenSnapshot five = TakeSnapshot();
    const HideCounter counter;
    SetRadioSelection(5, fft);
    EXPECT_EQ(counter.Hides(), 0);
    EXPECT_EQ(ChangedPixels(five), PixelSet{});
}

TEST_F(RadioGroupTest, DisabledGroupIgnoresPresses) {
    fft.Enabled = false;
    Press(100, 95);
    EXPECT_FALSE(PollRadioGroup(fft));
    EXPECT_EQ(RadioSelection(fft), 1);
    ExpectPixelsOnScreen(FftListPicture(1), blank);
}

struct MarkRowCase {
    int Height;
    int Item;
    int Row; // below the list's top
};

void PrintTo(const MarkRowCase& c, std::ostream* out) {
    *out << "height " << c.Height << " item " << c.Item;
}

class RadioMarkRowTest : public OptionListTest,
                         public ::testing::WithParamInterface<MarkRowCase> {};

// Three rows below the middle of the item's line, halves rounded up: dialogs space their
// items 15 or 16 rows apart by setting FontHeight for the time they make the list.
TEST_P(RadioMarkRowTest, DotIsCentredThreeRowsBelowTheMiddleOfItsLine) {
    const MarkRowCase& c = GetParam();
    Graphics.FontHeight = static_cast<uint8_t>(c.Height);
    RadioGroup group;
    CreateRadioGroup(static_cast<uint8_t>(c.Item), 100, 100, "A\\B\\C", ListBack, group);
    EXPECT_EQ(group.ItemHeight, c.Height);
    // The box is as tall as the items spaced that way.
    EXPECT_EQ(PlanarPixel(100, 100 + 3 * c.Height + 9), Ink);
    EXPECT_EQ(PlanarPixel(100, 100 + 3 * c.Height + 10), ButtonBackground);
    // Between the ring's top and bottom lines only the dot is inked in the middle five
    // columns, and over the whole list only the selected item has a dot there.
    const int cy = 100 + c.Row;
    PixelSet dot;
    for (const PixelPos& p : RectPixels(111, cy - 4, 115, cy + 4)) {
        if (PlanarPixel(p.X, p.Y) == Ink) {
            dot.insert(p);
        }
    }
    ExpectedPixels expected;
    PaintDot(expected, 113, cy, Ink);
    PixelSet expectedDot;
    for (const auto& [p, colour] : expected.Colours) {
        expectedDot.insert(p);
    }
    EXPECT_EQ(dot, expectedDot);
    int inked = 0;
    for (const PixelPos& p : RectPixels(111, 101, 115, 100 + 3 * c.Height + 8)) {
        inked += PlanarPixel(p.X, p.Y) == Ink ? 1 : 0;
    }
    EXPECT_EQ(inked, 3 * 10 + 21); // three rings cross these columns on two rows each
}

INSTANTIATE_TEST_SUITE_P(Heights, RadioMarkRowTest,
                         ::testing::Values(MarkRowCase{16, 1, 11}, MarkRowCase{16, 3, 43},
                                           MarkRowCase{15, 1, 11}, MarkRowCase{15, 2, 26},
                                           MarkRowCase{15, 3, 41}, MarkRowCase{14, 2, 24}));

// "Loop MOD\Allow backward jumps\Stereo mixing" at (300, 200): a box of 300..493 by 200..257
// (width 160), boxes over columns 308..318 around rows 211, 227 and 243, and a hit area strictly
// inside columns 308..485 and rows 205..252.
constexpr char MiscOptions[] = "Loop MOD\\Allow backward jumps\\Stereo mixing";
constexpr int BoxRows[] = {211, 227, 243};

ExpectedPixels MiscListPicture(std::initializer_list<int> checked) {
    ExpectedPixels e;
    e.Box(300, 200, 493, 257, ListBack);
    e.Frame(300, 200, 493, 257, Ink);
    const std::vector<std::string> captions = {"Loop MOD", "Allow backward jumps", "Stereo mixing"};
    for (int k = 1; k <= 3; ++k) {
        e.Pixels(TextInk(captions[k - 1], WideFont, 326, 205 + 16 * (k - 1)), Ink);
        e.Frame(308, BoxRows[k - 1] - 5, 318, BoxRows[k - 1] + 5, Ink);
    }
    for (const int k : checked) {
        const int cy = BoxRows[k - 1];
        for (int i = 0; i <= 8; ++i) {
            e.Pixel(309 + i, cy - 4 + i, Ink);
            e.Pixel(309 + i, cy + 4 - i, Ink);
        }
    }
    return e;
}

class CheckGroupTest : public OptionListTest {
protected:
    void SetUp() override {
        OptionListTest::SetUp();
        CheckedSet checked;
        checked.set(1);
        checked.set(3);
        CreateCheckGroup(checked, 300, 200, MiscOptions, ListBack, misc);
    }

    void Click(int x, int y) {
        Press(x, y);
        ASSERT_FALSE(PollCheckGroup(misc)); // a press alone toggles nothing
        Release(x, y);
    }

    CheckGroup misc;
};

TEST_F(CheckGroupTest, DrawsBoxCaptionsAndTheCheckedCrosses) {
    ExpectPixelsOnScreen(MiscListPicture({1, 3}), blank);
    EXPECT_EQ(misc.Count, 3);
    EXPECT_EQ(misc.Width, 160);
    EXPECT_TRUE(misc.Enabled);
    EXPECT_FALSE(MouseHidden());
}

TEST_F(CheckGroupTest, EachClickTogglesOnTheReleaseOnce) {
    Click(400, 228); // item 2
    EXPECT_TRUE(PollCheckGroup(misc));
    EXPECT_FALSE(PollCheckGroup(misc));
    EXPECT_FALSE(TakeRelease()); // taken
    EXPECT_EQ(GetCheckedSet(misc), CheckedSet{}.set(1).set(2).set(3));
    ExpectPixelsOnScreen(MiscListPicture({1, 2, 3}), blank);

    Click(320, 221); // item 2 again, near its top
    EXPECT_TRUE(PollCheckGroup(misc));
    EXPECT_FALSE(PollCheckGroup(misc));
    EXPECT_EQ(GetCheckedSet(misc), CheckedSet{}.set(1).set(3));
    ExpectPixelsOnScreen(MiscListPicture({1, 3}), blank);

    Click(310, 206); // item 1
    EXPECT_TRUE(PollCheckGroup(misc));
    EXPECT_EQ(GetCheckedSet(misc), CheckedSet{}.set(3));
    ExpectPixelsOnScreen(MiscListPicture({3}), blank);
}

TEST_F(CheckGroupTest, ReleaseOnTheBorderOrOutsideIsLeftAlone) {
    for (const PixelPos p : {PixelPos{308, 230}, PixelPos{485, 230}, PixelPos{400, 205},
                             PixelPos{400, 252}, PixelPos{600, 230}}) {
        Click(p.X, p.Y);
        EXPECT_FALSE(PollCheckGroup(misc)) << p;
        EXPECT_TRUE(TakeRelease()) << p;
    }
    ExpectPixelsOnScreen(MiscListPicture({1, 3}), blank);
    Click(484, 251); // just inside: the last item
    EXPECT_TRUE(PollCheckGroup(misc));
    EXPECT_EQ(GetCheckedSet(misc), CheckedSet{}.set(1));
}

TEST_F(CheckGroupTest, DisabledGroupLeavesTheRelease) {
    misc.Enabled = false;
    Click(400, 228);
    EXPECT_FALSE(PollCheckGroup(misc));
    EXPECT_TRUE(TakeRelease());
    EXPECT_EQ(GetCheckedSet(misc), CheckedSet{}.set(1).set(3));
}

} // namespace
