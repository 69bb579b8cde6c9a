/*
 * Draws the file selector window and reads the pointer over it. Every box is relative to
 * Selector.X and Selector.Y. OpenSelectorWindow confines the mouse to the window, draws the frame
 * and fields and creates the four buttons, and returns the old mouse range for CloseSelectorWindow
 * to restore. Between the two, DrawSelectorList repaints the path line, the rows or just the moved
 * highlight bar, and the scroll thumb. AreaUnderPointer, RowUnderPointer and EditPathText turn
 * pointer positions and path edits into results for the caller.
 */
#include "screens/selector_window.h"

#include <cmath>

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/line_editor.h"
#include "gfx/primitives.h"
#include "gfx/text.h"

SelectorState Selector;

bool SelectorState::SelectedIsFile() const {
    // Selected() counts from 1, so the entry is at Selected() - 1; an empty list or a directory
    // entry gives false.
    return Count() > 0 && !IsDirectoryEntry(Entries[static_cast<size_t>(Selected() - 1)]);
}

std::string SelectorState::SelectedName() const {
    return Count() > 0 ? Entries[static_cast<size_t>(Selected() - 1)].Name : std::string();
}

namespace {

// Rectangles relative to the window's top-left corner, corners included.
struct Box {
    int16_t X1, Y1, X2, Y2;
};

constexpr Box WindowBox{0, 0, 295, 280};
constexpr Box PathBox{20, 20, 275, 40};
constexpr Box PathInside{21, 21, 274, 39};
constexpr Box ListBox{20, 60, 175, 260};
// The track takes the right end of the list box, so the rows stop at x = 159, just left of it.
constexpr Box TrackBox{160, 60, 175, 260};
// The arrow buttons cover both ends of the track, 60..75 and 245..260, which is why the thumb
// moves only over 75..245.
constexpr Box UpBox{160, 60, 175, 75};
constexpr Box DownBox{160, 245, 175, 260};
constexpr Box OkBox{195, 60, 275, 85};
constexpr Box CancelBox{195, 98, 275, 123};
// The file system is one drive, so the drive column has one cell: its label stands for the
// root directory, which a click on it opens.
constexpr Box DriveBox{195, 143, 215, 160};
constexpr Box DriveInside{196, 144, 214, 159};
constexpr Box DriveMark{198, 145, 212, 157};
// The clickable part of the drive cell starts one line below its inside box.
constexpr Box DriveHit{196, 145, 214, 159};
constexpr const char* DriveLabel = "/";
constexpr int16_t DriveTextX = 199;
constexpr int16_t DriveTextY = 145;

constexpr int16_t PathTextX = 29;
constexpr int16_t PathTextY = 24;
// Put in front of a path that has lost characters from its start.
constexpr const char* CutMark = "... ";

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
// With no scrolling the thumb is 169 lines centred on 160: half = lround(84.5) = 85, so it spans
// 75..245, the whole track.
constexpr int16_t ThumbWhole = 169;
constexpr int16_t ThumbWholeCentre = 160;
constexpr double ThumbSpan = 170.0;

constexpr int16_t PointerX = 150;
constexpr int16_t PointerY = 140;

constexpr uint8_t WindowColour = 4;
constexpr uint8_t OutlineColour = 0;
constexpr uint8_t InnerFrameColour = 5;
// Drawn one pixel inside the outline, two pixels thick.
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

int16_t AtX(int dx) {
    // Both convert window-relative coordinates to screen ones.
    return static_cast<int16_t>(Selector.X + dx);
}

int16_t AtY(int dy) {
    return static_cast<int16_t>(Selector.Y + dy);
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
    // The previous write mode is put back, so other drawing is not left in Xor.
    const WriteOp kept = Graphics.WriteOp;
    SetWriteOp(WriteOp::Xor);
    FillBox(x1, y1, x2, y2, MarkColour);
    SetWriteOp(kept);
}

int16_t RowY(int row) {
    return AtY(RowTop + RowHeight * row);
}

void ToggleBar(int row) {
    // The bar is inset from the row area and covers the row's 14 lines; under Xor a second call
    // takes it away again.
    XorFill(AtX(BarX1), RowY(row), AtX(BarX2), static_cast<int16_t>(RowY(row) + RowHeight - 1));
}

void DrawDriveColumn() {
    // The fill wipes any old mark first, so the Xor mark is drawn at most once and shows only for
    // the root.
    FillIn(DriveInside, FieldColour);
    DrawText(AtX(DriveTextX), AtY(DriveTextY), DriveLabel, TextColour);
    // The one drive's cell is marked while its root directory is shown.
    if (ShowsRoot()) {
        XorFill(AtX(DriveMark.X1), AtY(DriveMark.Y1), AtX(DriveMark.X2), AtY(DriveMark.Y2));
    }
}

// Twelve wide characters of a Linux name can be wider than the column; they are cut to fit.
std::string RowText(const FileEntry& entry) {
    std::string text = ShownEntryName(entry);
    // Characters are dropped from the end until the name fits the 132 pixels of RowTextWidth.
    while (TextWidth(text) > RowTextWidth) {
        text.pop_back();
    }
    return text;
}

void DrawRows() {
    for (int row = 0; row < SelectorRows; ++row) {
        FillBox(AtX(RowAreaX1), RowY(row), AtX(RowAreaX2),
                static_cast<int16_t>(RowY(row) + RowHeight - 1), FieldColour);
        const int entry = Selector.Top + row;
        // Entries count from 1 as Top + row; rows past the last entry stay as empty field.
        if (entry <= Selector.Count()) {
            DrawText(AtX(RowTextX), RowY(row),
                     RowText(Selector.Entries[static_cast<size_t>(entry - 1)]), TextColour);
        }
    }
}

int Nearest(double value) {
    return static_cast<int>(std::lround(value)); // halves away from zero
}

// Half the thumb's length: it spans its centre line and that many lines either side.
int ThumbHalf() {
    return Nearest(Selector.ThumbLength / 2.0);
}

// The thumb follows the selected entry, not the top of the view.
void UpdateThumb() {
    int length = ThumbWhole;
    int centre = Selector.Y + ThumbWholeCentre;
    const int count = Selector.Count();
    if (count > SelectorRows) {
        // The & ~1 keeps the length even so its half is exact. With twice SelectorRows entries:
        // lround(84.5) = 85, so the length is 84; the first entry centres at 75 + 42 = 117 (thumb
        // 75..159) and the last at 117 + 86 = 203 (thumb 161..245).
        length = Nearest(static_cast<double>(SelectorRows * ThumbWhole) / count) & ~1;
        centre = Nearest(Selector.Y + ThumbTop + Nearest(length / 2.0) +
                         (Selector.Selected() - 1) * (ThumbSpan - length) / (count - 1));
    }
    // With nothing changed the track is not repainted, so each list redraw can call this cheaply.
    if (centre == Selector.ThumbCentre && length == Selector.ThumbLength) {
        return;
    }
    Selector.ThumbCentre = centre;
    Selector.ThumbLength = length;
    // ThumbHalf reads the length just stored.
    const auto top = static_cast<int16_t>(centre - ThumbHalf());
    const auto bottom = static_cast<int16_t>(centre + ThumbHalf());
    // Quirk: with the thumb at the top of the track the stretch above it is empty; it is left
    // out instead of being filled upside down over the up button's edge.
    if (top > AtY(ThumbTop)) {
        FillBox(AtX(TrackBox.X1), AtY(ThumbTop), AtX(TrackBox.X2), static_cast<int16_t>(top - 1),
                TrackColour);
    }
    // The stretch below and the thumb overlap at the thumb's bottom line; the thumb is filled last
    // so it wins, then both outlines are redrawn.
    FillBox(AtX(TrackBox.X1), bottom, AtX(TrackBox.X2), AtY(ThumbBottom), TrackColour);
    FillBox(AtX(TrackBox.X1), top, AtX(TrackBox.X2), bottom, ThumbColour);
    DrawFrame(AtX(TrackBox.X1), top, AtX(TrackBox.X2), bottom, OutlineColour);
    DrawFrame(AtX(TrackBox.X1), AtY(ThumbTop), AtX(TrackBox.X2), AtY(ThumbBottom), OutlineColour);
}

// The stretches of the track above and below the thumb, relative to the window.
Box TrackAboveThumb() {
    // Window-relative because MouseIn adds the window's position back; the box ends at the thumb's
    // top line.
    return {TrackBox.X1, ThumbTop, TrackBox.X2,
            static_cast<int16_t>(Selector.ThumbCentre - ThumbHalf() - Selector.Y)};
}

Box TrackBelowThumb() {
    return {TrackBox.X1, static_cast<int16_t>(Selector.ThumbCentre + ThumbHalf() - Selector.Y),
            TrackBox.X2, ThumbBottom};
}

void CreateSelectorButton(const Box& box, const char* caption, Button& button) {
    CreateButton(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2), caption, Enabled, button);
}

