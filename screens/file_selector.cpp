#include "screens/file_selector.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/line_editor.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/bios_clock.h"
#include "platform/dos/code_page_437.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/host/display.h"
#include "platform/host/utf8_text.h"
#include "screens/file_list.h"
#include "screens/message_box.h"
#include "widgets/buttons.h"

namespace {

// Rectangles relative to the window's top-left corner, corners included.
struct Box {
    int16_t X1, Y1, X2, Y2;
};

constexpr Box WindowBox{0, 0, 295, 280};
constexpr Box PathBox{20, 20, 275, 40};
constexpr Box PathInside{21, 21, 274, 39};
constexpr Box ListBox{20, 60, 175, 260};
constexpr Box TrackBox{160, 60, 175, 260};
constexpr Box UpBox{160, 60, 175, 75};
constexpr Box DownBox{160, 245, 175, 260};
constexpr Box OkBox{195, 60, 275, 85};
constexpr Box CancelBox{195, 98, 275, 123};
// The file system is one drive, so the drive column has one cell: its label stands for the
// root directory, which a click on it opens.
constexpr Box DriveBox{195, 143, 215, 160};
constexpr Box DriveInside{196, 144, 214, 159};
constexpr Box DriveMark{198, 145, 212, 157};
constexpr Box DriveHit{196, 145, 214, 159};
constexpr const char* DriveLabel = "/";
constexpr int16_t DriveTextX = 199;
constexpr int16_t DriveTextY = 145;

constexpr int16_t PathTextX = 29;
constexpr int16_t PathTextY = 24;
constexpr uint16_t PathTextWidth = 240;
constexpr const char* CutMark = "... ";

constexpr int RowCount = 14;
constexpr int16_t RowTop = 63;
constexpr int16_t RowHeight = 14;
constexpr int16_t RowTextX = 29;
constexpr int16_t RowAreaX1 = 21;
constexpr int16_t RowAreaX2 = 159;
constexpr int16_t BarX1 = 23;
constexpr int16_t BarX2 = 157;
constexpr Box RowsHit{21, 62, 159, 258};
// A name may reach the row's right edge; the gap after its last character may lie beyond it.
constexpr uint16_t RowTextWidth = RowAreaX2 - RowTextX + 2;

// The thumb moves over lines 75..245 of the track; 169 lines is the whole of it.
constexpr int16_t ThumbTop = 75;
constexpr int16_t ThumbBottom = 245;
constexpr int16_t ThumbWhole = 169;
constexpr int16_t ThumbWholeCentre = 160;
constexpr double ThumbSpan = 170.0;

constexpr int16_t PointerX = 150;
constexpr int16_t PointerY = 140;

constexpr uint8_t WindowColour = 4;
constexpr uint8_t OutlineColour = 0;
constexpr uint8_t InnerFrameColour = 5;
constexpr uint8_t InnerFrameWidth = 2;
constexpr uint8_t FieldColour = 7;
constexpr uint8_t TextColour = 0;
constexpr uint8_t TrackColour = 5;
constexpr uint8_t ThumbColour = 4;
constexpr uint8_t MarkColour = 7; // under Xor: drawn twice, it is gone

constexpr uint8_t ArrowFont = 1;
constexpr const char* UpCaption = "\x18";
constexpr const char* DownCaption = "\x19";
constexpr uint8_t ArrowBevel = 1;
constexpr uint8_t ArrowBorder = 1;
constexpr int8_t Enabled = 1;

// BIOS ticks between steps of the list while an arrow is held, and while the track is.
constexpr uint32_t ArrowPaceTicks = 1;
constexpr uint32_t TrackPaceTicks = 2;

// The message box is centred and 64 pixels wider than its text; this keeps it on the screen.
constexpr uint16_t MessageTextWidth = 560;

struct SelectorState {
    int16_t X = 0, Y = 0;
    uint8_t Attributes = 0;
    std::vector<FileEntry> Entries;
    int Top = 1;         // entry shown in the first row, from 1
    int Row = 0;         // highlighted row, 0..13
    int PreviousRow = 0; // the row whose bar is on the screen
    std::string Directory, NameMask, ExtensionMask;
    int ThumbCentre = 0, ThumbLength = 0; // main-screen lines; 0 before the first draw
    bool Ok = false, Cancel = false;
    bool DriveChanged = false, TypedName = false; // why the list is read again
    bool LastReadOk = true;
    Button UpButton, DownButton, OkButton, CancelButton;

