// The line editor driven by typed keys: scripted key strokes replayed by the headless back end's
// pump while the editor waits for them, and the field checked on the planes.

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/line_editor.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"
#include "platform/host/input_script.h"
#include "platform/host/script_replay.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int16_t FieldX = 40;
constexpr int16_t FieldY = 30;
constexpr uint8_t Panel = 7;
constexpr uint8_t Ink = 0;

// Screens seen while the editor waited for a key, one per <shot> of the script.
std::vector<ScreenSnapshot> Shots;

void TakeShot(int16_t, int16_t) {
    Shots.push_back(TakeSnapshot());
}

// Keys written as text, with <name> for a named key of the input script (<home>, <esc>, ...)
// and <shot> for a look at the screen while the editor waits for its next key.
//
// The script runs from the pump, which the editor only calls when the keyboard buffer is empty,
// and a key that finds the buffer full holds the script back until the next pass. <sync> uses
// that to put a look after the editor has taken every key so far: it tops the buffer up with
// F1 (a key the editor ignores) until the next F1 is held back, so the pass that follows starts
// once the editor has emptied the buffer. A quit request closes every script, so a case whose
// keys run out ends (as an abandoned edit) instead of waiting forever.
std::string KeyScript(std::string_view keys) {
    std::string script;
    int shots = 0;
    int queued = 0; // strokes the buffer holds since the last pass began
    const auto key = [&](const std::string& name) {
        script += "key " + name + "\n";
        ++queued;
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '<') {
            const char c = keys[i];
            key(c == ' ' ? std::string("space") : std::string(1, c));
            continue;
        }
        const size_t close = keys.find('>', i);
        const std::string name(keys.substr(i + 1, close - i - 1));
        i = close;
        if (name == "shot") {
            // Every look is a move to a new place, so that the pointer really moves.
            ++shots;
            script += "move " + std::to_string(100 + shots) + " 300\n";
        } else if (name == "sync") {
            EXPECT_LE(queued, KeyBufferCapacity);
            while (queued <= KeyBufferCapacity) {
                key("f1");
            }
            queued = 1; // the held-back F1 is the first of the next pass
        } else {
            key(name);
        }
    }
    return script + "quit\n";
}

class LineEditorTest : public PlanarScreenTest {
protected:
    void SetUp() override {
        PlanarScreenTest::SetUp();
        ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless, ""));
        ClearKeyboard();
        ClearQuitSignal();
        MouseInit();
        SetOnMove(TakeShot);
        Shots.clear();
        InitLineEditor();
        RegisterFont(ProgramFontSlot, ProgramFont.data());
        SelectFont(ProgramFontSlot);
        FillBox(0, 0, 639, 99, Panel);
        blank = TakeSnapshot();
    }
    void TearDown() override {
        platform::StopScriptReplay();
        CloseDisplay();
        MouseEvents = MouseEventRecord{};
        MouseDriverSetHandler(0, nullptr);
        ClearKeyboard();
        ClearQuitSignal();
        InitLineEditor();
        PlanarScreenTest::TearDown();
    }

    // Edits `text` with the keys of KeyScript and returns the result.
    std::string Edit(std::string text, std::string_view keys) {
        platform::InputScript script;
        std::string error;
        EXPECT_TRUE(platform::ParseInputScript(KeyScript(keys), script, error)) << error;
        platform::StartScriptReplay(std::move(script));
        EditLine(FieldX, FieldY, text, Ink);
        return text;
    }

    // The panel as it was before the edit with `text` drawn in the field, and nothing else.
    void ExpectFieldShows(std::string_view text) {
        const ScreenSnapshot actual = TakeSnapshot();
        Video.Planes = blank.Planes;
        DrawText(FieldX, FieldY, text, Ink);
        EXPECT_EQ(ChangedPixels(actual), PixelSet{}) << "field should show \"" << text << "\"";
    }

    ScreenSnapshot blank;
};

struct EditCase {
    const char* Name;
    const char* Start;
    const char* Keys;
    const char* Result;
    bool Overwrite = false;
    int16_t StartX = 0;
};

