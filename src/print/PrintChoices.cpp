/*
 * Turns the radio flags of PrintSettings into one enum value and back. Both directions use the
 * same arrays of pointers to the flags, ordered like the enumerators, so a position in the array
 * is also the enum's value.
 */
#include "print/PrintChoices.h"

namespace rezepta {

namespace {

constexpr std::size_t kFormatCount = 4;
constexpr std::size_t kTargetCount = 3;

// Settings is deduced with its constness, so one list serves printFormatOf, which reads the flags,
// and setPrintFormat, which writes them.
template <typename Settings>
auto formatFlags(Settings& s) {
    return std::array{&s.formatList, &s.formatForm, &s.formatLabels, &s.formatMailMerge};
}

template <typename Settings>
auto targetFlags(Settings& s) {
    return std::array{&s.toPrinter, &s.toAsciiFile, &s.toAnsiFile};
}

template <std::size_t N>
std::array<std::uint16_t, N> statesOf(const std::array<const std::uint16_t*, N>& flags) {
    std::array<std::uint16_t, N> states{};
    for (std::size_t i = 0; i < N; ++i) {
        states[i] = *flags[i];
    }
    return states;
}

template <std::size_t N>
void setOnly(const std::array<std::uint16_t*, N>& flags, std::size_t chosen) {
    // Writes the unchosen flags too, so that a group with several flags set comes out with one.
    for (std::size_t i = 0; i < N; ++i) {
        *flags[i] = i == chosen ? 1 : 0;
    }
}

// Enumerator values serve as array indices, so an enumerator added before the last one stops the
// build here.
static_assert(static_cast<std::size_t>(PrintFormat::MailMerge) + 1 == kFormatCount);
static_assert(static_cast<std::size_t>(PrintTarget::AnsiFile) + 1 == kTargetCount);

}  // namespace

std::size_t chosenButton(std::span<const std::uint16_t> states, std::size_t fallback) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] != 0) {
            return i;
        }
    }
    return fallback;
}

PrintFormat printFormatOf(const PrintSettings& settings) {
    // Flags 0, 0, 1, 1 give index 2, which is Labels.
    const auto states = statesOf(formatFlags(settings));
    return static_cast<PrintFormat>(
        chosenButton(states, static_cast<std::size_t>(PrintFormat::Form)));
}

PrintTarget printTargetOf(const PrintSettings& settings) {
    const auto states = statesOf(targetFlags(settings));
    return static_cast<PrintTarget>(
        chosenButton(states, static_cast<std::size_t>(PrintTarget::Printer)));
}

void setPrintFormat(PrintSettings& settings, PrintFormat format) {
    setOnly(formatFlags(settings), static_cast<std::size_t>(format));
}

void setPrintTarget(PrintSettings& settings, PrintTarget target) {
    setOnly(targetFlags(settings), static_cast<std::size_t>(target));
}

}  // namespace rezepta
