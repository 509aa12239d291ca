#pragma once

// The data file that the store's records were last read from or written to,
// as Save needs to know it: which file the name then led to, and whether
// records of it were left unread. Save asks before it replaces a file that
// another program has written since, or that was loaded only in part.

#include <optional>
#include <string>
#include <string_view>

#include "base/SystemServices.h"

namespace rezepta {

class LoadedFile {
public:
    // The records came from, or went to, `path` (Windows-1252, as the store
    // names it), which then was `stamp` (nullopt: not known). `partial` when
    // the file holds records that were not read.
    void remember(std::string_view path, std::optional<FileStamp> stamp, bool partial) {
        path_ = path;
        stamp_ = stamp;
        partial_ = partial;
    }

    // Whether `path` names the remembered file.
    bool names(std::string_view path) const { return !path_.empty() && path == path_; }
    // Whether records of the file were left unread.
    bool partial() const { return partial_; }
    // Whether `now`, what the name leads to now, is another file than the one
    // remembered, or the same one written since. False when either is not
    // known (nothing to replace, or nothing remembered).
    bool changedInto(const std::optional<FileStamp>& now) const {
        return now && stamp_ && *now != *stamp_;
    }

private:
    std::string path_;
    std::optional<FileStamp> stamp_;
    bool partial_ = false;
};

}  // namespace rezepta
