/*
 * Builds a workspace over test doubles and a temporary directory, fills its store with known
 * records and produces the bytes of data files. The helpers that set a position in one set switch
 * to that set for a moment and then restore the active one, because setCurrent is called on
 * whichever set is active. File contents are read and written in binary mode, so bytes pass
 * unchanged.
 */
#include "support/TestWorkspace.h"

#include <fstream>
#include <iterator>

namespace rezepta::test {

TestWorkspace::TestWorkspace(FileCalls& fileCalls)
    : platform(fileCalls), ws(platform, dialogs, display) {
    ws.configFile = NativePath{(dir.path() / "Rezepta.ini").string()};
}

void TestWorkspace::addRecords(int n, const std::string& prefix) {
    for (int i = 1; i <= n; ++i) {
        Record& r = addRecord({prefix + " " + std::to_string(i)});
        for (int line = 2; line <= kLineCount; ++line) {
            r.setLine(line, "Zeile " + std::to_string(line));
        }
    }
}

Record& TestWorkspace::addRecord(const std::vector<std::string>& lines) {
    RecordStore& store = ws.store;
    Record* r = store.appendNewRecord();
    for (std::size_t n = 0; n < lines.size() && n < kLineCount; ++n) {
        r->setLine(static_cast<int>(n + 1), lines[n]);
    }
    if (store.wholeSet().current() == 0) {
        const ActiveSet active = store.activeSet();
        store.activate(ActiveSet::Whole);
        store.active().setCurrent(1);
        store.activate(active);
    }
    return *r;
}

void moveSelectionTo(RecordStore& store, std::uint16_t position) {
    const ActiveSet active = store.activeSet();
    store.activate(ActiveSet::Selection);
    store.active().setCurrent(position);
    store.activate(active);
}

void setModified(RecordStore& store, bool modified) {
    if (modified) {
        store.markModified();
    } else {
        store.markSaved();
    }
}

std::string dataFileBytes(std::string_view code, std::uint16_t count,
                          const std::vector<Record>& records) {
    std::string bytes = "Rezepta_01.00_";
    bytes += code;
    bytes += '\x1A';
    bytes += '\x06';
    for (unsigned char w : {70, 25, 40, 35, 120, 120}) {
        bytes += static_cast<char>(w);
    }
    // The low byte comes first: a count of 300 (0x012C) is stored as 2C 01. The count is not taken
    // from `records`, so a header that disagrees with its records can be built.
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    for (const Record& r : records) {
        bytes.append(r.bytes.data(), r.bytes.size());
    }
    return bytes;
}

Record sampleRecord(const std::string& name) {
    Record r;
    r.setLine(1, name);
    for (int n = 2; n <= kLineCount; ++n) {
        r.setLine(n, name + " line " + std::to_string(n));
    }
    return r;
}

std::string readFileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace rezepta::test