    int Count() const { return static_cast<int>(Entries.size()); }
    int Selected() const { return Top + Row; }
    bool SelectedIsFile() const {
        return Count() > 0 && !IsDirectoryEntry(Entries[static_cast<size_t>(Selected() - 1)]);
    }
    std::string SelectedName() const {
        return Count() > 0 ? Entries[static_cast<size_t>(Selected() - 1)].Name : std::string();
    }
    std::string Masks() const { return NameMask + ExtensionMask; }
};

SelectorState Sel;

uint16_t InitialTop = 1;
uint16_t InitialRow = 0;
uint16_t FinalTop = 1;
uint16_t FinalRow = 0;
SelectorBackgroundAction Background = nullptr;

int16_t AtX(int dx) {
    return static_cast<int16_t>(Sel.X + dx);
}
int16_t AtY(int dy) {
    return static_cast<int16_t>(Sel.Y + dy);
}

void FillIn(const Box& box, uint8_t colour) {
    FillBox(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2), colour);
}

void OutlineIn(const Box& box, uint8_t colour) {
    DrawFrame(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2), colour);
}

void FilledBox(const Box& box) {
    FillIn(box, FieldColour);
    OutlineIn(box, OutlineColour);
}

bool MouseIn(const Box& box) {
    return MouseInRect(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2));
}

void XorFill(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const WriteOp kept = Graphics.WriteOp;
    SetWriteOp(WriteOp::Xor);
    FillBox(x1, y1, x2, y2, MarkColour);
    SetWriteOp(kept);
}

// Waits, pumping, until the BIOS tick count has moved `ticks` on from `start`, or sooner once
// `holding` says false or the program is asked to end.
template <typename Holding> void WaitTicksWhile(uint32_t start, uint32_t ticks, Holding holding) {
    while (holding() && BiosTickCount() - start < ticks && !QuitSignalled()) {
        WaitBriefly();
    }
}

// Text cut at the front, behind "... ", until it is at most `width` pixels wide.
std::string FitText(std::string text, uint16_t width) {
    if (TextWidth(text) <= width) {
        return text;
    }
    while (!text.empty() && TextWidth(CutMark + text) > width) {
        text.erase(0, 1);
    }
    return CutMark + text;
}

// The path line's text as the program spells it: the chosen file's path, or the directory and
// the masks.
std::string PathLineText() {
    return Sel.Directory + (Sel.SelectedIsFile() ? Sel.SelectedName() : Sel.Masks());
}

void DrawPathLine() {
    FillIn(PathInside, FieldColour);
    DrawText(AtX(PathTextX), AtY(PathTextY), FitText(ShownPathText(PathLineText()), PathTextWidth),
             TextColour);
}

int16_t RowY(int row) {
    return AtY(RowTop + RowHeight * row);
}

void ToggleBar(int row) {
    XorFill(AtX(BarX1), RowY(row), AtX(BarX2), static_cast<int16_t>(RowY(row) + RowHeight - 1));
}

bool AtRoot() {
    return Sel.Directory == "/";
}

void DrawDriveColumn() {
    FillIn(DriveInside, FieldColour);
    DrawText(AtX(DriveTextX), AtY(DriveTextY), DriveLabel, TextColour);
    // The one drive's cell is marked while its root directory is shown.
    if (AtRoot()) {
        XorFill(AtX(DriveMark.X1), AtY(DriveMark.Y1), AtX(DriveMark.X2), AtY(DriveMark.Y2));
    }
}

// Twelve wide characters of a Linux name can be wider than the column; they are cut to fit.
std::string RowText(const FileEntry& entry) {
    std::string text = ShownEntryName(entry);
    while (TextWidth(text) > RowTextWidth) {
        text.pop_back();
    }
    return text;
}

