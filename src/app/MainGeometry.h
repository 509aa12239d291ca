#pragma once

// Where things are in the main window's client area, in pixels, x to the
// right and y downwards: the areas the window draws itself and the areas a
// click is tested against. Rectangles exclude their right and bottom edge.

#include <array>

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

// The category strip: picture i (1 … 6) at (12 + 104 (i - 1), 12).
inline constexpr int kCategoryColumn = 104;
inline constexpr int kCategoryPictureWidth = 93;
inline constexpr PixelPoint kFirstCategoryPicture{12, 12};
constexpr PixelPoint categoryPicture(int i) {
    return {kFirstCategoryPicture.x + kCategoryColumn * (i - 1), kFirstCategoryPicture.y};
}
// A click in this band, right of its left edge, is a click on the strip;
// it hits a category where it lies over a picture's columns.
inline constexpr int kCategoryBandTop = 10;
inline constexpr int kCategoryBandBottom = 70;
inline constexpr int kCategoryBandLeft = kFirstCategoryPicture.x;

// The title of the current category, centred on kTitleCentre above its
// underline bar.
inline constexpr PixelRect kTitleArea{156, 95, 466, 129};
inline constexpr int kTitleCentre = 310;
inline constexpr int kTitleTop = 97;
// The underline bar's four frames step inwards from these edges.
inline constexpr int kTitleBarTop = 119;
inline constexpr int kTitleBarBottom = 128;

// The set box around the counter line and the set-name line; a click in it
// switches between the whole set and the selection set.
inline constexpr PixelRect kSetBox{12, 86, 145, 130};

inline constexpr PixelPoint kProgramIconAt{54, 303};

// The shadow of the set box and of each group of edit lines: a line from
// `first` to `second` and on to `third`, drawn twice, offset by 2 and by 3.
struct Shadow {
    PixelPoint first, second, third;
};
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
