/*
 * Converts print settings to and from a fixed record of 125 bytes. Encoding and decoding share one
 * table of byte offsets and one list of flags, so a field moved there moves for both directions. A
 * record encoded before such a change would then decode into the wrong fields.
 */
#include "print/PrintSettings.h"

#include "records/Bytes.h"

namespace rezepta {

namespace {
constexpr std::size_t kTitleAt = 0;
constexpr std::size_t kLeftMarginAt = 81;
constexpr std::size_t kTopMarginAt = 82;
constexpr std::size_t kBottomMarginAt = 83;
constexpr std::size_t kCopiesAt = 84;
constexpr std::size_t kPageLinesAt = 85;
constexpr std::size_t kFirstRecordAt = 87;
constexpr std::size_t kLastRecordAt = 89;
constexpr std::size_t kFlagsAt = 91;  // the eleven format, output and option flags
constexpr std::size_t kFieldsAt = 113;
// The title fills bytes 0 to 80, the eleven two-byte flags 91 to 112 and the six two-byte print
// fields 113 to 124. A size that no longer fits these places stops the build.
static_assert(kTitleAt + sizeof(FixedText<81>) == kLeftMarginAt);
static_assert(kFlagsAt + 11 * 2 == kFieldsAt);
static_assert(kFieldsAt + 6 * 2 == PrintSettings::kEncodedLength);

// Settings is deduced as const when encoding and as non-const when decoding, so one list gives
// pointers to read or to write through. The place in the list fixes the offset: singleSheet, at
// index 10, lies at 91 + 20 = 111.
template <typename Settings>
auto flagFields(Settings& s) {
    return std::array{&s.formatList,      &s.formatForm,      &s.formatLabels, &s.formatMailMerge,
                      &s.toPrinter,       &s.toAsciiFile,     &s.toAnsiFile,   &s.withFieldNames,
                      &s.withLineNumbers, &s.withPageNumbers, &s.singleSheet};
}
}  // namespace

void PrintSettings::encodeTo(std::span<std::byte, kEncodedLength> out) const {
    putBytes(out, kTitleAt, title.bytes);
    putU8(out, kLeftMarginAt, leftMargin);
    putU8(out, kTopMarginAt, topMargin);
    putU8(out, kBottomMarginAt, bottomMargin);
    putU8(out, kCopiesAt, copies);
    putU16(out, kPageLinesAt, pageLines);
    putU16(out, kFirstRecordAt, firstRecord);
    putU16(out, kLastRecordAt, lastRecord);
    const auto flags = flagFields(*this);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        putU16(out, kFlagsAt + 2 * i, *flags[i]);
    }
    for (std::size_t f = 0; f < printField.size(); ++f) {
        putU16(out, kFieldsAt + 2 * f, printField[f]);
    }
}

PrintSettings PrintSettings::decodeFrom(std::span<const std::byte, kEncodedLength> in) {
    PrintSettings s;
    getBytes(in, kTitleAt, s.title.bytes);
    s.leftMargin = getU8(in, kLeftMarginAt);
    s.topMargin = getU8(in, kTopMarginAt);
    s.bottomMargin = getU8(in, kBottomMarginAt);
    s.copies = getU8(in, kCopiesAt);
    s.pageLines = getU16(in, kPageLinesAt);
    s.firstRecord = getU16(in, kFirstRecordAt);
    s.lastRecord = getU16(in, kLastRecordAt);
    const auto flags = flagFields(s);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        *flags[i] = getU16(in, kFlagsAt + 2 * i);
    }
    for (std::size_t f = 0; f < s.printField.size(); ++f) {
        s.printField[f] = getU16(in, kFieldsAt + 2 * f);
    }
    return s;
}

}  // namespace rezepta
