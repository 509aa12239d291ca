#include "print/DialogNumber.h"

#include <string>

namespace rezepta {

namespace {

constexpr std::uint64_t kTooLarge = 2147483648u;
// 10 digits before the point hold every value below kTooLarge.
constexpr long long kMostIntegerDigits = 10;
// An exponent beyond this decides the result alone: no text is long enough
// for its digits to make up for it.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

}  // namespace

std::uint16_t parseDialogNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return 0;
    }
    if (isSign(text[i])) {
        ++i;
    }
    const std::size_t intStart = i;
    i = skipDigits(text, i);
    std::string digits(text.substr(intStart, i - intStart));
    const auto intLength = static_cast<long long>(digits.size());
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        i = skipDigits(text, i);
        digits += text.substr(fracStart, i - fracStart);
    }
    if (digits.empty()) {
        return 0;
    }

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && isSign(text[i])) {
            ++i;
        }
        const std::size_t expStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (exponent < kExponentCap) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (i == expStart) {
            return 0;
        }
        exponent = negative ? -exponent : exponent;
    }
    if (i != text.size()) {
        return 0;
    }

    // The value is 0.d1d2d3… × 10^point once leading zeros are gone; its
    // integer part is the first `point` digits, padded with zeros.
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return 0;
    }
    const long long point = intLength + exponent - static_cast<long long>(firstNonZero);
    if (point <= 0 || point > kMostIntegerDigits) {
        return 0;
    }
    std::uint64_t value = 0;
    for (long long d = 0; d < point; ++d) {
        const std::size_t at = firstNonZero + static_cast<std::size_t>(d);
        value = value * 10 + (at < digits.size() ? static_cast<unsigned>(digits[at] - '0') : 0);
    }
    if (value >= kTooLarge) {
        return 0;
    }
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

}  // namespace rezepta
