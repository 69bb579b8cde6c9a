// The file selector over the main screen, driven like a person drives it: keys pushed into the
// keyboard buffer and presses and releases through the mouse driver, one step on each pass of
// its wait (the steps run as its background action). Every case reads a tree of its own.

#include "screens/file_selector.h"

#include "gfx/fonts.h"
#include "gfx/line_editor.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "gfx/view_window.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"
#include "screens/main_palette.h"
#include "support/main_screen_fixture.h"
#include "support/png_reader.h"
#include "support/temp_files.h"
#include "support/temp_tree.h"
#include "widgets/buttons.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where the Load MOD flow opens the window.
constexpr int SX = 60;
constexpr int SY = 520;

constexpr uint8_t DirectoriesAndFiles = 0x30;
constexpr uint8_t FilesOnly = 0x20;

// Passes the selector may wait after the last step before the case counts as hung.
constexpr int SparePasses = 100;

using Step = std::function<void()>;
using Script = std::vector<Step>;

std::vector<Step> Steps;
size_t NextStep = 0;
int Passes = 0;
bool GaveUp = false;

// The selector's background action: one step a pass; a selector still open long after the
// last step is asked to end, as a closed window would.
void RunNextStep() {
    ++Passes;
    if (NextStep < Steps.size()) {
        Steps[NextStep++]();
    } else if (Passes > static_cast<int>(Steps.size()) + SparePasses && !GaveUp) {
        GaveUp = true;
        SignalQuit();
    }
}

// Keys the line editor reads, typed when the pointer is hidden for the edit.
std::vector<KeyStroke> EditKeys;
void TypeOnHide() {
    for (const KeyStroke key : EditKeys) {
        PushKey(key);
    }
    EditKeys.clear();
}

constexpr KeyStroke Ext(uint8_t scan) {
    return {0, scan};
}
constexpr KeyStroke Char(uint8_t character) {
    return {character, 0};
}

const KeyStroke Up = Ext(ScanUp);
const KeyStroke Down = Ext(ScanDown);
const KeyStroke PgUp = Ext(ScanPageUp);
const KeyStroke PgDn = Ext(ScanPageDown);
const KeyStroke Enter = Char(KeyEnter);
const KeyStroke Esc = Char(KeyEscape);

// Each key is read on the pass after it is pushed; the quiet step after it keeps the next one
// from being pushed on a pass that ends the list (the selector forgets keys when it reads a
// list).
std::vector<Step> Type(std::vector<KeyStroke> keys) {
    std::vector<Step> steps;
    for (const KeyStroke key : keys) {
        steps.push_back([key] { PushKey(key); });
        steps.push_back([] {});
    }
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Step PressAt(int x, int y) {
    return [x, y] {
        TestMouseTicks += 100; // never a double click unless meant
        MouseDriverMoveTo(x, y);
        MouseDriverButton(MouseLeftButton, true);
    };
}

Step SecondPressAt(int x, int y) {
    return [x, y] {
        TestMouseTicks += 1;
        MouseDriverMoveTo(x, y);
        MouseDriverButton(MouseLeftButton, true);
    };
}

Step ReleaseAt(int x, int y) {
    return [x, y] {
        MouseDriverMoveTo(x, y);
        MouseDriverButton(MouseLeftButton, false);
    };
}

std::vector<Step> ClickAt(int x, int y) {
    return {[x, y] {
                PressAt(x, y)();
                ReleaseAt(x, y)();
            },
            [] {}};
}

// Points inside the window's parts.
constexpr int RowX = SX + 80;
int RowY(int row) {
    return SY + 63 + 14 * row + 6;
}
constexpr int OkX = SX + 235, OkY = SY + 72;
constexpr int PathX = SX + 100, PathY = SY + 30;
constexpr int DriveX = SX + 205, DriveY = SY + 152;
constexpr int DownArrowX = SX + 167, DownArrowY = SY + 252;

struct Outcome {
    bool Chosen = false;
    std::string Path;
    std::string Specification;
};

class FileSelectorTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // The event handler in the driver; the buttons' hooks again after the reset.
        ASSERT_TRUE(InstallTestMouse());
        Steps.clear();
        NextStep = 0;
        Passes = 0;
        GaveUp = false;
        EditKeys.clear();
        ClearKeyboard();
    }
    void TearDown() override {
        MouseDriverButton(MouseLeftButton, false);
        SetMouseClock(nullptr);
        ClearQuitSignal();
        ClearKeyboard();
        SetLargestFreeBlock(64u << 20);
        InitLineEditor();
        MainScreenTest::TearDown();
    }

    static Outcome Run(std::string specification, std::vector<Step> steps,
                       uint8_t attributes = DirectoriesAndFiles) {
        Steps = std::move(steps);
        NextStep = 0;
        Passes = 0;
        SetSelectorBackground(RunNextStep);
        Outcome outcome;
        outcome.Path = "(untouched)";
        outcome.Chosen = RunFileSelector(SX, SY, specification, attributes, outcome.Path);
        outcome.Specification = std::move(specification);
        EXPECT_FALSE(GaveUp) << "the selector was still open after its last step";
        return outcome;
    }
};