// Each edit ends with Enter, which keeps the result on the screen exactly as a fresh drawing of
// it would look: the tail redraws clear what a shorter text no longer covers.
const EditCase EditCases[] = {
    {"TypeIntoEmpty", "", "abc<enter>", "abc"},
    {"InsertAtStart", "abc", "XY<enter>", "XYabc"},
    {"EndThenType", "abc", "<end>d<enter>", "abcd"},
    {"LeftInsertsBeforeLast", "abc", "<end><left>X<enter>", "abXc"},
    {"HomeAfterEnd", "abc", "<end><home>X<enter>", "Xabc"},
    {"RightStopsAtEnd", "ab", "<end><right><right>c<enter>", "abc"},
    {"LeftStopsAtStart", "ab", "<left><left>z<enter>", "zab"},
    {"BackspaceAtStartDoesNothing", "abc", "<backspace><enter>", "abc"},
    {"DeleteAtEndDoesNothing", "abc", "<end><delete><enter>", "abc"},
    {"BackspaceAtEnd", "abc", "<end><backspace><enter>", "ab"},
    {"DeleteAtStart", "abc", "<delete><enter>", "bc"},
    {"DeleteWideLetter", "Wii", "<delete><enter>", "ii"},
    {"BackspaceWideLetterInside", "iWi", "<right><right><backspace><enter>", "ii"},
    {"DeleteEverything", "ab", "<delete><delete><enter>", ""},
    {"OverwriteReplaces", "abc", "XY<enter>", "XYc", true},
    {"OverwriteNarrowOverWide", "Wxy", "i<enter>", "ixy", true},
    {"OverwriteAtEndAppends", "ab", "<end>cd<enter>", "abcd", true},
    {"InsertKeyTogglesToOverwrite", "abc", "<insert>X<enter>", "Xbc"},
    {"InsertKeyTogglesBack", "abc", "<insert><insert>X<enter>", "Xabc"},
    {"InsertKeyTogglesToInsert", "abc", "<insert>X<enter>", "Xabc", true},
    {"OtherExtendedKeysIgnored", "ab", "<f1><up><pgdn>c<enter>", "cab"},
    // Letters with the character codes of the scan codes of Home, End, Left, Right, Delete
    // and Insert are typed, not taken for those keys.
    {"ScanCodeLettersAreText", "", "GOKMSR<enter>", "GOKMSR"},
    {"StartXPlacesCursor", "abc", "#<enter>", "a#bc", false, 8},
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.Name;
}