void DrawRows() {
    for (int row = 0; row < RowCount; ++row) {
        FillBox(AtX(RowAreaX1), RowY(row), AtX(RowAreaX2),
                static_cast<int16_t>(RowY(row) + RowHeight - 1), FieldColour);
        const int entry = Sel.Top + row;
        if (entry <= Sel.Count()) {
            DrawText(AtX(RowTextX), RowY(row),
                     RowText(Sel.Entries[static_cast<size_t>(entry - 1)]), TextColour);
        }
    }
}

int Nearest(double value) {
    return static_cast<int>(std::lround(value)); // halves away from zero
}

// Half the thumb's length: it spans its centre line and that many lines either side.
int ThumbHalf() {
    return Nearest(Sel.ThumbLength / 2.0);
}

// The thumb follows the selected entry, not the top of the view.
void UpdateThumb() {
    int length = ThumbWhole;
    int centre = Sel.Y + ThumbWholeCentre;
    const int count = Sel.Count();
    if (count > RowCount) {
        length = Nearest(static_cast<double>(RowCount * ThumbWhole) / count) & ~1;
        centre = Nearest(Sel.Y + ThumbTop + Nearest(length / 2.0) +
                         (Sel.Selected() - 1) * (ThumbSpan - length) / (count - 1));
    }
    if (centre == Sel.ThumbCentre && length == Sel.ThumbLength) {
        return;
    }
    Sel.ThumbCentre = centre;
    Sel.ThumbLength = length;
    const auto top = static_cast<int16_t>(centre - ThumbHalf());
    const auto bottom = static_cast<int16_t>(centre + ThumbHalf());
    // Quirk: with the thumb at the top of the track the stretch above it is empty; it is left
    // out instead of being filled upside down over the up button's edge.
    if (top > AtY(ThumbTop)) {
        FillBox(AtX(TrackBox.X1), AtY(ThumbTop), AtX(TrackBox.X2), static_cast<int16_t>(top - 1),
                TrackColour);
    }
    FillBox(AtX(TrackBox.X1), bottom, AtX(TrackBox.X2), AtY(ThumbBottom), TrackColour);
    FillBox(AtX(TrackBox.X1), top, AtX(TrackBox.X2), bottom, ThumbColour);
    DrawFrame(AtX(TrackBox.X1), top, AtX(TrackBox.X2), bottom, OutlineColour);
    DrawFrame(AtX(TrackBox.X1), AtY(ThumbTop), AtX(TrackBox.X2), AtY(ThumbBottom), OutlineColour);
}

bool ArrowHeld() {
    return Sel.UpButton.Pressed || Sel.DownButton.Pressed;
}

// Draws what changed: with `full` every row, otherwise only the bar that moved.
void RedrawList(bool full) {
    if (!full && Sel.Row == Sel.PreviousRow) {
        return;
    }
    HideMouse();
    SelectFont(ProgramFontSlot);
    DrawPathLine();
    if (full) {
        DrawRows();
        DrawDriveColumn();
    } else {
        ToggleBar(Sel.PreviousRow);
    }
    ToggleBar(Sel.Row);
    Sel.PreviousRow = Sel.Row;
    UpdateThumb();
    ShowMouse();
    // Paces the scrolling while an arrow is held down.
    WaitTicksWhile(BiosTickCount(), ArrowPaceTicks, ArrowHeld);
}

void RedrawAfterMove(int topBefore) {
    RedrawList(Sel.Top != topBefore);
}

void LineUp() {
    const int topBefore = Sel.Top;
    if (Sel.Row > 0) {
        --Sel.Row;
    } else if (Sel.Top > 1) {
        --Sel.Top;
    }
    RedrawAfterMove(topBefore);
}

void LineDown() {
    const int topBefore = Sel.Top;
    if (Sel.Selected() < Sel.Count()) {
        if (Sel.Row < RowCount - 1) {
            ++Sel.Row;
        } else {
            ++Sel.Top;
        }
    }
    RedrawAfterMove(topBefore);
}