// Pixel of the screen, relative to the window.
uint8_t At(int dx, int dy) {
    return PlanarPixel(SX + dx, SY + dy);
}

TEST_F(FileSelectorTest, DrawsTheWindowPathLineListTrackButtonsAndDriveCell) {
    const TempTree tree("geometry");
    for (const char* name : {"sub/", "a.mod", "b.mod"}) {
        tree.Add(name);
    }
    const Script look = {[&] {
        // Window: outline 0, two outlines 5, inside 4.
        EXPECT_EQ(At(0, 0), 0);
        EXPECT_EQ(At(295, 280), 0);
        EXPECT_EQ(At(1, 1), 5);
        EXPECT_EQ(At(2, 140), 5);
        EXPECT_EQ(At(293, 279 - 1), 5);
        EXPECT_EQ(At(3, 3), 4);
        EXPECT_EQ(At(185, 200), 4);
        // Path line and list box: colour 7 outlined in 0.
        EXPECT_EQ(At(20, 20), 0);
        EXPECT_EQ(At(275, 40), 0);
        EXPECT_EQ(At(21, 21), 7);
        EXPECT_EQ(At(274, 39), 7);
        EXPECT_EQ(At(20, 60), 0);
        EXPECT_EQ(At(20, 260), 0);
        EXPECT_EQ(At(21, 259), 7);
        // Row 0 ("../") carries the Xor bar from x 23 to 157; row 1 has none.
        EXPECT_EQ(At(22, 63), 7);
        EXPECT_EQ(At(23, 63), 0);
        EXPECT_EQ(At(157, 76), 0);
        EXPECT_EQ(At(158, 76), 7);
        EXPECT_EQ(At(157, 77), 7);
        // Rows 1 to 3 hold names (ink in colour 0), rows 4 to 13 are empty.
        for (int row = 1; row < 14; ++row) {
            int ink = 0;
            for (int y = 63 + 14 * row; y <= 76 + 14 * row; ++y) {
                for (int x = 21; x <= 159; ++x) {
                    ink += At(x, y) == 0;
                }
            }
            EXPECT_EQ(ink > 0, row <= 3) << "row " << row;
        }
        // Track outline; with 4 entries the thumb fills lines 75..245: outline 0, inside 4.
        EXPECT_EQ(At(160, 150), 0);
        EXPECT_EQ(At(175, 150), 0);
        EXPECT_EQ(At(167, 75), 0);
        EXPECT_EQ(At(167, 76), 4);
        EXPECT_EQ(At(167, 244), 4);
        EXPECT_EQ(At(167, 245), 0);
        // Drive column: one cell, outlined, not marked away from the root.
        EXPECT_EQ(At(195, 143), 0);
        EXPECT_EQ(At(215, 160), 0);
        EXPECT_EQ(At(215, 161), 4);
        EXPECT_EQ(At(196, 144), 7);
        EXPECT_EQ(At(212, 157), 7);
        // The buttons: "Ok" and "Cancel" have the program's border colour at their edges.
        EXPECT_EQ(At(195, 70), 5);
        EXPECT_EQ(At(195, 110), 5);
        EXPECT_EQ(At(194, 70), 4);
    }};
    Run(tree.Root() + "/*.mod", look + Type({Esc}));
}

