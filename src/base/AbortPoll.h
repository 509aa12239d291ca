#pragma once

// The abort test of searching and sorting: Escape or the right mouse button
// held down at this moment.

#include "base/Platform.h"

namespace rezepta {

inline bool escapeOrRightButtonDown(Platform& platform) {
    return platform.isDown(AbortKey::Escape) || platform.isDown(AbortKey::RightMouseButton);
}

}  // namespace rezepta
