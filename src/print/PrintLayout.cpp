/*
 * Works out what a print run needs to know before its first line is written. preparePrintLayout
 * reads format and target, collects the selected fields the format allows, and then calls the
 * measuring function that kFormatRules holds for that format. The measuring functions go through
 * the record range and set the line width and the smallest page length; the title is added last
 * and may widen the line. recordTexts and formExtraHeight also serve the output code, so measuring
 * and printing share one reading of a record.
 */
#include "print/PrintLayout.h"

#include <algorithm>
#include <limits>

#include "print/PrintText.h"

namespace rezepta {

namespace {

constexpr std::string_view kCountPlaceholder = "#D!";
constexpr char kSplit = '|';

// Every width kept in the 8-bit members is at most a line's slot (a slot
// without its NUL included) or a field name, so it cannot wrap; sums of
// widths are made in int and only W, a 16-bit member, holds one.
static_assert(kLineSlots[5].size <= std::numeric_limits<std::uint8_t>::max());

// The page head's height: the title block or a page-number line, the list's
// column head, and the one line that makes it more than a head.
int pageHeadHeight(const PrintSettings& s, PrintFormat format) {
    const bool title = !s.title.empty();
    // A list with title and field names gives 1 + 3 + 2 = 6.
    int h = 1;
    h += title ? 3 : 0;
    // Not added to a title, which stands in for the page number on the first page; its 3 lines
    // also cover the 2 that a page number takes on later pages.
    h += s.withPageNumbers != 0 && !title ? 2 : 0;
    h += format == PrintFormat::List && s.withFieldNames != 0 ? 2 : 0;
    return h;
}

int digitsOf(unsigned n) {
    return static_cast<int>(decimal(n).size());
}

int len(std::string_view text) {
    return static_cast<int>(text.size());
}

// Held as int, so that a loop up to record 65535 can end; a 16-bit counter would wrap to 0 and go
// on.
struct Range {
    int first;
    int last;
};

void measureList(PrintLayout& layout, const PrintSettings& s, const RecordStore& store, Range range,
                 int headHeight) {
    for (int j = range.first; j <= range.last; ++j) {
        const auto position = static_cast<std::uint16_t>(j);
        for (int f : layout.fields()) {
            const std::size_t width = store.lineText(position, f).size();
            // The column starts at the width of the field's name, set by preparePrintLayout, and
            // can only grow here.
            layout.columnWidth[f] =
                static_cast<std::uint8_t>(std::max<std::size_t>(layout.columnWidth[f], width));
        }
    }
    int w = 0;
    for (int f : layout.fields()) {
        w += layout.columnWidth[f] + 2;
    }
    // The sum counts two blanks after every column, but the last column has none. With line
    // numbers those two are the gap after the number; without them they come off. Columns of 20
    // and 8 give 32, so 30 without numbers, or 34 with two-digit numbers.
    if (s.withLineNumbers != 0) {
        layout.numberWidth = static_cast<std::uint8_t>(digitsOf(layout.recordCount));
        w += layout.numberWidth;
    } else if (w >= 2) {
        w -= 2;
    }
    layout.lineWidth = static_cast<std::uint16_t>(w);
    layout.minPageLines = static_cast<std::uint16_t>(headHeight);
}

void measureForm(PrintLayout& layout, const PrintSettings& s, const RecordStore& store, Range range,
                 int headHeight) {
    const bool names = s.withFieldNames != 0;
    if (names) {
        for (int f : layout.fields()) {
            if (!isMultiLineField(f)) {
                // The names of multi-line fields stand on lines of their own and so do not widen
                // this column.
                layout.nameWidth =
                    std::max(layout.nameWidth, static_cast<std::uint8_t>(kFieldNames[f].size()));
            }
        }
    }
    int valueWidth = 0;
    int textWidth = 0;
    int extraHeight = 0;
    for (int j = range.first; j <= range.last; ++j) {
        const RecordTexts texts = recordTexts(store, static_cast<std::uint16_t>(j));
        for (int f : layout.fields()) {
            if (!isMultiLineField(f)) {
                valueWidth = std::max(valueWidth, len(texts.text[f]));
                continue;
            }
            for (int l = fieldFirstLine[f]; l < fieldFirstLine[f + 1]; ++l) {
                const std::string_view text = texts.text[l];
                const std::size_t split = texts.split[l];
                // A line with "|" prints as two, so the longer part counts: "200 g|Mehl" has its
                // split at 5 and parts of 5 and 4 characters, which gives 5.
                const int width = split == std::string_view::npos
                                      ? len(text)
                                      : std::max(static_cast<int>(split),
                                                 len(text) - static_cast<int>(split) - 1);
                textWidth = std::max(textWidth, width);
            }
        }
        // The tallest record decides, since the page must be able to hold whichever one comes.
        extraHeight = std::max(extraHeight, formExtraHeight(layout, names, texts));
    }
    // Values follow the name column and the four characters " :  ", while long texts are indented
    // by two under their name. Names of 10, values of 30 and texts of 40 give 44 and 42, so the
    // line is 44 wide.
    int w = valueWidth + (names ? layout.nameWidth + 4 : 0);
    int t = textWidth + (names ? 2 : 0);
    if (s.withLineNumbers != 0) {
        layout.numberWidth = static_cast<std::uint8_t>(digitsOf(layout.recordCount));
        w += layout.numberWidth + 2;
        t += layout.numberWidth + 2;
    }
    layout.lineWidth = static_cast<std::uint16_t>(std::max(w, t));
    // One line for each selected field plus the extra ones: a head of 4, three fields and 6 extra
    // lines need 13.
    layout.minPageLines =
        static_cast<std::uint16_t>(headHeight + layout.selectedCount + extraHeight);
}

// The settings and the head height go unused, but the signature must match FormatRules::measure.
void measureLabels(PrintLayout& layout, const PrintSettings&, const RecordStore& store, Range range,
                   int) {
    int w = 0;
    for (int j = range.first; j <= range.last; ++j) {
        for (int f : layout.fields()) {
            w = std::max(w, len(store.lineText(static_cast<std::uint16_t>(j), f)));
        }
    }
    layout.lineWidth = static_cast<std::uint16_t>(w);
    layout.minPageLines = layout.selectedCount;
}

// Leaves line width and minimum page length at 0, so a mail merge run does not change the page
// length in the settings.
void measureNothing(PrintLayout&, const PrintSettings&, const RecordStore&, Range, int) {}

// What sets the formats apart: the highest field number they print, whether they carry a title,
// and how they are measured.
struct FormatRules {
    int maxField;
    bool hasHeadline;
    void (*measure)(PrintLayout&, const PrintSettings&, const RecordStore&, Range, int);
};

// Indexed by PrintFormat.
constexpr std::array<FormatRules, 4> kFormatRules{{
    {kLastSingleLineField, true, measureList},
    {kFieldCount, true, measureForm},
    {kLastSingleLineField, false, measureLabels},
    {kFieldCount, false, measureNothing},
}};

std::string headlineOf(const PrintSettings& s, const PrintLayout& layout) {
    std::string headline = toOutputCharset(s.title.view(), layout.charset());
    // Replaced before the width is taken, so the title counts at its printed length: "Rezepte
    // (#D!)" with 12 records becomes "Rezepte (12)".
    const std::size_t at = headline.find(kCountPlaceholder);
    if (at != std::string::npos) {
        headline.replace(at, kCountPlaceholder.size(), decimal(layout.recordCount));
    }
    return headline;
}

}  // namespace

RecordTexts recordTexts(const RecordStore& store, std::uint16_t j) {
    RecordTexts texts;
    // Must come before the early return: a split left at 0 would read as a "|" at the start of the
    // line.
    texts.split.fill(std::string_view::npos);
    const RecordSet& set = store.active();
    if (j < 1 || j > set.count()) {
        return texts;
    }
    const Record& record = set.at(j);
    for (int l = 1; l <= kLineCount; ++l) {
        texts.text[l] = record.line(l);
        // In the lines of fields 1 to 4 a "|" is ordinary text and is not searched for.
        texts.split[l] = l >= fieldFirstLine[kLastSingleLineField + 1] ? texts.text[l].find(kSplit)
                                                                       : std::string_view::npos;
    }
    return texts;
}

int formExtraHeight(const PrintLayout& layout, bool withFieldNames, const RecordTexts& texts) {
    int extra = 0;
    for (int f : layout.fields()) {
        if (!isMultiLineField(f)) {
            continue;
        }
        // With names, a field holding "200 g|Mehl", "Salz" and otherwise empty lines adds 1 + 2 +
        // 1 = 4.
        extra += withFieldNames ? 1 : 0;
        for (int l = fieldFirstLine[f]; l < fieldFirstLine[f + 1]; ++l) {
            if (!texts.text[l].empty()) {
                extra += texts.split[l] == std::string_view::npos ? 1 : 2;
            }
        }
    }
    return extra;
}

std::optional<PrintLayout> preparePrintLayout(const PrintSettings& settings,
                                              const RecordStore& store) {
    PrintLayout layout;
    layout.format = printFormatOf(settings);
    layout.target = printTargetOf(settings);
    const FormatRules& rules = kFormatRules[static_cast<std::size_t>(layout.format)];

    const Range range{settings.firstRecord, settings.lastRecord};
    // Both ends count, so records 3 to 7 are 5.
    layout.recordCount =
        static_cast<std::uint16_t>(range.last >= range.first ? range.last - range.first + 1 : 0);
    for (int f = 1; f <= rules.maxField; ++f) {
        layout.columnWidth[f] = static_cast<std::uint8_t>(kFieldNames[f].size());
        // Fields count from 1 but their flags from 0. Going upwards keeps selectedFields
        // ascending, which is the order in which they print.
        if (settings.printField[f - 1] != 0) {
            layout.selectedFields[layout.selectedCount++] = static_cast<std::uint8_t>(f);
        }
    }
    if (layout.selectedCount == 0) {
        return std::nullopt;
    }

    rules.measure(layout, settings, store, range, pageHeadHeight(settings, layout.format));
    if (rules.hasHeadline) {
        layout.headline = headlineOf(settings, layout);
        // Has to follow the measuring, which assigns the width outright. A title longer than the
        // rows widens the line, so that it can still be centred within it.
        layout.lineWidth =
            std::max(layout.lineWidth, static_cast<std::uint16_t>(layout.headline.size()));
    }
    return layout;
}

}  // namespace rezepta
