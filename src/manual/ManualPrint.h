#pragma once

// Printing the manual on the printer "PRN".

#include "base/Platform.h"

namespace rezepta {

// Asks the user to make the printer ready (Cancel ends here), then prints the
// heading, its underline of "~", an empty line and the 174 manual rows, each
// line indented by three blanks, in the OEM character set: 177 lines ending
// in CR LF, without page breaks. A printer that cannot be opened is reported
// with a beep and a message; an output error stops the printout and is
// reported too. The busy cursor shows while the lines are written.
void printManual(Platform& platform);

}  // namespace rezepta
