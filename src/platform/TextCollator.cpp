#include "platform/TextCollator.h"

#include <unicode/ucol.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Whether `text` is all ASCII, which Windows-1252 and UTF-8 write alike;
// eight bytes at a time.
bool isAscii(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + sizeof any <= text.size(); i += sizeof any) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        any |= word;
    }
    for (; i < text.size(); ++i) {
        any |= static_cast<unsigned char>(text[i]);
    }
    return (any & kHighBits) == 0;
}

int orderOf(UCollationResult result) {
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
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
    // ASCII texts are their own UTF-8, which ICU compares as it stands: a
    // sort compares the same long keys thousands of times, and converting
    // them costs more than comparing them.
    if (collator != nullptr && isAscii(a) && isAscii(b)) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status)) {
            return orderOf(result);
        }
    }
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
    ansiToUtf16(a, ua);
    ansiToUtf16(b, ub);
    if (collator == nullptr) {
        const std::u16string_view x(reinterpret_cast<const char16_t*>(ua), a.size());
        const std::u16string_view y(reinterpret_cast<const char16_t*>(ub), b.size());
        return x.compare(y);
    }
    return orderOf(ucol_strcoll(collator, ua, static_cast<int32_t>(a.size()), ub,
                                static_cast<int32_t>(b.size())));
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
