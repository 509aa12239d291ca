#pragma once

// The file selection dialog as an operation sees it when it needs a file
// chosen on its way: Load, Save and a print run into a text file.

#include "base/FixedText.h"

namespace rezepta {

enum class FileDialogForm { Open, Save };

class FileChooser {
public:
    virtual ~FileChooser() = default;

    // The file selection dialog. On entry `path` holds the mask to list; on
    // true it holds the chosen file's path (at most 79 characters).
    virtual bool chooseFile(FileDialogForm form, PathBuffer& path) = 0;
};

}  // namespace rezepta
