#pragma once

// The drawings of the program's bitmaps, icons and busy cursor, each in full
// colour on an ARGB32 image of its final size; the caller reduces them to the
// VGA palette. A null image means a drawing could not be made (the message is
// already on stderr).

#include <QImage>

inline constexpr int kCategoryCount = 6;

// Category picture 1 to 6: the category's dishes on a raised grey button face.
QImage drawCategoryPicture(int category);

// Category title 1 to 6: the category's name as dark lettering on white.
QImage drawCategoryTitle(int category);

// The program icon: a chef's hat over an open recipe book, drawn for 32 x 32
// and scaled to `size` x `size`.
QImage drawProgramIcon(int size = 32);

// The sizes of the program icon in the desktop's icon theme (hicolor).
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The decorative icon: a cooking pot with a wooden spoon.
QImage drawDecorativeIcon();

// The busy cursor: black shapes outlined in white on transparent ground, the
// tip of its arrow at the top left pixel (the hot spot).
QImage drawBusyCursor();
