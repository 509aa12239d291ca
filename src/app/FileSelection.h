#pragma once

// The working state and the rules of the file selection dialog, apart from
// its widgets: what the file list, the directory list, the directory line and
// the name field show, how a typed name is expanded, and which file a
// confirmed name chooses. It moves through the directory tree with the
// platform's current directory, which stays where the user left it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"

namespace rezepta {

class FileSelection {
public:
    // What the view has to do after an event.
    struct Update {
        bool listed = false;     // refill both lists and the directory line
        bool showName = false;   // the name field gets nameText(), all of it selected
        bool focusName = false;  // select the whole name field and give it the focus
        bool confirmed = false;  // the dialog ends; chosenPath() holds the file
    };

    explicit FileSelection(Platform& platform) : platform_(platform) {}

    // Opens on the caller's mask (or a path ending in a mask); a mask that
    // cannot be listed is replaced by "*.*". The extension of the mask
    // becomes the default extension of typed names.
    Update start(std::string_view mask);

    // A file of the list was selected: its name goes into the name field.
    // REQUIRES: index < files().size().
    Update selectFile(std::size_t index);

    // A directory of the list was selected: the name field shows it with
    // the current mask. REQUIRES: index < directories().size().
    Update selectDirectory(std::size_t index);

    // A directory of the list was double-clicked: the lists move into it.
    // A directory that cannot be listed beeps.
    // REQUIRES: index < directories().size().
    Update openDirectory(std::size_t index);

    // The confirm button (or Enter) with the name field's text, in which "\"
    // separates names as "/" does. A directory
    // is moved into, a mask is listed (a beep when that fails), and any other
    // name chooses a file: an existing one as it is spelled on disk, a new one
    // with its name lowered. A choice longer than a path buffer holds is
    // refused with a beep.
    Update confirm(std::string_view nameText, bool focusInDirectoryList);

    // Beeps and asks for the name field, for a name the program cannot hold.
    Update refuse();

    // The names of the matching files, sorted.
    const std::vector<std::string>& files() const { return files_; }
    // The subdirectories, sorted, after ".." below the root.
    const std::vector<std::string>& directories() const { return directories_; }
    const std::string& directoryText() const { return directory_; }
    const std::string& nameText() const { return nameText_; }
    const std::string& mask() const { return mask_; }
    const std::string& defaultExtension() const { return defaultExtension_; }
    // The confirmed file's absolute path, at most 79 characters.
    const std::string& chosenPath() const { return chosen_; }

private:
    // Lists the directory and mask that `text` names, or the directory it
    // names with the current mask. False, with nothing changed, when the
    // directory cannot be entered or listed.
    bool list(std::string_view text);
    // A typed name that is no directory: the file it chooses, with the
    // default extension when it has none.
    Update chooseFile(std::string path);
    Update listedUpdate() const;
    std::string expand(std::string_view text);
    void sortNames(std::vector<std::string>& names);

    Platform& platform_;
    std::vector<std::string> files_;
    std::vector<std::string> directories_;
    std::string directory_;
    std::string nameText_;
    std::string mask_;
    std::string defaultExtension_;
    std::string chosen_;
};

}  // namespace rezepta