void PageUp() {
    const int topBefore = Sel.Top;
    if (Sel.Top > RowCount) {
        Sel.Top -= RowCount;
    } else if (Sel.Top > 1) {
        Sel.Top = 1;
    } else if (Sel.Row > 0) {
        Sel.Row = 0;
    }
    RedrawAfterMove(topBefore);
}

void PageDown() {
    const int topBefore = Sel.Top;
    if (Sel.Top + 2 * RowCount < Sel.Count()) {
        Sel.Top += RowCount;
    } else if (Sel.Count() > RowCount) {
        Sel.Top = Sel.Count() - (RowCount - 1);
    }
    if (Sel.Top == topBefore && Sel.Selected() <= Sel.Count()) {
        Sel.Row = Sel.Count() - Sel.Top; // the last entry
    }
    RedrawAfterMove(topBefore);
}

void ShowReadError() {
    const std::string prefix = "Error reading drive ";
    SelectFont(ProgramFontSlot);
    // There are no drive letters: the directory stands for the drive, cut to fit the box.
    MessageBox(prefix + FitText(ShownPathText(Sel.Directory),
                                static_cast<uint16_t>(MessageTextWidth - TextWidth(prefix))));
}

// Expands the specification (written back), splits it, and reads and sorts its list.
void BuildList(std::string& specification) {
    specification = ExpandPath(specification);
    const PathParts parts = SplitPath(specification);
    Sel.Directory = parts.Directory;
    Sel.NameMask = parts.Name;
    Sel.ExtensionMask = parts.Extension;
    Sel.LastReadOk = ReadFileList(Sel.Directory, Sel.Masks(), Sel.Attributes, Sel.Entries);
    if (!Sel.LastReadOk) {
        ShowReadError();
    }
    SortFileList(Sel.Entries);
}

// The edit starts from the path line's text in its own spelling; when that is too wide to edit,
// from the name or masks alone, which are then taken relative to the directory.
// Linux: the text is edited in code page 437 and goes back to UTF-8; a character without a
// glyph comes back as '?', which as a wildcard still matches it.
std::string TextToEdit() {
    std::string text = platform::Utf8ToShownCp437(PathLineText());
    if (TextWidth(text) >= PathTextWidth) {
        text = platform::Utf8ToShownCp437(Sel.SelectedIsFile() ? Sel.SelectedName() : Sel.Masks());
    }
    return text;
}

// A click on the path line: the user types a path or a mask. Enter makes it the specification.
void EditPathLine(std::string& specification) {
    HideMouse();
    SelectFont(ProgramFontSlot);
    FillIn(PathInside, FieldColour);
    std::string text = TextToEdit();
    const uint16_t keptMaxWidth = LineEditor.EditMaxWidth;
    LineEditor.EditMaxWidth = PathTextWidth;
    LineEditor.EditStartX = static_cast<int16_t>(GetMousePos().X - AtX(PathTextX));
    EditLine(AtX(PathTextX), AtY(PathTextY), text, TextColour);
    LineEditor.EditMaxWidth = keptMaxWidth;
    if (LineEditor.EditAborted) {
        DrawPathLine();
    } else {
        specification = Cp437ToUtf8(text);
        Sel.TypedName = true;
        Sel.Ok = true;
    }
    ShowMouse();
    // The button went up while the keys were read; what is left of the press is spent.
    ClearMouseEvents();
}

// The stretches of the track above and below the thumb, relative to the window.
Box TrackAboveThumb() {
    return {TrackBox.X1, ThumbTop, TrackBox.X2,
            static_cast<int16_t>(Sel.ThumbCentre - ThumbHalf() - Sel.Y)};
}

Box TrackBelowThumb() {
    return {TrackBox.X1, static_cast<int16_t>(Sel.ThumbCentre + ThumbHalf() - Sel.Y),
            TrackBox.X2, ThumbBottom};
}

