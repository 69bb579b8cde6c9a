#include "widgets/option_list.h"

#include "gfx/circles.h"
#include "gfx/graphics_state.h"
#include "gfx/lines.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"

#include <algorithm>

namespace {

constexpr uint8_t Ink = 0; // frame, captions, rings, boxes and the marks that are on
constexpr char ItemSeparator = '\\';

// Offsets from the list box's left edge.
constexpr int CaptionLeft = 26;
constexpr int MarkCentre = 13; // ring centre; the check box spans MarkCentre - 5 .. + 5
constexpr int RingRadius = 5;
constexpr int BoxHalf = 5;
// Rows from the list box's top to the first caption.
constexpr int CaptionTop = 5;
// The box reaches this far right of its left edge plus the caption width, and this far below
// its top plus the item lines.
constexpr int BoxExtraWidth = 33;
constexpr int BoxExtraHeight = 9;

int16_t Coord(int value) {
    return static_cast<int16_t>(value);
}

// Splits the captions string into the group's items. A backslash ends an item without being
// part of it; the string's last character always belongs to the last item, even a backslash.
// Quirk: items past the fifteenth are dropped; the record has room for fifteen only.
template <typename Group> void ParseCaptions(std::string_view captions, Group& group) {
    group.Count = 0;
    int widest = 0;
    std::string item;
    const auto finishItem = [&] {
        if (group.Count < OptionItemLimit) {
            std::string& stored = group.Captions[group.Count];
            stored = item.substr(0, OptionCaptionLimit);
            widest = std::max<int>(widest, TextWidth(stored));
            ++group.Count;
        }
        item.clear();
    };
    for (size_t i = 0; i < captions.size(); ++i) {
        const char c = captions[i];
        const bool last = i + 1 == captions.size();
        if (c != ItemSeparator || last) {
            item += c;
        }
        if (c == ItemSeparator || last) {
            finishItem();
        }
    }
    // Rounded up to a multiple of 10.
    group.Width = static_cast<uint16_t>(widest + 9 - (widest + 9) % 10);
}

// Fills the record's common part and draws the framed box with the captions.
template <typename Group>
void MakeList(int16_t x, int16_t y, std::string_view captions, uint8_t backgroundColour,
              Group& group) {
    group.BackgroundColour = backgroundColour;
    group.X = x;
    group.Y = y;
    group.Enabled = true;
    group.ItemHeight = Graphics.FontHeight;
    ParseCaptions(captions, group);
    const int h = group.ItemHeight;
    const int16_t right = Coord(x + group.Width + BoxExtraWidth);
    const int16_t bottom = Coord(y + h * group.Count + BoxExtraHeight);
    HideMouse();
    FillBox(x, y, right, bottom, backgroundColour);
    DrawFrame(x, y, right, bottom, Ink);
    for (int k = 1; k <= group.Count; ++k) {
        DrawText(Coord(x + CaptionLeft), Coord(y + CaptionTop + h * (k - 1)), group.Captions[k - 1],
                 Ink);
    }
    ShowMouse();
}

// Centre row of item k's mark: three rows below the middle of its line, halves rounded up.
template <typename Group> int MarkRow(const Group& group, int k) {
    return group.Y + 3 + (group.ItemHeight * (2 * k - 1) + 1) / 2;
}

using RectTest = bool (*)(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The item whose line holds an event at row y, when the group is enabled and inArea finds the
// event strictly inside the area from the marks' left edge to the end of the caption column,
// over the item lines; 0 otherwise.
template <typename Group> int ItemHit(const Group& group, RectTest inArea, int y) {
    const int h = group.ItemHeight;
    const int left = group.X + MarkCentre - BoxHalf;
    const int right = group.X + CaptionLeft + group.Width - 1;
    const int top = group.Y + CaptionTop;
    const int bottom = top + h * group.Count - 1;
    if (!group.Enabled || !inArea(Coord(left), Coord(top), Coord(right), Coord(bottom))) {
        return 0;
    }
    return (y - top) / h + 1;
}

void DrawRadioMark(const RadioGroup& group, int k) {
    const int cx = group.X + MarkCentre;
    const int cy = MarkRow(group, k);
    const uint8_t dot = k == group.Selected ? Ink : group.BackgroundColour;
    HideMouse();
    DrawCircle(Coord(cx), Coord(cy), RingRadius, Ink);
    // A round dot of five rows: three wide at the top and bottom, five in the middle.
    DrawLine(Coord(cx - 1), Coord(cy - 2), Coord(cx + 1), Coord(cy - 2), dot);
    for (int row = cy - 1; row <= cy + 1; ++row) {
        DrawLine(Coord(cx - 2), Coord(row), Coord(cx + 2), Coord(row), dot);
    }
    DrawLine(Coord(cx - 1), Coord(cy + 2), Coord(cx + 1), Coord(cy + 2), dot);
    ShowMouse();
}

void DrawCheckMark(const CheckGroup& group, int k) {
    const int cx = group.X + MarkCentre;
    const int cy = MarkRow(group, k);
    const uint8_t cross = group.Checked.test(static_cast<size_t>(k)) ? Ink : group.BackgroundColour;
    HideMouse();
    DrawFrame(Coord(cx - BoxHalf), Coord(cy - BoxHalf), Coord(cx + BoxHalf), Coord(cy + BoxHalf),
              Ink);
    const int arm = BoxHalf - 1;
    DrawLine(Coord(cx - arm), Coord(cy - arm), Coord(cx + arm), Coord(cy + arm), cross);
    DrawLine(Coord(cx - arm), Coord(cy + arm), Coord(cx + arm), Coord(cy - arm), cross);
    ShowMouse();
}

void DrawRadioMarks(const RadioGroup& group) {
    for (int k = 1; k <= group.Count; ++k) {
        DrawRadioMark(group, k);
    }
}

void DrawCheckMarks(const CheckGroup& group) {
    for (int k = 1; k <= group.Count; ++k) {
        DrawCheckMark(group, k);
    }
}

} // namespace

void CreateRadioGroup(uint8_t selected, int16_t x, int16_t y, std::string_view captions,
                      uint8_t backgroundColour, RadioGroup& group) {
    group.Selected = selected;
    MakeList(x, y, captions, backgroundColour, group);
    DrawRadioMarks(group);
}

bool PollRadioGroup(RadioGroup& group) {
    const int k = ItemHit(group, PressedInRect, MouseEvents.PressPos.Y);
    if (k == 0 || k == group.Selected) {
        return false;
    }
    SetRadioSelection(static_cast<uint8_t>(k), group);
    return true;
}

void SetRadioSelection(uint8_t item, RadioGroup& group) {
    if (item != group.Selected) {
        group.Selected = item;
        DrawRadioMarks(group);
    }
}

uint8_t RadioSelection(const RadioGroup& group) {
    return group.Selected;
}

void CreateCheckGroup(const CheckedSet& checked, int16_t x, int16_t y, std::string_view captions,
                      uint8_t backgroundColour, CheckGroup& group) {
    group.Checked = checked;
    MakeList(x, y, captions, backgroundColour, group);
    DrawCheckMarks(group);
}

bool PollCheckGroup(CheckGroup& group) {
    const int k = ItemHit(group, ReleasedInRect, MouseEvents.ReleasePos.Y);
    if (k == 0) {
        return false;
    }
    TakeRelease();
    group.Checked.flip(static_cast<size_t>(k));
    DrawCheckMarks(group);
    return true;
}

CheckedSet GetCheckedSet(const CheckGroup& group) {
    return group.Checked;
}
