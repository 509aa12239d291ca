#pragma once

// The program's bitmaps, icons and busy cursor, compiled into the static
// library rezepta_resources under the Qt resource prefix ":/". A bitmap named
// in the category table (Category.h: "btn-1", "titel-1", ...) is found at
// kResourcePrefix followed by that name. Resources of a static library are not
// registered on their own: call initResources() before loading any of them.

#include <string_view>

class QImage;
class QString;

namespace rezepta {

inline constexpr std::string_view kResourcePrefix = ":/";

// The program icon "#Programm" (32 x 32, 16 colours, transparent ground).
inline constexpr const char* kProgramIconResource = ":/programm";
// The decorative icon "ZT_ICON" of the information box (32 x 32, 16 colours).
inline constexpr const char* kDecorativeIconResource = ":/zt_icon";
// The busy cursor "Busy" (32 x 32, black and white on transparent ground).
inline constexpr const char* kBusyCursorResource = ":/busy";
inline constexpr int kBusyCursorHotSpotX = 0;
inline constexpr int kBusyCursorHotSpotY = 0;

// Registers the resources with Qt's resource system. Safe to call more than
// once; later calls do nothing.
void initResources();

// The PNG resource at `path` (such as kProgramIconResource), decoded; a null
// image when it is missing. Load every bitmap, icon and cursor through this:
// a QImage, QPixmap or QIcon made from a path without suffix would first load
// every image format plugin, and the QIcon would also read the MIME database,
// to find out that it is a PNG, which slows down the start.
QImage resourceImage(const QString& path);

}  // namespace rezepta