void CreateArrowButton(const Box& box, const char* caption, Button& button) {
    // The arrow buttons use ArrowFont with a one-pixel bevel and border; Ok and Cancel use
    // CreateButton's defaults.
    CreateButtonEx(AtX(box.X1), AtY(box.Y1), AtX(box.X2), AtY(box.Y2), caption, Enabled, ArrowFont,
                   ArrowBevel, ArrowBorder, button);
}

} // namespace

std::string FitText(std::string text, uint16_t width) {
    // Text that fits comes back unchanged.
    if (TextWidth(text) <= width) {
        return text;
    }
    // Characters go from the front so the end of the path, with the file name, stays visible; if
    // nothing fits, only the cut mark is returned.
    while (!text.empty() && TextWidth(CutMark + text) > width) {
        text.erase(0, 1);
    }
    return CutMark + text;
}

std::string PathLineText() {
    // A selected file's name follows the directory; otherwise the masks do.
    return Selector.Directory +
           (Selector.SelectedIsFile() ? Selector.SelectedName() : Selector.Masks());
}

void DrawPathLine() {
    FillIn(PathInside, FieldColour);
    DrawText(AtX(PathTextX), AtY(PathTextY), FitText(ShownPathText(PathLineText()), PathTextWidth),
             TextColour);
}

