#pragma once

// The print run: the records of the layout's range written as list, form,
// labels or mail-merge lines, copy after copy, to the printer or to a text
// file, one whole line at a time.

#include "print/PrintJob.h"
#include "print/PrintLayout.h"

namespace rezepta {

// Opens the printer, or a file chosen in the save form of the file dialog
// ("*.asc" for an ASCII file, "*.ans" for an ANSI file), writes every copy of
// the run and closes the output. Every outcome — a cancelled file dialog, an
// output that cannot be opened or written, the abort key (Space or the right
// mouse button, polled after every line and after every field piece of a list
// or mail-merge row), a Cancel at a new-sheet question —
// ends the run with its message, and what was written stays written. The
// cursor is left busy from the opening on; the caller restores it.
// REQUIRES: `layout` comes from preparePrintLayout(job.print, job.store) and
// job.print.pageLines >= layout.minPageLines.
void runPrintOutput(const PrintJob& job, const PrintLayout& layout);

}  // namespace rezepta
