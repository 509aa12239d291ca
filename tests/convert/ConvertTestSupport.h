#pragma once

// What the converter tests share: a run of the command in a directory of its
// own, and generated records that use every corner of the record layout.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "convert/MealMasterFormat.h"
#include "records/Record.h"
#include "storage/DataFileCodec.h"
#include "support/ScriptedPlatform.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

struct ConvertFixture {
    // Binary files go through `calls`, the system's unless a test wraps them.
    explicit ConvertFixture(FileCalls& calls = systemFileCalls()) : platform(calls) {}

    TempDir dir;
    ScriptedPlatform platform;

    // Runs the command with these arguments; a leading "@" in an argument
    // stands for the test directory ("@/a.json").
    RunResult run(std::vector<std::string> args) { return run(std::move(args), platform); }
    // The same on another platform, such as one wrapping `platform`.
    RunResult run(std::vector<std::string> args, Platform& on) {
        for (std::string& a : args) {
            if (a.starts_with("@/")) {
                a = dir.file(a.substr(2));
            }
        }
        std::ostringstream out;
        std::ostringstream err;
        const int status = convert::runConvert(args, on, out, err);
        return {status, out.str(), err.str()};
    }
    std::string path(const std::string& name) const { return dir.file(name); }
    void write(const std::string& name, std::string_view bytes) const {
        writeFileBytes(dir.file(name), bytes);
    }
    std::string read(const std::string& name) const { return readFileBytes(dir.file(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    // Names of the files in the directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// MealMaster text of the recipes, whatever the writer noted.
inline std::string mealMasterOf(std::span<const convert::Recipe> recipes) {
    convert::Notes notes;
    return convert::writeMealMaster(recipes, notes);
}

inline std::string fileBytes(int category, const std::vector<Record>& records) {
    const std::vector<std::byte> b = encodeDataFile(category, records);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Fills a line to its last character from words with umlauts, "€", "|",
// "ß" and the undefined byte 0x81, varying with `seed`.
inline std::string fullLine(int n, int seed) {
    static const std::vector<std::string> words{"K\xE4se",
                                                "Gr\xFC\xDF"
                                                "e",
                                                "\x80",
                                                "5|6",
                                                "\xD6l",
                                                "Stra\xDF"
                                                "e",
                                                "\x81",
                                                "Sahne,",
                                                "\"Dip\"",
                                                "Eier;",
                                                "\xE9"};
    std::string text;
    for (int k = 0; text.size() < lineCapacity(n); ++k) {
        text += words[static_cast<std::size_t>(seed + k) % words.size()];
        text += ' ';
    }
    text.resize(lineCapacity(n));
    return text;
}

// 250 records, every line full, except: some lines empty (also before a
// filled line of the same field), some records with bytes after a line's
// NUL, one record whose first line fills its slot without a NUL and one
// with a tab in a line.
inline std::vector<Record> generatedRecords() {
    std::vector<Record> records(250);
    for (int i = 0; i < 250; ++i) {
        Record& r = records[static_cast<std::size_t>(i)];
        for (int n = 1; n <= kLineCount; ++n) {
            r.setLine(n, (i + n) % 9 == 0 ? std::string() : fullLine(n, i + n));
        }
        if (i % 25 == 3) {
            r.setLine(2, "4 Personen");  // the old, longer text stays behind the NUL
            r.bytes[kLineSlots[2].offset + 20] = 'x';
        }
    }
    std::fill_n(records[7].bytes.begin(), kLineSlots[1].size, 'N');
    records[11].setLine(3, "mit\tTabulator");
    return records;
}

}  // namespace rezepta::test
