#pragma once

// The recovery copy of records that have not been saved. While the records
// are changed it is written a few seconds after the last change (and at once
// when the program is ended from outside), so that a logout, a closed
// terminal or a crash loses at most those seconds; the next start offers it.
//
// Each running program keeps its own copy, "sicherung-PID.rzr" in "rezepta"
// under the user's state directory (storage/RecoveryFile.h gives its layout),
// written through the atomic writer. A save, or data the user chose not to
// save, removes it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "app/Workspace.h"

namespace rezepta {

class RecoveryCopy {
public:
    // How long the records must stay unchanged before the copy is written.
    static constexpr std::chrono::milliseconds kQuietTime{3000};

    explicit RecoveryCopy(Workspace& ws);

    // At start-up, once the data file is loaded: offers the newest copy that
    // an earlier run left behind (its program no longer runs) and that is
    // newer than the data file it names. "Ja" puts its records in place of
    // the loaded ones, with their category and file name, marked as changed;
    // "Nein" removes the copy. Copies older than their data file are removed.
    void offerRestore();

    // Called about once a second: writes the copy once the unsaved records
    // have stayed as they are for kQuietTime, and removes it when nothing is
    // left unsaved.
    void tick(std::chrono::steady_clock::time_point now);
    // Writes the copy at once when there are unsaved records.
    void writeNow();
    // Removes the copy (the program ends with nothing left unsaved).
    void remove();

    // Where this program's copy is written.
    const NativePath& path() const { return own_; }

private:
    bool unsaved() const;
    std::vector<std::byte> snapshot() const;
    void write(const std::vector<std::byte>& bytes);
    void restore(const NativePath& copy);

    Workspace& ws_;
    NativePath directory_;
    NativePath own_;
    // The copy of an earlier run that was restored: it goes once this run's
    // own copy has taken its place, or nothing is left unsaved.
    std::optional<NativePath> restoredFrom_;
    std::vector<std::byte> seen_;
    std::vector<std::byte> written_;
    std::chrono::steady_clock::time_point changedAt_;
};

}  // namespace rezepta
