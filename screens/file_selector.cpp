#include "screens/file_selector.h"

#include <filesystem>
#include <system_error>

#include "gfx/fonts.h"
#include "gfx/line_editor.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "platform/dos/bios_clock.h"
#include "platform/dos/code_page_437.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/host/display.h"
#include "platform/host/utf8_text.h"
#include "screens/file_list.h"
#include "screens/message_box.h"
#include "screens/selector_window.h"
#include "widgets/buttons.h"

namespace {

// BIOS ticks between steps of the list while an arrow is held, and while the track is.
constexpr uint32_t ArrowPaceTicks = 1;
constexpr uint32_t TrackPaceTicks = 2;

// The message box is centred and 64 pixels wider than its text; this keeps it on the screen.
constexpr uint16_t MessageTextWidth = 560;

uint16_t InitialTop = 1;
uint16_t InitialRow = 0;
uint16_t FinalTop = 1;
uint16_t FinalRow = 0;
SelectorBackgroundAction Background = nullptr;

// A BIOS tick on the host's clock, in microseconds (18.2 ticks a second).
constexpr uint64_t TickMicroseconds = 54'925;

// Waits, pumping, until the BIOS tick count has moved `ticks` on, or sooner once `holding` says
// false or the program is asked to end. A count that does not move (an emulated machine held
// still) ends the wait one tick's time late on the host's clock, so the selector never hangs.
template <typename Holding> void WaitTicksWhile(uint32_t ticks, Holding holding) {
    const uint32_t start = BiosTickCount();
    const uint64_t deadline = MonotonicMicroseconds() + (ticks + 1) * TickMicroseconds;
    while (holding() && BiosTickCount() - start < ticks && MonotonicMicroseconds() < deadline &&
           !QuitSignalled()) {
        WaitBriefly();
    }
}

bool ArrowHeld() {
    return Selector.UpButton.Pressed || Selector.DownButton.Pressed;
}

// Draws what changed: with `full` every row, otherwise only the bar that moved.
void RedrawList(bool full) {
    if (!full && Selector.Row == Selector.PreviousRow) {
        return;
    }
    DrawSelectorList(full);
    // Paces the scrolling while an arrow is held down.
    WaitTicksWhile(ArrowPaceTicks, ArrowHeld);
}

void RedrawAfterMove(int topBefore) {
    RedrawList(Selector.Top != topBefore);
}

void LineUp() {
    const int topBefore = Selector.Top;
    if (Selector.Row > 0) {
        --Selector.Row;
    } else if (Selector.Top > 1) {
        --Selector.Top;
    }
    RedrawAfterMove(topBefore);
}

void LineDown() {
    const int topBefore = Selector.Top;
    if (Selector.Selected() < Selector.Count()) {
        if (Selector.Row < SelectorRows - 1) {
            ++Selector.Row;
        } else {
            ++Selector.Top;
        }
    }
    RedrawAfterMove(topBefore);
}

void PageUp() {
    const int topBefore = Selector.Top;
    if (Selector.Top > SelectorRows) {
        Selector.Top -= SelectorRows;
    } else if (Selector.Top > 1) {
        Selector.Top = 1;
    } else if (Selector.Row > 0) {
        Selector.Row = 0;
    }
    RedrawAfterMove(topBefore);
}

void PageDown() {
    const int topBefore = Selector.Top;
    if (Selector.Top + 2 * SelectorRows < Selector.Count()) {
        Selector.Top += SelectorRows;
    } else if (Selector.Count() > SelectorRows) {
        Selector.Top = Selector.Count() - (SelectorRows - 1);
    }
    if (Selector.Top == topBefore && Selector.Selected() <= Selector.Count()) {
        Selector.Row = Selector.Count() - Selector.Top; // the last entry
    }
    RedrawAfterMove(topBefore);
}

void ShowReadError() {
    const std::string prefix = "Error reading drive ";
    SelectFont(ProgramFontSlot);
    // There are no drive letters: the directory stands for the drive, cut to fit the box.
    MessageBox(prefix + FitText(ShownPathText(Selector.Directory),
                                static_cast<uint16_t>(MessageTextWidth - TextWidth(prefix))));
}

// Expands the specification (written back), splits it, and reads and sorts its list.
void BuildList(std::string& specification) {
    specification = ExpandPath(specification);
    const PathParts parts = SplitPath(specification);
    Selector.Directory = parts.Directory;
    Selector.NameMask = parts.Name;
    Selector.ExtensionMask = parts.Extension;
    Selector.LastReadOk =
        ReadFileList(Selector.Directory, Selector.Masks(), Selector.Attributes, Selector.Entries);
    if (!Selector.LastReadOk) {
        ShowReadError();
    }
    SortFileList(Selector.Entries);
}

// The edit starts from the path line's text in its own spelling; when that is too wide to edit,
// from the name or masks alone, which are then taken relative to the directory.
// Linux: the text is edited in code page 437 and goes back to UTF-8; a character without a
// glyph comes back as '?', which as a wildcard still matches it.
std::string TextToEdit() {
    std::string text = platform::Utf8ToShownCp437(PathLineText());
    if (TextWidth(text) >= PathTextWidth) {
        text = platform::Utf8ToShownCp437(Selector.SelectedIsFile() ? Selector.SelectedName()
                                                                    : Selector.Masks());
    }
    return text;
}

// A click on the path line: the user types a path or a mask. Enter makes it the specification.
void EditPathLine(std::string& specification) {
    HideMouse();
    std::string text = TextToEdit();
    if (EditPathText(text)) {
        specification = Cp437ToUtf8(text);
        Selector.TypedName = true;
        Selector.Ok = true;
    }
    ShowMouse();
    // The button went up while the keys were read; what is left of the press is spent.
    ClearMouseEvents();
}

// Acts while a mouse button is held down; the first area under the pointer wins.
void HandleSelectorMouse(std::string& specification) {
    if (!MousePressed()) {
        return;
    }
    switch (AreaUnderPointer()) {
    case SelectorArea::Rows:
        if (const int row = RowUnderPointer(); Selector.Top + row <= Selector.Count()) {
            Selector.Row = row;
            RedrawList(false);
        }
        if (TakeDoubleClick()) {
            Selector.Ok = true;
        }
        break;
    case SelectorArea::Drive:
        // Linux: the one drive is the root directory, opened with the same masks.
        if (!(Selector.LastReadOk && ShowsRoot())) {
            specification = std::string("/").append(Selector.Masks());
            Selector.Ok = true;
            Selector.DriveChanged = true;
        }
        break;
    case SelectorArea::TrackAboveThumb:
        PageUp();
        WaitTicksWhile(TrackPaceTicks, [] { return true; });
        break;
    case SelectorArea::TrackBelowThumb:
        PageDown();
        WaitTicksWhile(TrackPaceTicks, [] { return true; });
        break;
    case SelectorArea::PathLine:
        // Linux: typing a path reaches any file, also beyond the 400 the list holds.
        EditPathLine(specification);
        break;
    case SelectorArea::None:
        break;
    }
}

void HandleSelectorKey() {
    const uint8_t key = ReadKeyCode();
    if (!LineEditor.ExtendedKey) {
        Selector.Ok = Selector.Ok || key == KeyEnter;
        Selector.Cancel = Selector.Cancel || key == KeyEscape;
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
    while (!Selector.Ok && !Selector.Cancel) {
        if (KeyWaiting()) {
            HandleSelectorKey();
        } else {
            Selector.Ok = ButtonClicked(Selector.OkButton);
            Selector.Cancel = ButtonClicked(Selector.CancelButton);
            HandleSelectorMouse(specification);
            if (ButtonHeld(Selector.UpButton)) {
                LineUp();
            }
            if (ButtonHeld(Selector.DownButton)) {
                LineDown();
            }
        }
        if (Background != nullptr) {
            Background();
        }
        // Linux: a program asked to end (window closed, signal) is not held here.
        Selector.Cancel = Selector.Cancel || QuitSignalled();
        if (!Selector.Ok && !Selector.Cancel) {
            WaitBriefly();
        }
    }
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
    const bool rereading = Selector.DriveChanged || Selector.TypedName;
    if (!rereading && (Selector.SelectedIsFile() || Selector.Cancel)) {
        return true;
    }
    if (!rereading) {
        // OK on a directory, or on an empty list, which reads the same directory again; the
        // parent "../" leads up because the expansion removes the step.
        if (specification.find('*') != std::string::npos) {
            specification = Selector.Directory + Selector.SelectedName() + Selector.Masks();
            startTop = 1;
            startRow = 0;
            return false;
        }
        specification = Selector.Directory + Selector.Masks();
        Selector.TypedName = true;
    }
    if (Selector.TypedName) {
        // Linux: a relative text is taken from the directory shown.
        if (specification.empty() || specification[0] != '/') {
            specification = Selector.Directory + specification;
        }
        if (NamesDirectory(specification)) {
            specification.append("/").append(Selector.Masks());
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
        MessageBox(NotEnoughMemoryMessage);
    } else {
        const std::string entrySpecification = specification;
        Selector = SelectorState{};
        Selector.X = x;
        Selector.Y = y;
        Selector.Attributes = attributes;
        SelectFont(ProgramFontSlot);
        const MouseRange keptRange = OpenSelectorWindow();
        uint16_t startTop = InitialTop;
        uint16_t startRow = InitialRow;
        for (;;) {
            BuildList(specification);
            const bool fits = startTop >= 1 && startRow < SelectorRows &&
                              startTop + startRow <= Selector.Entries.size();
            Selector.Top = fits ? startTop : 1;
            Selector.Row = fits ? startRow : 0;
            Selector.PreviousRow = Selector.Row;
            Selector.Ok = Selector.Cancel = Selector.DriveChanged = Selector.TypedName = false;
            RedrawList(true);
            while (KeyWaiting()) {
                ReadKeyCode();
            }
            WaitForChoice(specification);
            if (DecideChoice(specification, startTop, startRow)) {
                break;
            }
        }
        chosen = Selector.Ok;
        if (!chosen) {
            specification = entrySpecification;
        } else if (Selector.TypedName) {
            chosenPath = specification;
            // Quirk: the typed file does not become the next call's mask; the specification
            // holds the directory and masks last shown, as after a file picked from the list.
            specification = Selector.Directory + Selector.Masks();
        } else {
            // Linux: the name exactly as the file system has it, never upper-cased or squeezed.
            chosenPath = Selector.Directory + Selector.SelectedName();
        }
        CloseSelectorWindow(keptRange);
        FinalTop = static_cast<uint16_t>(Selector.Top);
        FinalRow = static_cast<uint16_t>(Selector.Row);
    }
    InitialTop = 1;
    InitialRow = 0;
    Background = nullptr;
    return chosen;
}
