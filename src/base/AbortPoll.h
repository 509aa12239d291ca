#pragma once

// The abort test of the long operations: their abort key (Escape for load,
// save, search and sort, the space bar for printing) or the right mouse
// button held down at this moment.

#include "base/Platform.h"

namespace rezepta {

inline bool abortRequested(Platform& platform, AbortKey key) {
    return platform.abortRequested(key);
}

}  // namespace rezepta