// Acts while a mouse button is held down; the first area under the pointer wins.
void HandleSelectorMouse(std::string& specification) {
    if (!MousePressed()) {
        return;
    }
    const MousePoint pointer = GetMousePos();
    if (MouseIn(RowsHit)) {
        const int row = (pointer.Y - Sel.Y - RowsHit.Y1) / RowHeight;
        if (Sel.Top + row <= Sel.Count()) {
            Sel.Row = row;
            RedrawList(false);
        }
        if (TakeDoubleClick()) {
            Sel.Ok = true;
        }
    } else if (MouseIn(DriveHit)) {
        // Linux: the one drive is the root directory, opened with the same masks.
        if (!(Sel.LastReadOk && AtRoot())) {
            specification = "/" + Sel.Masks();
            Sel.Ok = true;
            Sel.DriveChanged = true;
        }
    } else if (MouseIn(TrackAboveThumb())) {
        PageUp();
        WaitTicksWhile(BiosTickCount(), TrackPaceTicks, [] { return true; });
    } else if (MouseIn(TrackBelowThumb())) {
        PageDown();
        WaitTicksWhile(BiosTickCount(), TrackPaceTicks, [] { return true; });
    } else if (MouseIn(PathBox)) {
        // Linux: typing a path reaches any file, also beyond the 400 the list holds.
        EditPathLine(specification);
    }
}

void HandleSelectorKey() {
    const uint8_t key = ReadKeyCode();
    if (!LineEditor.ExtendedKey) {
        Sel.Ok = Sel.Ok || key == KeyEnter;
        Sel.Cancel = Sel.Cancel || key == KeyEscape;
        return;
    }
    switch (key) {
    case ScanUp:
        LineUp();
        break;
    case ScanDown:
        LineDown();
        break;
    case ScanPageUp:
        PageUp();
        break;
    case ScanPageDown:
        PageDown();
        break;
    default:
        break;
    }
}

void WaitForChoice(std::string& specification) {
    while (!Sel.Ok && !Sel.Cancel) {
        if (KeyWaiting()) {
            HandleSelectorKey();
        } else {
            Sel.Ok = ButtonClicked(Sel.OkButton);
            Sel.Cancel = ButtonClicked(Sel.CancelButton);
            HandleSelectorMouse(specification);
            if (ButtonHeld(Sel.UpButton)) {
                LineUp();
            }
            if (ButtonHeld(Sel.DownButton)) {
                LineDown();
            }
        }
        if (Background != nullptr) {
            Background();
        }
        // Linux: a program asked to end (window closed, signal) is not held here.
        Sel.Cancel = Sel.Cancel || QuitSignalled();
        if (!Sel.Ok && !Sel.Cancel) {
            WaitBriefly();
        }
    }
}

void CreateSelectorButton(const Box& box, const char* caption, Button& button) {
    CreateButton(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2), caption, Enabled, button);
}

void CreateArrowButton(const Box& box, const char* caption, Button& button) {
    CreateButtonEx(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2), caption, Enabled,
                   ArrowFont, ArrowBevel, ArrowBorder, button);
}

MouseRange OpenSelectorWindow() {
    HideMouse();
    const MouseRange kept = GetMouseRange();
    SetMouseRange(AtX(WindowBox.X1), AtY(WindowBox.Y1), AtX(WindowBox.X2), AtY(WindowBox.Y2));
    FillIn(WindowBox, WindowColour);
    OutlineIn(WindowBox, OutlineColour);
    DrawFrameThick(AtX(WindowBox.X1 + 1), AtY(WindowBox.Y1 + 1), AtX(WindowBox.X2 - 1),
                   AtY(WindowBox.Y2 - 1), InnerFrameColour, InnerFrameWidth);
    FilledBox(PathBox);
    FilledBox(ListBox);
    FillIn(TrackBox, TrackColour);
    OutlineIn(TrackBox, OutlineColour);
    FilledBox(DriveBox);
    DrawDriveColumn();
    CreateArrowButton(UpBox, UpCaption, Sel.UpButton);
    CreateArrowButton(DownBox, DownCaption, Sel.DownButton);
    CreateSelectorButton(OkBox, "Ok", Sel.OkButton);
    CreateSelectorButton(CancelBox, "Cancel", Sel.CancelButton);
    ShowMouse();
    SetMousePos(AtX(PointerX), AtY(PointerY));
    return kept;
}