MouseRange OpenSelectorWindow() {
    HideMouse();
    const MouseRange kept = GetMouseRange();
    // Confines the pointer to the window until CloseSelectorWindow restores the returned range.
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
    CreateArrowButton(UpBox, UpCaption, Selector.UpButton);
    CreateArrowButton(DownBox, DownCaption, Selector.DownButton);
    CreateSelectorButton(OkBox, "Ok", Selector.OkButton);
    CreateSelectorButton(CancelBox, "Cancel", Selector.CancelButton);
    ShowMouse();
    // The pointer starts over the window's centre area.
    SetMousePos(AtX(PointerX), AtY(PointerY));
    return kept;
}

void CloseSelectorWindow(const MouseRange& kept) {
    // The entries are emptied and the four buttons removed before the saved mouse range is
    // restored with the pointer hidden.
    Selector.Entries = {};
    RemoveButton(Selector.UpButton);
    RemoveButton(Selector.DownButton);
    RemoveButton(Selector.OkButton);
    RemoveButton(Selector.CancelButton);
    HideMouse();
    SetMouseRangeRec(kept);
    ShowMouse();
}

bool ShowsRoot() {
    return Selector.Directory == "/";
}

void DrawSelectorList(bool full) {
    HideMouse();
    SelectFont(ProgramFontSlot);
    DrawPathLine();
    // A full redraw repaints every row, which wipes the old bar; otherwise the old bar is toggled
    // off by Xor. Either way the bar at Row is toggled on and recorded as PreviousRow for the next
    // call.
    if (full) {
        DrawRows();
        DrawDriveColumn();
    } else {
        ToggleBar(Selector.PreviousRow);
    }
    ToggleBar(Selector.Row);
    Selector.PreviousRow = Selector.Row;
    UpdateThumb();
    ShowMouse();
}

SelectorArea AreaUnderPointer() {
    // The first matching area wins: rows, drive cell, the track above and below the thumb, then
    // the path line; the buttons are none of these.
    if (MouseIn(RowsHit)) {
        return SelectorArea::Rows;
    }
    if (MouseIn(DriveHit)) {
        return SelectorArea::Drive;
    }
    if (MouseIn(TrackAboveThumb())) {
        return SelectorArea::TrackAboveThumb;
    }
    if (MouseIn(TrackBelowThumb())) {
        return SelectorArea::TrackBelowThumb;
    }
    return MouseIn(PathBox) ? SelectorArea::PathLine : SelectorArea::None;
}

int RowUnderPointer() {
    // Integer division by the row height: a pointer 20 lines below RowsHit's top gives row 1.
    return (GetMousePos().Y - Selector.Y - RowsHit.Y1) / RowHeight;
}

bool EditPathText(std::string& text) {
    SelectFont(ProgramFontSlot);
    FillIn(PathInside, FieldColour);
    const uint16_t keptMaxWidth = LineEditor.EditMaxWidth;
    // The editor's width limit is set to the path field only for this edit and restored
    // afterwards.
    LineEditor.EditMaxWidth = PathTextWidth;
    // The cursor starts where the pointer lies within the path text.
    LineEditor.EditStartX = static_cast<int16_t>(GetMousePos().X - AtX(PathTextX));
    EditLine(AtX(PathTextX), AtY(PathTextY), text, TextColour);
    LineEditor.EditMaxWidth = keptMaxWidth;
    // An aborted edit redraws the path line from Selector's state; the return value is true only
    // when the edit was confirmed.
    if (LineEditor.EditAborted) {
        DrawPathLine();
    }
    return !LineEditor.EditAborted;
}