class LineEditorEditTest : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditorEditTest, EnterKeepsTheEditedTextOnScreen) {
    const EditCase& c = GetParam();
    LineEditor.EditInsertMode = !c.Overwrite;
    LineEditor.EditStartX = c.StartX;
    const std::string result = Edit(c.Start, c.Keys);
    EXPECT_EQ(result, c.Result);
    EXPECT_FALSE(LineEditor.EditAborted);
    EXPECT_EQ(LineEditor.EditStartX, 0);
    EXPECT_EQ(Graphics.WriteOp, WriteOp::Copy);
    ExpectFieldShows(c.Result);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorEditTest, ::testing::ValuesIn(EditCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct StartCase {
    int16_t StartX;
    const char* Result; // "#" typed where the cursor starts in "abc"
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << "LineEditor.EditStartX " << c.StartX;
}

// In font 4 each of a, b and c is 6 pixels wide, 7 with its gap; "abc" measures 21.
class EditStartXTest : public LineEditorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EditStartXTest, CursorStartsBeforeTheCharacterHoldingThePixel) {
    ASSERT_EQ(TextWidth("a"), 7);
    ASSERT_EQ(TextWidth("abc"), 21);
    LineEditor.EditStartX = GetParam().StartX;
    EXPECT_EQ(Edit("abc", "#<enter>"), GetParam().Result);
    EXPECT_EQ(LineEditor.EditStartX, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, EditStartXTest,
                         ::testing::Values(StartCase{22, "abc#"}, StartCase{1000, "abc#"},
                                           StartCase{21, "ab#c"}, StartCase{0, "#abc"},
                                           StartCase{-5, "#abc"}, StartCase{1, "#abc"},
                                           StartCase{7, "#abc"}, StartCase{8, "a#bc"},
                                           StartCase{14, "a#bc"}, StartCase{15, "ab#c"}));

TEST_F(LineEditorTest, TypingStopsBeforeTheTextReachesEditMaxWidth) {
    // W is 14 pixels and i 2, with their gaps 15 and 3: fifteen Ws make 225, a sixteenth would
    // make 240; then four is reach 237 and a fifth would make 240.
    LineEditor.EditMaxWidth = 240;
    ASSERT_EQ(TextWidth("W"), 15);
    ASSERT_EQ(TextWidth("i"), 3);
    const std::string result = Edit("", std::string(20, 'W') + "iiiiii<enter>");
    EXPECT_EQ(result, std::string(15, 'W') + "iiii");
    EXPECT_EQ(TextWidth(result), 237);
    ExpectFieldShows(result);
}

TEST_F(LineEditorTest, OverwriteIsAlsoHeldToEditMaxWidth) {
    // Replacing the i of "Wi" by a W would make 30, which is not below 30.
    LineEditor.EditMaxWidth = 30;
    LineEditor.EditInsertMode = false;
    EXPECT_EQ(Edit("Wi", "<right>Wi<enter>"), "Wi");
    EXPECT_EQ(Edit("Wi", "<right>!<enter>"), "W!");
}

TEST_F(LineEditorTest, EscapeGivesBackTheStringAndClearsTheField) {
    const std::string result = Edit("abc", "Wide text<end><backspace><esc>");
    EXPECT_EQ(result, "abc");
    EXPECT_TRUE(LineEditor.EditAborted);
    EXPECT_EQ(LineEditor.EditEndKey, KeyEscape);
    // Cleared to the background from x to beyond the edited text's end: nothing is left of
    // the original or of the edit.
    EXPECT_EQ(ChangedPixels(blank), PixelSet{});
}

TEST_F(LineEditorTest, AbortSetNamesTheKeysThatEndTheEdit) {
    LineEditor.EditAbortSet.reset();
    LineEditor.EditAbortSet.set('q');
    EXPECT_EQ(Edit("abc", "x<esc>q"), "abc");
    EXPECT_TRUE(LineEditor.EditAborted);
    EXPECT_EQ(LineEditor.EditEndKey, 'q');
    EXPECT_EQ(ChangedPixels(blank), PixelSet{});
}

TEST_F(LineEditorTest, OnlyAcceptedCharactersAreTyped) {
    LineEditor.EditAcceptSet.reset();
    for (char digit = '0'; digit <= '9'; ++digit) {
        LineEditor.EditAcceptSet.set(static_cast<uint8_t>(digit));
    }
    EXPECT_EQ(Edit("", "1a2 B3<tab><enter>"), "123");
}

TEST_F(LineEditorTest, AQuitRequestEndsTheEditAsAbandoned) {
    // The keyboard reads as Esc once a quit is requested, even when Esc does not abort.
    LineEditor.EditAbortSet.reset();
    SignalQuit();
    std::string text = "abc";
    EditLine(FieldX, FieldY, text, Ink);
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(LineEditor.EditAborted);
    EXPECT_EQ(LineEditor.EditEndKey, KeyEscape);
}

struct CursorCase {
    const char* Name;
    const char* Text;
    int16_t StartX;
    bool Insert;
    int X1, X2;     // columns relative to the field
    int TopRow = 0; // first row of the 14 it covers
};

// x(k) is x + TextWidth of the first k characters, past the end the width with a space added
// (a space is 7 with its gap); the cell's gap column stays out of the cursor. An empty text
// puts every index at x, so its cursor spans x - 2 .. x.
const CursorCase CursorCases[] = {
    {"InsertAtStart", "abc", 0, true, 0, 5},
    {"OverwriteAtStart", "abc", 0, false, 0, 5, 11},
    {"InsertOnWideLetter", "aWc", 8, true, 7, 20},
    {"InsertAtEnd", "abc", 100, true, 21, 26},
    {"OverwriteAtEnd", "abc", 100, false, 21, 26, 11},
    {"InsertInEmptyField", "", 0, true, -2, 0},
};

void PrintTo(const CursorCase& c, std::ostream* out) {
    *out << c.Name;
}

class EditCursorTest : public LineEditorTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(EditCursorTest, XorBoxShowsTextColourOnBackgroundAndBackgroundOnText) {
    const CursorCase& c = GetParam();
    LineEditor.EditInsertMode = c.Insert;
    LineEditor.EditStartX = c.StartX;
    Edit(c.Text, "<shot><enter>");
    ASSERT_EQ(Shots.size(), 1u);
    // The edit ended with the cursor taken away again: the difference is the cursor.
    const ScreenSnapshot after = TakeSnapshot();
    const PixelSet cursor =
        RectPixels(FieldX + c.X1, FieldY + c.TopRow, FieldX + c.X2, FieldY + 13);
    Video.Planes = Shots[0].Planes;
    EXPECT_EQ(ChangedPixels(after), cursor);
    for (const PixelPos& p : cursor) {
        const uint8_t under = SnapshotPixel(after, p.X, p.Y);
        ASSERT_TRUE(under == Panel || under == Ink);
        EXPECT_EQ(SnapshotPixel(Shots[0], p.X, p.Y), under == Panel ? Ink : Panel) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EditCursorTest, ::testing::ValuesIn(CursorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LineEditorTest, CursorFollowsEachKey) {
    // A look after every key: the cursor block stands at x(cur) each time.
    Edit("", "ab<sync><shot><left><sync><shot><home><sync><shot><end><sync><shot><enter>");
    ASSERT_EQ(Shots.size(), 4u);
    const int expectedLeft[] = {14, 7, 0, 14};
    for (size_t i = 0; i < Shots.size(); ++i) {
        SCOPED_TRACE("look " + std::to_string(i));
        const ScreenSnapshot after = TakeSnapshot();
        Video.Planes = Shots[i].Planes;
        const PixelSet changed = ChangedPixels(after);
        Video.Planes = after.Planes;
        ASSERT_FALSE(changed.empty());
        EXPECT_EQ(changed.begin()->X, FieldX + expectedLeft[i]);
        EXPECT_EQ(changed.rbegin()->X, FieldX + expectedLeft[i] + 5);
    }
}

TEST_F(LineEditorTest, ReadKeyCodeTellsExtendedKeysApart) {
    ASSERT_TRUE(PushKey({KeyBackspace, 0x0E}));
    ASSERT_TRUE(PushKey({'x', 0x2D}));
    ASSERT_TRUE(PushKey({0, ScanDelete}));
    ASSERT_TRUE(PushKey({'S', 0x1F}));

    LineEditor.ExtendedKey = true;
    EXPECT_EQ(ReadKeyCode(), KeyBackspace);
    EXPECT_FALSE(LineEditor.ExtendedKey);
    EXPECT_TRUE(KeyWaiting()); // the x is still there

    EXPECT_EQ(ReadKeyCode(), 'x');
    EXPECT_FALSE(LineEditor.ExtendedKey);

    // Delete's scan code is the code of S; only LineEditor.ExtendedKey tells them apart.
    EXPECT_EQ(ReadKeyCode(), ScanDelete);
    EXPECT_TRUE(LineEditor.ExtendedKey);
    EXPECT_EQ(ReadKeyCode(), 'S');
    EXPECT_FALSE(LineEditor.ExtendedKey);
    EXPECT_FALSE(KeyWaiting());
}

// Every setting changed, then the start again: each field is back at its start value, whichever
// way the change went.
TEST(LineEditorStateTest, InitLineEditorPutsEverySettingBackToItsStart) {
    LineEditor.EditInsertMode = false;
    LineEditor.EditMaxWidth = 12;
    LineEditor.EditStartX = 34;
    LineEditor.EditAcceptSet.reset();
    LineEditor.EditAbortSet.set();
    LineEditor.EditAborted = true;
    LineEditor.EditEndKey = 'q';
    LineEditor.ExtendedKey = true;

    InitLineEditor();

    EXPECT_TRUE(LineEditor.EditInsertMode);
    EXPECT_EQ(LineEditor.EditMaxWidth, 639);
    EXPECT_EQ(LineEditor.EditStartX, 0);
    EXPECT_FALSE(LineEditor.EditAborted);
    EXPECT_EQ(LineEditor.EditEndKey, 0);
    EXPECT_FALSE(LineEditor.ExtendedKey);
    for (int code = 0; code < 256; ++code) {
        const bool enterOrEsc = code == KeyEnter || code == KeyEscape;
        EXPECT_EQ(LineEditor.EditAcceptSet[size_t(code)], !enterOrEsc) << "code " << code;
        EXPECT_EQ(LineEditor.EditAbortSet[size_t(code)], code == KeyEscape) << "code " << code;
    }
}

struct CaseCase {
    std::string In, Upper, Lower;
};

TEST(CaseConversionTest, OnlyLettersWithACasePairChange) {
    const CaseCase cases[] = {
        // Ñ, A, É: É has no small letter in the conversion, so it stays.
        {"\xA5"
         "A\x90",
         "\xA5"
         "A\x90",
         "\xA4"
         "a\x90"},
        {"\xA4"
         "a\x82",
         "\xA5"
         "A\x82",
         "\xA4"
         "a\x82"},
        {"\x87\x80", "\x80\x80", "\x87\x87"},
        // The neighbours of the letter ranges stay as they are.
        {"@AZ[`az{", "@AZ[`AZ{", "@az[`az{"},
        {"c:\\mods\\Song.MOD", "C:\\MODS\\SONG.MOD", "c:\\mods\\song.mod"},
        {"", "", ""},
        {"\x81\x9A\xFF", "\x81\x9A\xFF", "\x81\x9A\xFF"},
    };
    for (const CaseCase& c : cases) {
        EXPECT_EQ(UpperCaseText(c.In), c.Upper) << c.In;
        EXPECT_EQ(LowerCaseText(c.In), c.Lower) << c.In;
    }
}

} // namespace
