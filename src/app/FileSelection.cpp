/*
 * Holds the logic of the file selection dialog: it lists a directory, reacts to selections and
 * decides whether confirmed text names a directory, a mask or a file. Listing also makes the
 * directory the platform's current one, and relative names are expanded against that, so the names
 * in the lists can be used as they stand. The methods return an Update that tells the dialog what
 * to refresh. A refusal beeps and leaves the lists, the mask and the name text unchanged.
 */
#include "app/FileSelection.h"

#include <algorithm>
#include <optional>

#include "base/AsciiCase.h"
#include "base/Charset.h"
#include "base/FilePaths.h"
#include "base/FixedText.h"
#include "base/Require.h"

namespace rezepta {

namespace {

constexpr std::size_t kMaxDefaultExtension = 4;
constexpr std::size_t kMaxPath = PathBuffer::capacity();

// The entry of that kind that `name` means: the one spelled so, or else the
// only one that differs from it in case alone.
std::optional<std::string> spelledOnDisk(const std::optional<std::vector<DirectoryEntry>>& entries,
                                         std::string_view name, bool directory) {
    if (!entries) {
        return std::nullopt;
    }
    const std::string upperName = ansiUpper(name);
    const std::string* onlyMatch = nullptr;
    int matches = 0;
    for (const DirectoryEntry& entry : *entries) {
        if (entry.isDirectory != directory) {
            continue;
        }
        // An exact spelling wins at once, even when other entries differing only in case came
        // before it.
        if (entry.name == name) {
            return entry.name;
        }
        if (ansiUpper(entry.name) == upperName) {
            onlyMatch = &entry.name;
            ++matches;
        }
    }
    // With "Kuchen.rzs" and "KUCHEN.rzs" both present, "kuchen.rzs" matches two entries and so
    // means neither.
    if (matches == 1) {
        return *onlyMatch;
    }
    return std::nullopt;
}

}  // namespace

FileSelection::Update FileSelection::start(std::string_view mask) {
    defaultExtension_ = std::string(extensionPart(mask).substr(0, kMaxDefaultExtension));
    // Without this, a start text that names a directory would be listed with the mask left from an
    // earlier use instead of "*.*".
    mask_.clear();
    if (!list(mask)) {
        list("*.*");
    }
    Update update = listedUpdate();
    update.focusName = true;
    return update;
}

FileSelection::Update FileSelection::selectFile(std::size_t index) {
    REZEPTA_REQUIRE(index < files_.size());
    nameText_ = files_[index];
    return {.showName = true};
}

FileSelection::Update FileSelection::selectDirectory(std::size_t index) {
    REZEPTA_REQUIRE(index < directories_.size());
    // The mask is appended so that confirming this text lists the directory with the same filter
    // as before.
    nameText_ = directories_[index] + "/" + mask_;
    return {.showName = true};
}

FileSelection::Update FileSelection::openDirectory(std::size_t index) {
    REZEPTA_REQUIRE(index < directories_.size());
    if (!list(directories_[index] + "/" + mask_)) {
        return refuse();
    }
    return listedUpdate();
}

FileSelection::Update FileSelection::confirm(std::string_view nameText, bool focusInDirectoryList) {
    // Typed as the DOS habit and the dialog's own help have it, a backslash
    // separates names too: "..\" is the parent directory.
    std::string typed(nameText);
    std::replace(typed.begin(), typed.end(), '\\', '/');
    std::string path = expand(typed);
    // A plain name is tried as a directory first, then as a directory spelled with different case,
    // and only then as a file. With the focus in the directory list it is never taken as a file.
    if (!path.ends_with('/') && !hasWildcard(path) && !focusInDirectoryList) {
        if (list(path + "/" + mask_)) {
            return listedUpdate();
        }
        const std::string directory(directoryPart(path));
        const std::string name(namePart(path));
        if (const auto spelled = spelledOnDisk(platform_.listDirectory(directory), name, true);
            spelled && list(joinPath(directory, *spelled) + "/" + mask_)) {
            return listedUpdate();
        }
        return chooseFile(path);
    }
    if (path.ends_with('/')) {
        path += mask_;
    }
    if (!list(path)) {
        return refuse();
    }
    return listedUpdate();
}

FileSelection::Update FileSelection::refuse() {
    platform_.beep();
    return {.focusName = true};
}

FileSelection::Update FileSelection::chooseFile(std::string path) {
    if (extensionPart(path).empty()) {
        path += defaultExtension_;
    }
    const std::string_view directory = directoryPart(path);
    const std::string_view name = namePart(path);
    const auto spelled = spelledOnDisk(platform_.listDirectory(directory), name, false);
    // An existing file keeps its spelling on disk. A name without a single clear match is put in
    // lower case: "KUCHEN" with the default extension ".rzs" becomes "kuchen.rzs" if the directory
    // has no such file.
    std::string chosen = joinPath(directory, spelled ? *spelled : asciiLower(name));
    // A longer path would have to be cut, and a cut path names another file.
    if (chosen.size() > kMaxPath) {
        return refuse();
    }
    chosen_ = std::move(chosen);
    return {.confirmed = true};
}

bool FileSelection::list(std::string_view text) {
    std::string path = expand(text);
    // The root "/" keeps its slash, since removing it would leave an empty path.
    if (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    std::string directory;
    std::string mask;
    std::optional<std::vector<DirectoryEntry>> entries;
    if (!hasWildcard(path)) {
        entries = platform_.listDirectory(path);
    }
    if (entries) {
        directory = path;
        mask = mask_.empty() ? "*.*" : mask_;
    } else {
        directory = directoryPart(path);
        mask = namePart(path);
        if (mask.empty()) {
            return false;
        }
        entries = platform_.listDirectory(directory);
        if (!entries) {
            return false;
        }
    }
    // The last step that can fail comes before any member is changed, so a false result leaves the
    // old listing intact.
    if (!platform_.setCurrentDirectory(directory)) {
        return false;
    }

    files_.clear();
    directories_.clear();
    for (DirectoryEntry& entry : *entries) {
        // This drops hidden names along with "." and ".."; the parent entry is put back below.
        if (entry.name.starts_with('.')) {
            continue;
        }
        // Directories are listed whatever the mask, so the user can still move through them while
        // files are filtered.
        if (entry.isDirectory) {
            directories_.push_back(std::move(entry.name));
        } else if (matchesMask(entry.name, mask)) {
            files_.push_back(std::move(entry.name));
        }
    }
    sortNames(files_);
    sortNames(directories_);
    // Inserted after sorting so that the parent stays first; the root has no parent to offer.
    if (directory != "/") {
        directories_.insert(directories_.begin(), "..");
    }
    directory_ = std::move(directory);
    mask_ = std::move(mask);
    nameText_ = mask_;
    return true;
}

FileSelection::Update FileSelection::listedUpdate() const {
    return {.listed = true, .showName = true};
}

std::string FileSelection::expand(std::string_view text) {
    return expandPath(text, platform_.currentDirectory(), platform_.homeDirectory());
}

void FileSelection::sortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
        // Names that compareText holds equal are ordered by their bytes, which keeps their order
        // independent of how the directory was read.
        const int order = platform_.compareText(a, b, false);
        return order != 0 ? order < 0 : a < b;
    });
}

}  // namespace rezepta
