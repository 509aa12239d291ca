#include "platform/TextCollator.h"

#include <unicode/ucol.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "base/Charset.h"

namespace rezepta {

namespace {

constexpr std::size_t kFixedLength = 256;

UCollator* openCollator(const std::string& locale, UColAttributeValue strength) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    if (collator != nullptr) {
        ucol_setStrength(collator, static_cast<UCollationStrength>(strength));
    }
    return collator;
}

// Windows-1252 to UTF-16; every Windows-1252 character is one UTF-16 unit.
void toUtf16(std::string_view text, UChar* out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<UChar>(ansiToUnicode(text[i]));
    }
}

}  // namespace

TextCollator::TextCollator(const std::string& locale) {
    const std::string name = locale.empty() ? userCollationLocale() : locale;
    caseSensitive_ = openCollator(name, UCOL_TERTIARY);
    ignoringCase_ = openCollator(name, UCOL_SECONDARY);
}

TextCollator::~TextCollator() {
    ucol_close(caseSensitive_);
    ucol_close(ignoringCase_);
}

int TextCollator::compare(std::string_view a, std::string_view b, bool caseSensitive) const {
    UCollator* collator = caseSensitive ? caseSensitive_ : ignoringCase_;
    std::array<UChar, kFixedLength> fixedA;
    std::array<UChar, kFixedLength> fixedB;
    std::vector<UChar> longA;
    std::vector<UChar> longB;
    UChar* ua = fixedA.data();
    UChar* ub = fixedB.data();
    if (a.size() > kFixedLength) {
        longA.resize(a.size());
        ua = longA.data();
    }
    if (b.size() > kFixedLength) {
        longB.resize(b.size());
        ub = longB.data();
    }
    toUtf16(a, ua);
    toUtf16(b, ub);
    if (collator == nullptr) {
        const std::u16string_view x(reinterpret_cast<const char16_t*>(ua), a.size());
        const std::u16string_view y(reinterpret_cast<const char16_t*>(ub), b.size());
        return x.compare(y);
    }
    switch (ucol_strcoll(collator, ua, static_cast<int32_t>(a.size()), ub,
                         static_cast<int32_t>(b.size()))) {
        case UCOL_LESS:
            return -1;
        case UCOL_GREATER:
            return 1;
        default:
            return 0;
    }
}

std::string TextCollator::userCollationLocale() {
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