TEST_F(FileSelectorTest, MarksTheDriveCellWhileTheRootIsShown) {
    uint8_t marked = 99;
    uint8_t beside = 99;
    Run("/*.mod", Script{[&] {
                      marked = At(212, 157);
                      beside = At(213, 157);
                  }} + Type({Esc}),
        FilesOnly);
    EXPECT_EQ(marked, 0); // 7 under Xor 7
    EXPECT_EQ(beside, 7);
}

struct ThumbCase {
    int Files;
    uint16_t Top, Row;
};

TEST_F(FileSelectorTest, TheThumbFollowsTheSelectedEntry) {
    for (const ThumbCase c : {ThumbCase{14, 1, 13}, ThumbCase{15, 1, 0}, ThumbCase{40, 20, 5},
                              ThumbCase{40, 27, 13}, ThumbCase{400, 200, 7}}) {
        SCOPED_TRACE(std::to_string(c.Files) + " entries, top " + std::to_string(c.Top) + " row " +
                     std::to_string(c.Row));
        const TempTree tree("thumb");
        tree.AddNumbered("f%03d.mod", c.Files);
        // Written out afresh: 169 lines for up to 14 entries, else 2366 / N rounded with the
        // lowest bit cleared, centred by the selected entry's place.
        const int n = c.Files;
        const int length = n <= 14 ? 169 : static_cast<int>(std::lround(2366.0 / n)) & ~1;
        const int half = static_cast<int>(std::lround(length / 2.0));
        const int selected = c.Top + c.Row;
        const int centre = n <= 14
                               ? SY + 160
                               : static_cast<int>(std::lround(
                                     SY + 75 + half + (selected - 1) * (170.0 - length) / (n - 1)));
        std::vector<uint8_t> column;
        SetSelectorStart(c.Top, c.Row);
        Run(tree.Root() + "/*.mod", Script{[&] {
                                        for (int y = SY + 75; y <= SY + 245; ++y) {
                                            column.push_back(PlanarPixel(SX + 167, y));
                                        }
                                    }} + Type({Esc}),
            FilesOnly);
        ASSERT_EQ(column.size(), 171u);
        for (int y = SY + 75; y <= SY + 245; ++y) {
            const uint8_t colour = column[static_cast<size_t>(y - SY - 75)];
            const uint8_t expected =
                y == SY + 75 || y == SY + 245 || y == centre - half || y == centre + half ? 0
                : y > centre - half && y < centre + half                                  ? 4
                                                                                          : 5;
            EXPECT_EQ(colour, expected) << "line " << y - SY;
        }
        EXPECT_EQ(SelectorFinalTop(), c.Top);
        EXPECT_EQ(SelectorFinalRow(), c.Row);
    }
}

struct NavigationCase {
    int Entries;
    uint16_t Top, Row;
    std::vector<KeyStroke> Keys;
    uint16_t EndTop, EndRow;
};

