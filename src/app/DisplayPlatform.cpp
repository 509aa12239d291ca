/*
 * Treats an empty environment value like an unset one, so an empty platform setting does not
 * prevent xcb when both displays are named.
 */
#include "app/DisplayPlatform.h"

namespace rezepta {

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string_view> forcedQtPlatform(const char* waylandDisplay, const char* display,
                                                 const char* qtPlatform) {
    if (isSet(waylandDisplay) && isSet(display) && !isSet(qtPlatform)) {
        return "xcb";
    }
    return std::nullopt;
}

}  // namespace rezepta