void CloseSelectorWindow(const MouseRange& kept) {
    Sel.Entries = {};
    RemoveButton(Sel.UpButton);
    RemoveButton(Sel.DownButton);
    RemoveButton(Sel.OkButton);
    RemoveButton(Sel.CancelButton);
    HideMouse();
    SetMouseRangeRec(kept);
    ShowMouse();
}

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// Quirk: a typed directory (or an empty text, which names the directory shown) is entered with
// the masks last shown instead of being returned as if it were a file.
bool NamesDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// What the user's choice means: true when the selector ends, false when it reads the list
// named by the (changed) specification.
bool DecideChoice(std::string& specification, uint16_t& startTop, uint16_t& startRow) {
    const bool rereading = Sel.DriveChanged || Sel.TypedName;
    if (!rereading && (Sel.SelectedIsFile() || Sel.Cancel)) {
        return true;
    }
    if (!rereading) {
        // OK on a directory, or on an empty list, which reads the same directory again; the
        // parent "../" leads up because the expansion removes the step.
        if (specification.find('*') != std::string::npos) {
            specification = Sel.Directory + Sel.SelectedName() + Sel.Masks();
            startTop = 1;
            startRow = 0;
            return false;
        }
        specification = Sel.Directory + Sel.Masks();
        Sel.TypedName = true;
    }
    if (Sel.TypedName) {
        // Linux: a relative text is taken from the directory shown.
        if (specification.empty() || specification[0] != '/') {
            specification = Sel.Directory + specification;
        }
        if (NamesDirectory(specification)) {
            specification += "/" + Sel.Masks();
            return false;
        }
        return !HasWildcard(specification);
    }
    return false;
}

} // namespace

void SetSelectorStart(uint16_t top, uint16_t row) {
    if (top != 0) {
        InitialTop = top;
        InitialRow = row;
    }
}

void SetSelectorBackground(SelectorBackgroundAction action) {
    Background = action;
}

uint16_t SelectorFinalTop() {
    return FinalTop;
}

uint16_t SelectorFinalRow() {
    return FinalRow;
}

bool RunFileSelector(int16_t x, int16_t y, std::string& specification, uint8_t attributes,
                     std::string& chosenPath) {
    bool chosen = false;
    if (LargestFreeBlock() < FileListBytes) {
        MessageBox("Sorry, not enough memory.");
    } else {
        const std::string entrySpecification = specification;
        Sel = SelectorState{};
        Sel.X = x;
        Sel.Y = y;
        Sel.Attributes = attributes;
        SelectFont(ProgramFontSlot);
        const MouseRange keptRange = OpenSelectorWindow();
        uint16_t startTop = InitialTop;
        uint16_t startRow = InitialRow;
        for (;;) {
            BuildList(specification);
            const bool fits = startTop >= 1 && startRow < RowCount &&
                              startTop + startRow <= Sel.Entries.size();
            Sel.Top = fits ? startTop : 1;
            Sel.Row = fits ? startRow : 0;
            Sel.PreviousRow = Sel.Row;
            Sel.Ok = Sel.Cancel = Sel.DriveChanged = Sel.TypedName = false;
            RedrawList(true);
            while (KeyWaiting()) {
                ReadKeyCode();
            }
            WaitForChoice(specification);
            if (DecideChoice(specification, startTop, startRow)) {
                break;
            }
        }
        chosen = Sel.Ok;
        if (!chosen) {
            specification = entrySpecification;
        } else if (Sel.TypedName) {
            chosenPath = specification;
            // Quirk: the typed file does not become the next call's mask; the specification
            // holds the directory and masks last shown, as after a file picked from the list.
            specification = Sel.Directory + Sel.Masks();
        } else {
            // Linux: the name exactly as the file system has it, never upper-cased or squeezed.
            chosenPath = Sel.Directory + Sel.SelectedName();
        }
        CloseSelectorWindow(keptRange);
        FinalTop = static_cast<uint16_t>(Sel.Top);
        FinalRow = static_cast<uint16_t>(Sel.Row);
    }
    InitialTop = 1;
    InitialRow = 0;
    Background = nullptr;
    return chosen;
}