TEST_F(FileSelectorTest, KeysMoveTheBarAndTheViewAsTheTableSays) {
    const NavigationCase cases[] = {
        {40, 1, 0, {Up}, 1, 0},
        {40, 1, 5, {Up}, 1, 4},
        {40, 5, 0, {Up}, 4, 0},
        {40, 1, 12, {Down, Down}, 2, 13},
        {40, 27, 13, {Down}, 27, 13}, // the last entry is selected
        {40, 20, 3, {PgUp}, 6, 3},
        {40, 10, 3, {PgUp}, 1, 3},
        {40, 1, 3, {PgUp}, 1, 0},
        {40, 1, 2, {PgDn}, 15, 2},
        {40, 15, 2, {PgDn}, 27, 2},
        {40, 27, 2, {PgDn}, 27, 13}, // on the last page: the last entry
        {15, 1, 0, {PgDn}, 2, 0},
        {10, 1, 2, {PgDn}, 1, 9},
        {10, 1, 2, {Down, PgUp, Up}, 1, 0},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Entries) + " entries from top " + std::to_string(c.Top) +
                     " row " + std::to_string(c.Row));
        const TempTree tree("navigation");
        tree.AddNumbered("f%03d.mod", c.Entries);
        SetSelectorStart(c.Top, c.Row);
        std::vector<KeyStroke> keys = c.Keys;
        keys.push_back(Esc);
        EXPECT_FALSE(Run(tree.Root() + "/*.mod", Type(keys), FilesOnly).Chosen);
        EXPECT_EQ(SelectorFinalTop(), c.EndTop);
        EXPECT_EQ(SelectorFinalRow(), c.EndRow);
    }
}

TEST_F(FileSelectorTest, KeysOnAnEmptyListMoveNothing) {
    const TempTree tree("empty");
    EXPECT_FALSE(Run(tree.Root() + "/*.mod", Type({Down, PgDn, PgUp, Up, Esc}), FilesOnly).Chosen);
    EXPECT_EQ(SelectorFinalTop(), 1);
    EXPECT_EQ(SelectorFinalRow(), 0);
}

TEST_F(FileSelectorTest, TheMouseMovesTheListByArrowTrackAndRow) {
    const TempTree tree("mouse");
    tree.AddNumbered("f%03d.mod", 40);
    const std::string spec = tree.Root() + "/*.mod";
    // The down arrow held for three passes steps three lines.
    Run(spec,
        Script{PressAt(DownArrowX, DownArrowY), [] {}, [] {}, ReleaseAt(DownArrowX, DownArrowY)} +
            Type({Esc}),
        FilesOnly);
    EXPECT_EQ(SelectorFinalTop(), 1);
    EXPECT_EQ(SelectorFinalRow(), 3);
    // A press on the track below the thumb pages down once.
    Run(spec, Script{PressAt(SX + 167, SY + 240), ReleaseAt(SX + 167, SY + 240)} + Type({Esc}),
        FilesOnly);
    EXPECT_EQ(SelectorFinalTop(), 15);
    EXPECT_EQ(SelectorFinalRow(), 0);
    // A press on a row selects it, a second one soon after chooses it.
    const Outcome outcome = Run(spec,
                                {PressAt(RowX, RowY(6)), ReleaseAt(RowX, RowY(6)),
                                 SecondPressAt(RowX, RowY(6)), ReleaseAt(RowX, RowY(6))},
                                FilesOnly);
    EXPECT_TRUE(outcome.Chosen);
    EXPECT_EQ(outcome.Path, tree.Path("f006.mod"));
}

TEST_F(FileSelectorTest, EnterOnAFileGivesItsExactPath) {
    const TempTree tree("exact");
    for (const char* name : {"sub/", "My Song.MOD", "zz.MOD",
                             "\xC3\x9C"
                             "BER tune.mod",
                             "A very long module name that no row could ever show.mod"}) {
        tree.Add(name);
    }
    // Sorted: ../ sub/ "A very..." "My Song.MOD" zz.MOD "ÜBER tune.mod".
    const std::vector<std::string> files = {
        "A very long module name that no row could ever show.mod", "My Song.MOD", "zz.MOD",
        "\xC3\x9C"
        "BER tune.mod"};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        std::vector<KeyStroke> keys(2 + i, Down);
        keys.push_back(Enter);
        const Outcome outcome = Run(tree.Root() + "/*.MOD", Type(keys));
        EXPECT_TRUE(outcome.Chosen);
        EXPECT_EQ(outcome.Path, tree.Path(files[i]));
        EXPECT_EQ(outcome.Specification, tree.Root() + "/*.MOD");
    }
}

