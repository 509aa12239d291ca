#pragma once

// A recipe on its way between formats: the six fields as UTF-8 entries, the
// category it belongs to, and the stored record when it came from (or
// carries) a data file's record byte for byte.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CodePageDetection.h"
#include "records/Record.h"

namespace rezepta::convert {

// A record held on the heap, or none: most recipes carry none, and an
// empty one costs a pointer instead of the record's 900 bytes. Copies copy
// the record.
class StoredRecord {
public:
    StoredRecord() = default;
    StoredRecord(const StoredRecord& other)
        : record_(other.record_ ? std::make_unique<Record>(*other.record_) : nullptr) {}
    StoredRecord(StoredRecord&&) noexcept = default;
    StoredRecord& operator=(const StoredRecord& other) {
        record_ = other.record_ ? std::make_unique<Record>(*other.record_) : nullptr;
        return *this;
    }
    StoredRecord& operator=(StoredRecord&&) noexcept = default;
    StoredRecord& operator=(const Record& record) {
        record_ = std::make_unique<Record>(record);
        return *this;
    }
    StoredRecord& operator=(const std::optional<Record>& record) {
        record_ = record ? std::make_unique<Record>(*record) : nullptr;
        return *this;
    }

    bool has_value() const { return record_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // REQUIRES: has_value().
    const Record& operator*() const { return *record_; }
    const Record* operator->() const { return record_.get(); }

private:
    std::unique_ptr<Record> record_;
};

struct Recipe {
    // Indexed by field 1 … 6 ("Bezeichnung" … "Zubereitung"); entry 0 unused.
    // A single-line field has at most one entry; in the two multi-line
    // fields each entry is one stored line or, from other programs, one
    // ingredient or one step.
    std::array<std::vector<std::string>, kFieldCount + 1> fields;
    int category = 0;  // 1 … 6, or 0 when the source names none
    // The record exactly as a data file held it, bytes after the lines' NULs
    // included; used for the fields whose entries are still its lines.
    StoredRecord stored;

    // The name for messages: field 1 cut to kTitleShown characters (with
    // "…" when it was longer), or "(ohne Bezeichnung)".
    std::string title() const;
    static constexpr std::size_t kTitleShown = 60;
};

// The name for messages of a recipe whose field 1 begins with `name`, as
// Recipe::title() gives it.
std::string titleOfName(std::string_view name);

// What a conversion changed or left out, one German sentence in UTF-8 each.
using Notes = std::vector<std::string>;

// Records of one category, as a category file holds them: they are written
// from the record where the output's encoder can (RecipeEncoder::addRecord),
// and become recipes (recipeOfRecord) only where it cannot.
struct CategoryRecords {
    int category = 0;  // 1 … 6 when there are records
    std::vector<Record> records;
};

// What reading one input file gave: its recipes, then its records; a
// category file gives only records, every other format only recipes.
struct ReadResult {
    std::vector<Recipe> recipes;
    CategoryRecords records;
    Notes notes;
    std::optional<std::string> error;  // names the file and the line
};

// What a reader is told about an input besides its bytes.
struct InputContext {
    InputContext(std::string_view name, std::optional<CodePage> page = std::nullopt)
        : fileName(name), codePage(page) {}

    std::string_view fileName;  // for messages, as the user gave it
    // The character set a text format is read in (--zeichensatz); nothing
    // to let the reader tell it by the bytes.
    std::optional<CodePage> codePage;
};

// "Datei „name“, Zeile n: " before a message about that place.
std::string placeOf(std::string_view fileName, std::size_t line);

// The line (from 1) that byte `offset` of `text` stands on.
std::size_t lineAt(std::string_view text, std::size_t offset);

// The name of category `number` in UTF-8. REQUIRES: isCategoryNumber(number).
const std::string& categoryName(int number);
// The number of the category of that name, 0 when no category has it.
int categoryNumberNamed(std::string_view utf8Name);

// A text exchange format's list of categories ("Eintopf, Suppen & Eintöpfe"):
// a category's name at its end (or alone) becomes the recipe's category, the
// rest its "Kategorie" text.
void takeCategories(std::string value, Recipe& recipe);
// The list takeCategories reads back: the "Kategorie" text `kind`, then,
// for a category number, the category's name after ", ".
std::string categoryList(std::string_view kind, int category);

// A field whose only entry is empty, as a text format's empty header line
// gives it, gets no entry.
void dropEmptyFields(Recipe& recipe);

// The bytes of a text input decoded as decodeText does. A forced UTF-8 that
// is not valid becomes `result`'s error at its line (nothing is returned);
// a code page other than UTF-8 is named in a note.
std::optional<DecodedText> decodeInput(std::string_view bytes, std::optional<CodePage> page,
                                       std::string_view fileName, ReadResult& result);

// The text cut after `characters` UTF-8 characters, with "…" when it was
// longer.
std::string excerpt(std::string_view utf8, std::size_t characters);

// A number as Germans write it: "4.998", "1.000.000".
std::string germanNumber(std::size_t n);

// The word for `n` things: `one` for one, else `many` ("Spalte", "Spalten").
inline std::string_view oneOrMany(std::size_t n, std::string_view one, std::string_view many) {
    return n == 1 ? one : many;
}

// The text after a leading UTF-8 byte order mark, if it has one.
std::string_view withoutBom(std::string_view text);

// German quotation marks around a UTF-8 text.
std::string inQuotes(std::string_view utf8);

}  // namespace rezepta::convert
