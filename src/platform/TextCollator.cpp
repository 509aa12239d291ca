/*
 * Orders two texts by the collation rules of a locale. The constructor opens two ICU collators
 * that differ in strength, one that heeds case and one that ignores it, and the destructor closes
 * them. compare converts its texts to UTF-8 and passes them to compareUtf8, which picks the
 * collator. Where no collator could be opened or ICU reports an error, the bytes are compared
 * instead, so the caller still gets an order.
 */
#include "platform/TextCollator.h"

#include <unicode/ucol.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Charset.h"

namespace rezepta {

namespace {

// Counted in Windows-1252 characters. The buffers hold three bytes for each, because no character
// of that code page needs more in UTF-8; the euro sign takes all three.
constexpr std::size_t kFixedLength = 256;

UCollator* openCollator(const std::string& locale, UColAttributeValue strength) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) {
        // ICU calls return at once when the status passed in already holds a failure, so without
        // this reset the second attempt would do nothing.
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    if (collator != nullptr) {
        ucol_setStrength(collator, static_cast<UCollationStrength>(strength));
    }
    return collator;
}

int orderOf(UCollationResult result) {
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

// The UTF-8 form of `text`: in `fixed` for texts of up to kFixedLength
// characters, otherwise in `grown`.
std::string_view utf8Of(std::string_view text, std::array<char, 3 * kFixedLength>& fixed,
                        std::string& grown) {
    if (text.size() <= kFixedLength) {
        return {fixed.data(),
                static_cast<std::size_t>(ansiToUtf8(text, fixed.data()) - fixed.data())};
    }
    grown = ansiToUtf8(text);
    return grown;
}

}  // namespace

TextCollator::TextCollator(const std::string& locale) {
    const std::string name = locale.empty() ? userCollationLocale() : locale;
    caseSensitive_ = openCollator(name, UCOL_TERTIARY);
    // Secondary strength leaves out case but still tells accented letters from plain ones.
    ignoringCase_ = openCollator(name, UCOL_SECONDARY);
}

TextCollator::~TextCollator() {
    ucol_close(caseSensitive_);
    ucol_close(ignoringCase_);
}

int TextCollator::compare(std::string_view a, std::string_view b, bool caseSensitive) const {
    std::array<char, 3 * kFixedLength> fixedA;
    std::array<char, 3 * kFixedLength> fixedB;
    std::string grownA;
    std::string grownB;
    // The views point into the four locals above, which live until compareUtf8 has returned.
    return compareUtf8(utf8Of(a, fixedA, grownA), utf8Of(b, fixedB, grownB), caseSensitive);
}

int TextCollator::compareUtf8(std::string_view a, std::string_view b, bool caseSensitive) const {
    UCollator* collator = caseSensitive ? caseSensitive_ : ignoringCase_;
    if (collator != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status)) {
            return orderOf(result);
        }
    }
    // Without a collator, the order of the code points, which is the order
    // of the UTF-8 bytes.
    const int c = a.compare(b);
    return (c > 0) - (c < 0);
}

std::string TextCollator::userCollationLocale() {
    // The first variable with a value decides, even when it yields an empty name: LC_ALL=C hides
    // LANG=de_DE.
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            std::string name(value);
            const auto cut = name.find_first_of(".@");
            if (cut != std::string::npos) {
                name.resize(cut);
            }
            return name == "C" || name == "POSIX" ? std::string() : name;
        }
    }
    return {};
}

}  // namespace rezepta