TEST_F(FileSelectorTest, DirectoriesAreEnteredAndTheParentLeadsUp) {
    const TempTree tree("walk");
    for (const char* name : {"sub/inner.mod", "sub/deeper/", "top.mod"}) {
        tree.Add(name);
    }
    // Enter on "sub/", then on "inner.mod" (after "../" and "deeper/").
    Outcome outcome = Run(tree.Root() + "/*.mod", Type({Down, Enter}) + Type({Down, Down, Enter}));
    EXPECT_TRUE(outcome.Chosen);
    EXPECT_EQ(outcome.Path, tree.Path("sub/inner.mod"));
    // OK leaves the specification on the directory last shown, where the next call opens.
    EXPECT_EQ(outcome.Specification, tree.Path("sub/*.mod"));

    // From there "../" (with the "Ok" button) leads up again; the list opens at the top.
    outcome = Run(outcome.Specification, ClickAt(OkX, OkY) + Type({Down, Down, Enter}));
    EXPECT_TRUE(outcome.Chosen);
    EXPECT_EQ(outcome.Path, tree.Path("top.mod"));
    EXPECT_EQ(outcome.Specification, tree.Path("*.mod"));
}

TEST_F(FileSelectorTest, CancelRestoresTheSpecificationAfterAWalk) {
    const TempTree tree("cancel");
    tree.Add("sub/inner.mod");
    const std::string spec = tree.Root() + "/SUB/../*.MOD";
    const Outcome outcome = Run(spec, Type({Down, Enter}) + Type({Esc}));
    EXPECT_FALSE(outcome.Chosen);
    EXPECT_EQ(outcome.Specification, spec);
    EXPECT_EQ(outcome.Path, "(untouched)");
}

TEST_F(FileSelectorTest, OkOnAnEmptyListReadsTheSameDirectoryAgain) {
    const TempTree tree("again");
    const Outcome outcome = Run(tree.Root() + "/*.mod", Type({Enter}) + Type({Esc}), FilesOnly);
    EXPECT_FALSE(outcome.Chosen);
    EXPECT_EQ(Passes, 4); // the Escape was read from a second list
}

TEST_F(FileSelectorTest, TheInitialPositionIsUsedOnlyWhenItFits) {
    const TempTree tree("initial");
    tree.AddNumbered("f%03d.mod", 10);
    const std::string spec = tree.Root() + "/*.mod";
    SetSelectorStart(3, 7); // entry 10 of 10
    Run(spec, Type({Esc}), FilesOnly);
    EXPECT_EQ(SelectorFinalTop(), 3);
    EXPECT_EQ(SelectorFinalRow(), 7);
    SetSelectorStart(3, 8); // entry 11 of 10
    Run(spec, Type({Esc}), FilesOnly);
    EXPECT_EQ(SelectorFinalTop(), 1);
    EXPECT_EQ(SelectorFinalRow(), 0);
    // Used once: the next call starts at the top again.
    SetSelectorStart(2, 2);
    Run(spec, Type({Esc}), FilesOnly);
    Run(spec, Type({Esc}), FilesOnly);
    EXPECT_EQ(SelectorFinalTop(), 1);
    EXPECT_EQ(SelectorFinalRow(), 0);
}

// What the line editor should type after a click on the path line: its text cleared back to the
// directory (or to nothing when the line edits the masks alone), then `text` and Enter.
std::vector<KeyStroke> ReplaceMasks(const std::string& text) {
    std::vector<KeyStroke> keys{Ext(ScanEnd)};
    for (int i = 0; i < 5; ++i) { // "*.mod"
        keys.push_back(Char(KeyBackspace));
    }
    for (const char c : text) {
        keys.push_back(Char(static_cast<uint8_t>(c)));
    }
    keys.push_back(Enter);
    return keys;
}

Step EditPathLine(std::vector<KeyStroke> keys) {
    return [keys] {
        EditKeys = keys;
        SetOnHide(TypeOnHide);
        PressAt(PathX, PathY)();
    };
}

