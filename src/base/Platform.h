#pragma once

// The services the program logic needs from the outside world, in two
// halves: the operating system's (SystemServices) and the window's
// (WindowServices). The logic is handed one Platform that offers both; an
// implementation of one half serves any program with any implementation of
// the other through ComposedPlatform.

#include "base/SystemServices.h"
#include "base/WindowServices.h"

namespace rezepta {

class Platform : public SystemServices, public WindowServices {};

}  // namespace rezepta
