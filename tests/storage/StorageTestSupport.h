/*
 * Expected texts are kept as plain byte strings, so a message matches only if each blank and line
 * break agrees. The record helpers fit together: one builds numbered records, one copies a set out
 * of a store, and one compares two such lists and names the first mismatch. The functions hold no
 * state, and all of it is inline so that several test sources can include it.
 */
#pragma once

// What the data-file and configuration tests share: the texts the program
// shows, and small builders and probes for files and stores.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestWorkspace.h"

namespace rezepta::test {

// An inline constant is one object in the whole program, so tests may also tell these texts apart
// by address, as the start-up test does with kLoadCaptionText.
inline const std::string kIoError = "Ein-/Ausgabe-Fehler";
inline const std::string kFileMissingText = "Angegebene Datei existiert nicht!";
// The carriage returns are the line breaks inside the message and part of the text to match.
inline const std::string kWrongFormatText =
    "Angegebene Datei weist nicht\rkorrektes 'rz*_1.00 Format' auf!";
inline const std::string kLoadCaptionText = "..Datei laden..";
// Umlauts are written as single Latin-1 bytes, here E4, not as UTF-8 pairs; retyping them as plain
// characters in a UTF-8 source would change the bytes compared.
inline const std::string kAppendQuestionText =
    "Sollen die zu ladenden Daten an den\rbestehenden Datenbestand angeh\xE4"
    "ngt werden?";
// The blank before the first line break belongs to the expected text and must survive any
// reformatting.
inline const std::string kLoadCapacityText =
    "Sie haben die Obergrenze an \rDatens\xE4"
    "tzen (250) erreicht.\rKeine weitere Aufnahme von\rneuen Daten m\xF6"
    "glich!";
// Differs from kLoadCapacityText only in its opening words, so a mix-up of the two is easy to
// miss.
inline const std::string kStartupCapacityText =
    "Es wurde die Obergrenze an \rDatens\xE4"
    "tzen (250) erreicht.\rKeine weitere Aufnahme von\rneuen Daten m\xF6"
    "glich!";
inline const std::string kReadErrorText = "Beim Laden der Datei ist\rein Fehler aufgetreten!";
inline const std::string kLoadAbortText = "Manueller Abbruch des Ladevorgangs!";
inline const std::string kLoadAbortCaption =
    "..Datens\xE4"
    "tze laden..";
inline const std::string kNoMemoryText =
    "Nicht gen\xFC"
    "gend Speicher verf\xFC"
    "gbar!";
// Close to kLoadCaptionText and kLoadAbortCaption, but a caption of its own; the three cannot
// stand in for each other.
inline const std::string kNoMemoryCaption = "..Daten laden..";
inline const std::string kConfiguredMissingText =
    "Die in der Konfigurationsdatei\rangegebene Datei existiert nicht!";
inline const std::string kConfiguredWrongFormatText =
    "Die in der Konfigurationsdatei\rangegebene Datei weist nicht\rkorrektes 'rz*_1.00 Format' "
    "auf!";

inline const std::string kSaveCaptionText = "..Datenbestand speichern..";
inline const std::string kNothingToSaveText =
    "Im Datenbestand sind keine\rDatens\xE4"
    "tze vorhanden.\rDaher kein Speichern m\xF6"
    "glich!";
inline const std::string kKeepNameText =
    "Soll der bisherige Dateiname f\xFC"
    "r die zu\rspeichernde Datei beibehalten werden?";
inline const std::string kCannotWriteText = "Angegebene Datei kann\rnicht geschrieben werden!";
inline const std::string kWriteErrorText = "Beim Speichern der Datei\rist ein Fehler aufgetreten!";
inline const std::string kSaveAbortText = "Manueller Abbruch des Schreibvorgangs!";
inline const std::string kSaveAbortCaption =
    "..Datens\xE4"
    "tze speichern..";

inline const std::string kSwitchCaption =
    "..gesamten Datenbestand l\xF6"
    "schen..";
inline std::string switchQuestion(const std::string& setName) {
    return "Soll der aktuelle Datenbestand in der\r" + setName + " zuvor abgespeichert werden?";
}

// The blanks are doubled after the first word and around the dash, and the comparison is exact.
// The start-up test passes the full path as the text.
inline std::string captionFor(const std::string& text) {
    return "Kulinor's  Rezepta v1.2  -  [" + text + "]";
}

// `n` sample records named "<prefix> 1" … "<prefix> n".
inline std::vector<Record> sampleRecords(int n, const std::string& prefix) {
    std::vector<Record> records;
    // Numbering starts at 1 to match the positions in a set: with "Neu" and 3 the names are "Neu
    // 1", "Neu 2" and "Neu 3". An n of 0 gives an empty list.
    for (int i = 1; i <= n; ++i) {
        records.push_back(sampleRecord(prefix + " " + std::to_string(i)));
    }
    return records;
}

// The records of a set, in order, as copies.
inline std::vector<Record> recordsOf(const RecordSet& set) {
    std::vector<Record> records;
    // Positions in a set run from 1 up to and including the count, while the resulting vector
    // starts at 0.
    for (std::uint16_t i = 1; i <= set.count(); ++i) {
        records.push_back(set.at(i));
    }
    return records;
}

// Whether two lists hold the same 900-byte blocks; names the first difference.
inline testing::AssertionResult sameRecords(const std::vector<Record>& actual,
                                            const std::vector<Record>& expected) {
    // Sizes are compared first, so the loop below can index both lists with one counter.
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure()
               << actual.size() << " records, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i].bytes != expected[i].bytes) {
            return testing::AssertionFailure()
                   << "record " << i + 1 << " is \"" << actual[i].line(1) << "\", expected \""
                   << expected[i].line(1) << "\"";
        }
    }
    return testing::AssertionSuccess();
}

// The names in a directory, to see that no temporary file was left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is iterated in no fixed order, so sorting is what makes the result comparable
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rezepta::test