TEST_F(FileSelectorTest, ATypedPathReachesAFileBeyondTheListsRoom) {
    const TempTree tree("typed");
    tree.AddNumbered("F%03d.mod", 450);
    const Outcome outcome = Run(tree.Root() + "/*.mod",
                                {EditPathLine(ReplaceMasks("F449.mod")), ReleaseAt(PathX, PathY)});
    EXPECT_TRUE(outcome.Chosen);
    EXPECT_EQ(outcome.Path, tree.Path("F449.mod"));
    EXPECT_EQ(outcome.Specification, tree.Path("*.mod"));
}

TEST_F(FileSelectorTest, ATypedMaskOrDirectoryIsListed) {
    const TempTree tree("typed_list");
    for (const char* name : {"a.mod", "b.xm", "sub/inner.mod"}) {
        tree.Add(name);
    }
    // A mask lists again with it: "../", "sub/", "b.xm".
    Outcome outcome = Run(tree.Root() + "/*.mod",
                          Script{EditPathLine(ReplaceMasks("*.xm")), ReleaseAt(PathX, PathY)} +
                              Type({Down, Down, Enter}));
    EXPECT_TRUE(outcome.Chosen);
    EXPECT_EQ(outcome.Path, tree.Path("b.xm"));
    EXPECT_EQ(outcome.Specification, tree.Path("*.xm"));
    // A directory is entered with the masks shown.
    outcome = Run(tree.Root() + "/*.mod",
                  Script{EditPathLine(ReplaceMasks("sub")), ReleaseAt(PathX, PathY)} +
                      Type({Down, Enter}));
    EXPECT_TRUE(outcome.Chosen);
    EXPECT_EQ(outcome.Path, tree.Path("sub/inner.mod"));
}

TEST_F(FileSelectorTest, EscapeAbandonsTheEditAndRedrawsThePathLine) {
    const TempTree tree("abandon");
    tree.Add("a.mod");
    ScreenSnapshot before;
    bool same = false;
    Run(tree.Root() + "/*.mod",
        Script{[&] { before = TakeSnapshot(); }, EditPathLine({Char('x'), Esc}),
               ReleaseAt(PathX, PathY), [&] { same = ChangedPixels(before).empty(); }} +
            Type({Esc}));
    EXPECT_TRUE(EditKeys.empty()) << "the edit never started";
    EXPECT_TRUE(same);
}

TEST_F(FileSelectorTest, TheDriveCellOpensTheRootWithTheSameMasks) {
    const TempTree tree("drive");
    tree.Add("a.mod");
    uint8_t markBefore = 99;
    uint8_t markAfter = 99;
    const std::string spec = tree.Root() + "/*.mod";
    const Outcome outcome =
        Run(spec, Script{[&] { markBefore = At(212, 157); }, PressAt(DriveX, DriveY),
                         ReleaseAt(DriveX, DriveY), [&] { markAfter = At(212, 157); }} +
                      Type({Esc}));
    EXPECT_EQ(markBefore, 7);
    EXPECT_EQ(markAfter, 0);
    EXPECT_EQ(outcome.Specification, spec); // cancelled
}

// The message box puts the pointer on its "OK" once it is drawn: the moment to look at it.
ScreenSnapshot MessageShown;
bool MessageSeen = false;
void WatchForMessage(int16_t x, int16_t y) {
    if (x == 335 && y == 425) {
        MessageShown = TakeSnapshot();
        MessageSeen = true;
    }
}

// The message box's window spans the text plus 64 pixels, centred on x = 320: its left edge is
// light (7), its right edge dark (5).
void ExpectMessageWidth(const std::string& text) {
    ASSERT_TRUE(MessageSeen);
    SelectFont(ProgramFontSlot);
    const int half = TextWidth(text) / 2;
    EXPECT_EQ(SnapshotPixel(MessageShown, 288 - half, 410), 7) << text;
    EXPECT_EQ(SnapshotPixel(MessageShown, 352 + half, 410), 5) << text;
    EXPECT_EQ(SnapshotPixel(MessageShown, 288 - half + 3, 410), 4) << text;
}

