#pragma once

// Where things are in the main window's client area, in pixels, x to the
// right and y downwards: its controls, the areas the window draws itself with
// the frames and lines it draws there, and the areas a click is tested
// against. Rectangles exclude their right and bottom edge.

#include <array>

#include "base/CommandIds.h"

namespace rezepta {

struct PixelPoint {
    int x, y;
};

struct PixelRect {
    int left, top, right, bottom;

    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    // The rectangle n pixels smaller on every side.
    constexpr PixelRect shrunk(int n) const { return {left + n, top + n, right - n, bottom - n}; }
};

inline constexpr int kClientWidth = 638;
inline constexpr int kClientHeight = 458;

enum class MainControlKind { Static, Edit, Button };
enum class TextAlign { Left, Centre, Right };

// A child control of the main window, at (x, y) with its width and height.
struct MainControl {
    int id;  // 0 for statics without id
    MainControlKind kind;
    const char* text;  // Windows-1252
    TextAlign align;
    int x, y, width, height;
    int textLength;  // edit lines: the record line's size with its NUL
};

// Statics 0 and 1 are the counter line and the set-name line.
inline constexpr int kCounterControl = 0;
inline constexpr int kSetNameControl = 1;

namespace layout {
inline constexpr MainControlKind kStatic = MainControlKind::Static;
inline constexpr MainControlKind kEdit = MainControlKind::Edit;
inline constexpr MainControlKind kButton = MainControlKind::Button;
inline constexpr TextAlign kLeft = TextAlign::Left;
inline constexpr TextAlign kCentre = TextAlign::Centre;
inline constexpr TextAlign kRight = TextAlign::Right;

// The controls in the order they are created, which is also the order the
// Tab key walks the edit lines and buttons.
// clang-format off
inline constexpr std::array<MainControl, 40> kMainControls{{
    {0, kStatic, "", kCentre, 14, 91, 129, 16, 0},
    {0, kStatic, "Gesamtmenge", kCentre, 14, 109, 129, 16, 0},
    {0, kStatic, "<1>", kLeft, 13, 148, 25, 16, 0},
    {0, kStatic, "Bezeichnung", kRight, 39, 148, 90, 16, 0},
    {0, kStatic, "<2>", kLeft, 372, 148, 25, 16, 0},
    {0, kStatic, "Menge", kRight, 398, 148, 49, 16, 0},
    {0, kStatic, "<3>", kLeft, 13, 177, 25, 16, 0},
    {0, kStatic, "Kategorie", kRight, 39, 177, 90, 16, 0},
    {0, kStatic, "<4>", kLeft, 320, 177, 25, 16, 0},
    {0, kStatic, "Quelle", kRight, 346, 177, 46, 16, 0},
    {0, kStatic, "<5>", kLeft, 13, 206, 25, 16, 0},
    {0, kStatic, "Zutaten", kRight, 39, 206, 90, 16, 0},
    {0, kStatic, "<6>", kLeft, 13, 259, 25, 16, 0},
    {0, kStatic, "Zubereitung", kRight, 39, 259, 90, 16, 0},
    {control::kEditLine(1), kEdit, "", kLeft, 138, 144, 220, 25, 70},
    {control::kEditLine(2), kEdit, "", kLeft, 455, 144, 70, 25, 25},
    {control::kEditLine(3), kEdit, "", kLeft, 138, 173, 167, 25, 40},
    {control::kEditLine(4), kEdit, "", kLeft, 400, 173, 125, 25, 35},
    {control::kEditLine(5), kEdit, "", kLeft, 138, 202, 387, 25, 120},
    {control::kEditLine(6), kEdit, "", kLeft, 138, 226, 387, 25, 120},
    {control::kEditLine(7), kEdit, "", kLeft, 138, 255, 387, 25, 120},
    {control::kEditLine(8), kEdit, "", kLeft, 138, 279, 387, 25, 120},
    {control::kEditLine(9), kEdit, "", kLeft, 138, 303, 387, 25, 120},
    {control::kEditLine(10), kEdit, "", kLeft, 138, 327, 387, 25, 120},
    {control::kLoad, kButton, "&Laden", kCentre, 540, 143, 85, 30, 0},
    {control::kSave, kButton, "S&peichern", kCentre, 540, 179, 85, 30, 0},
    {control::kPrint, kButton, "&Drucken", kCentre, 540, 215, 85, 30, 0},
    {control::kManual, kButton, "&Anleitung", kCentre, 540, 251, 85, 30, 0},
    {control::kInfo, kButton, "&Info", kCentre, 540, 287, 85, 30, 0},
    {control::kEnd, kButton, "&ENDE", kCentre, 540, 323, 85, 30, 0},
    {control::kFirstRecord, kButton, "[...", kCentre, 13, 422, 53, 30, 0},
    {control::kTenBack, kButton, "<<--", kCentre, 75, 422, 53, 30, 0},
    {control::kPreviousRecord, kButton, "<---", kCentre, 137, 422, 53, 30, 0},
    {control::kNewRecord, kButton, "o&Oo", kCentre, 199, 422, 53, 30, 0},
    {control::kDeleteRecord, kButton, "x&Xx", kCentre, 261, 422, 53, 30, 0},
    {control::kNextRecord, kButton, "--->", kCentre, 323, 422, 53, 30, 0},
    {control::kTenForward, kButton, "-->>", kCentre, 385, 422, 53, 30, 0},
    {control::kLastRecord, kButton, "...]", kCentre, 447, 422, 53, 30, 0},
    {control::kSearch, kButton, "?&S?", kCentre, 509, 422, 53, 30, 0},
    {control::kSort, kButton, "A&BC", kCentre, 571, 422, 53, 30, 0},
}};
// clang-format on
}  // namespace layout
using layout::kMainControls;

// The category strip: picture i (1 … 6) at (12 + 104 (i - 1), 12).
inline constexpr int kCategoryColumn = 104;
inline constexpr int kCategoryPictureWidth = 93;
inline constexpr PixelPoint kFirstCategoryPicture{12, 12};
// The column of category i runs from categoryColumnStart(i) to
// categoryColumnStart(i + 1).
constexpr int categoryColumnStart(int i) {
    return kCategoryColumn * (i - 1);
}
constexpr PixelPoint categoryPicture(int i) {
    return {kFirstCategoryPicture.x + kCategoryColumn * (i - 1), kFirstCategoryPicture.y};
}
// A click in this band, right of its left edge, is a click on the strip;
// it hits a category where it lies over a picture's columns.
inline constexpr int kCategoryBandTop = 10;
inline constexpr int kCategoryBandBottom = 70;
inline constexpr int kCategoryBandLeft = kFirstCategoryPicture.x;

// The colours the window draws its frames and lines in.
enum class LineColour { Black, DarkGrey, LightGrey, White };

// A one-pixel frame around an area that moves with what it frames: left and
// right are offsets from the framed thing's left and right edge, top and
// bottom are window rows.
struct FrameStroke {
    LineColour colour;
    int left, top, right, bottom;
};

// The rectangle of `stroke` around the span from x = `from` to x = `to`.
constexpr PixelRect strokeRect(const FrameStroke& stroke, int from, int to) {
    return {from + stroke.left, stroke.top, to + stroke.right, stroke.bottom};
}

// The highlight of the current category, in drawing order, around its
// column: from 104 (i - 1) to 104 i for category i.
inline constexpr std::array<FrameStroke, 6> kCategoryHighlight{{
    {LineColour::DarkGrey, 11, 11, 2, 72},
    {LineColour::DarkGrey, 7, 7, 6, 76},
    {LineColour::LightGrey, 10, 10, 3, 73},
    {LineColour::LightGrey, 8, 8, 5, 75},
    {LineColour::White, 9, 9, 4, 74},
    {LineColour::Black, 6, 6, 7, 77},
}};

// The title of the current category, centred on kTitleCentre above its
// underline bar.
inline constexpr PixelRect kTitleArea{156, 95, 466, 129};
inline constexpr int kTitleCentre = 310;
inline constexpr int kTitleTop = 97;
// The underline bar: four frames stepping inwards, around the title
// picture's width.
inline constexpr std::array<FrameStroke, 4> kTitleBar{{
    {LineColour::Black, -1, 120, 2, 127},
    {LineColour::DarkGrey, 0, 121, 1, 126},
    {LineColour::LightGrey, 1, 122, 0, 125},
    {LineColour::White, 2, 123, -1, 124},
}};

// The set box around the counter line and the set-name line; a click in it
// switches between the whole set and the selection set.
inline constexpr PixelRect kSetBox{12, 86, 145, 130};

inline constexpr PixelPoint kProgramIconAt{54, 303};

// The set box's frames: on its edge, and one pixel inside it.
struct InsetFrame {
    LineColour colour;
    int inset;
};
inline constexpr std::array<InsetFrame, 2> kSetBoxFrames{{
    {LineColour::Black, 0},
    {LineColour::LightGrey, 1},
}};

// The shadow of the set box and of each group of edit lines: a line from
// `first` to `second` and on to `third`, drawn once for each stroke of
// kShadowStrokes, offset by its number of pixels right and down.
struct Shadow {
    PixelPoint first, second, third;
};
struct ShadowStroke {
    LineColour colour;
    int offset;
};
inline constexpr std::array<ShadowStroke, 2> kShadowStrokes{{
    {LineColour::DarkGrey, 2},
    {LineColour::LightGrey, 3},
}};
inline constexpr std::array<Shadow, 7> kShadows{{
    {{11, 128}, {143, 128}, {143, 84}},
    {{137, 167}, {356, 167}, {356, 142}},
    {{454, 167}, {523, 167}, {523, 142}},
    {{137, 196}, {303, 196}, {303, 171}},
    {{399, 196}, {523, 196}, {523, 171}},
    {{137, 249}, {523, 249}, {523, 200}},
    {{137, 350}, {523, 350}, {523, 253}},
}};

}  // namespace rezepta
