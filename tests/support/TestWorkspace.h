#pragma once

// A workspace over the strict doubles and a temporary directory, and helpers
// to fill the store and to write and read files there.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Workspace.h"
#include "support/RecordingDisplay.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"

namespace rezepta::test {

struct TestWorkspace {
    // Binary files go through `fileCalls`, the system's unless a test wraps them.
    explicit TestWorkspace(FileCalls& fileCalls = systemFileCalls());

    TempDir dir;
    ScriptedPlatform platform;
    ScriptedDialogs dialogs;
    RecordingDisplay display;
    Workspace ws;

    RecordStore& store() { return ws.store; }
    // Appends `n` records to the whole set whose line 1 reads "<prefix> <i>"
    // (i from 1) and whose other lines name their line number. The whole set's
    // position becomes 1 when it was 0.
    void addRecords(int n, const std::string& prefix = "Rezept");
    // Appends one record with these lines (1 … up to 10).
    Record& addRecord(const std::vector<std::string>& lines);
};

// Puts the selection set at `position`, leaving the active set as it was.
void moveSelectionTo(RecordStore& store, std::uint16_t position);
// Marks the store's data modified, or as it was saved.
void setModified(RecordStore& store, bool modified);

// The bytes of a data file: header with `code` and `count`, then `records`.
std::string dataFileBytes(std::string_view code, std::uint16_t count,
                          const std::vector<Record>& records);
// A record whose line 1 reads `name` and whose line n (2 … 10) reads
// "<name> line <n>".
Record sampleRecord(const std::string& name);

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, std::string_view bytes);

}  // namespace rezepta::test