TEST_F(FileSelectorTest, AnUnreadableDirectoryIsReportedAndTheSelectorGoesOn) {
    const TempTree tree("unreadable");
    MessageSeen = false;
    SetOnMove(WatchForMessage);
    PushKey(Enter); // answers the message box
    const std::string spec = tree.Path("gone/*.mod");
    const Outcome outcome = Run(spec, Type({Down, Esc}));
    EXPECT_FALSE(outcome.Chosen);
    EXPECT_EQ(outcome.Specification, spec);
    // The directory stands for the drive, in lower case, cut at the front behind "... " to fit.
    std::string directory = tree.Root() + "/gone/";
    for (char& c : directory) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string prefix = "Error reading drive ";
    SelectFont(ProgramFontSlot);
    std::string text = prefix + directory;
    while (TextWidth(text) > 560) {
        directory.erase(0, 1);
        text = prefix + "... " + directory;
    }
    ExpectMessageWidth(text);
}

TEST_F(FileSelectorTest, TooLittleMemoryForTheListIsReported) {
    SetLargestFreeBlock(5599);
    MessageSeen = false;
    SetOnMove(WatchForMessage);
    PushKey(Enter);
    std::string spec = "/*.mod";
    std::string path = "(untouched)";
    const ScreenSnapshot before = TakeSnapshot();
    SetSelectorBackground(RunNextStep);
    EXPECT_FALSE(RunFileSelector(SX, SY, spec, DirectoriesAndFiles, path));
    EXPECT_EQ(spec, "/*.mod");
    EXPECT_EQ(path, "(untouched)");
    EXPECT_EQ(Passes, 0);
    ExpectMessageWidth("Sorry, not enough memory.");
    for (const PixelPos& pixel : ChangedPixels(before)) {
        ASSERT_LT(pixel.Y, 500) << "no selector window is drawn";
    }
}

int BackgroundRuns = 0;
void CountRun() {
    ++BackgroundRuns;
    RunNextStep();
}

TEST_F(FileSelectorTest, TheBackgroundActionRunsOnEveryPassAndIsUsedOnce) {
    const TempTree tree("background");
    tree.Add("a.mod");
    BackgroundRuns = 0;
    Steps = {[] {
        for (const KeyStroke key : {Down, Down, Up, Esc}) {
            PushKey(key);
        }
    }};
    NextStep = 0;
    SetSelectorBackground(CountRun);
    std::string spec = tree.Root() + "/*.mod";
    std::string path;
    EXPECT_FALSE(RunFileSelector(SX, SY, spec, DirectoriesAndFiles, path));
    EXPECT_EQ(BackgroundRuns, 5); // the pass that pushed the keys and one per key

    SignalQuit(); // the next call ends on its first pass
    EXPECT_FALSE(RunFileSelector(SX, SY, spec, DirectoriesAndFiles, path));
    EXPECT_EQ(BackgroundRuns, 5);
}

TEST_F(FileSelectorTest, ScreenshotOverTheMainScreen) {
    const TempTree tree("shot");
    for (const char* name :
         {"Songs/", "Old Tunes/", "My Song.MOD", "zz top.mod", "Caf\xC3\xA9 del mar.mod",
          "A very long module name that no row could ever show.mod"}) {
        tree.Add(name);
    }
    tree.AddNumbered("tune%02d.mod", 20);
    const std::string shot = TestTempPath("selector.png");
    Run(tree.Root() + "/*.mod", Type({Down, Down, Down, Down}) + Script{[&] {
                                    LoadPalette(DefaultPalette);
                                    ViewTop = ViewTopLimit;
                                    SetDisplayStart(ViewTop);
                                    ASSERT_TRUE(WriteScreenshotPng(shot));
                                }} + Type({Esc}));
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(shot, image));
    // The window's panel colour and the path line's light colour, on the shown window.
    const uint8_t* panel = image.At(SX + 185, SY + 200 - ViewTopLimit);
    EXPECT_EQ(panel[0] >> 2, 46);
    const uint8_t* line = image.At(SX + 270, SY + 30 - ViewTopLimit);
    EXPECT_EQ(line[0] >> 2, 58);
}

} // namespace
