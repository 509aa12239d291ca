#include "print/PrintOutput.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "base/AbortPoll.h"
#include "base/Messages.h"
#include "print/PrintText.h"

namespace rezepta {

namespace {

constexpr std::string_view kAborted = "Manueller Abbruch des Ausgabevorgangs!";
constexpr std::string_view kNewSheet = "Bitte neues Blatt einlegen und OK dr\374cken!";

constexpr unsigned char kDoubleRule = 205;
constexpr unsigned char kSingleRule = 196;
constexpr char kSplit = '|';
constexpr std::string_view kLineEnd = "\r\n";

struct TargetTexts {
    std::string_view fileMask;  // empty for the printer
    std::string_view openFailed;
    std::string_view writeFailed;
};

constexpr std::string_view kFileOpenFailed = "Angegebene Datei kann nicht\rgeschrieben werden!";
constexpr std::string_view kFileWriteFailed = "Fehler beim Schreiben der Datei!";

// Indexed by PrintTarget.
constexpr std::array<TargetTexts, 3> kTargetTexts{{
    {"", "Drucker ist nicht bereit!", kPrinterErrorText},
    {"*.asc", kFileOpenFailed, kFileWriteFailed},
    {"*.ans", kFileOpenFailed, kFileWriteFailed},
}};

// One run over an open output. Every write step returns false once the run
// has stopped; the output is then closed and the user has been told why.
class PrintRun {
public:
    PrintRun(const PrintJob& job, const PrintLayout& layout, TextOutput& output)
        : platform_(job.platform),
          store_(job.store),
          s_(job.print),
          layout_(layout),
          output_(output),
          texts_(kTargetTexts[static_cast<std::size_t>(layout.target)]),
          charset_(layout.charset()),
          toPrinter_(layout.target == PrintTarget::Printer),
          names_(job.print.withFieldNames != 0),
          numbers_(job.print.withLineNumbers != 0),
          pageNumbers_(job.print.withPageNumbers != 0),
          singleSheet_(job.print.singleSheet != 0),
          pageLines_(job.print.pageLines) {}

    void run() {
        for (int k = 1; k <= s_.copies; ++k) {
            if (!writeCopy(k)) {
                return;
            }
        }
        finish();
    }

private:
    bool writeCopy(int k) {
        lines_ = 0;
        pageNumber_ = 1;
        firstHead_ = true;
        const bool mailMerge = layout_.format == PrintFormat::MailMerge;
        if (!mailMerge && !emptyLines(s_.topMargin)) {
            return false;
        }
        if (!layout_.headline.empty() && !titleBlock()) {
            return false;
        }
        if (mailMerge && !mailMergeHead()) {
            return false;
        }
        for (int j = s_.firstRecord; j <= s_.lastRecord; ++j) {
            if (!writeRecord(static_cast<std::uint16_t>(j), j == s_.lastRecord)) {
                return false;
            }
        }
        const bool newSheet = layout_.format == PrintFormat::List ||
                              layout_.format == PrintFormat::Form || singleSheet_;
        if (k < s_.copies && toPrinter_ && newSheet) {
            return ask("Kopie " + decimal(k) + " von " + decimal(s_.copies) +
                       " gedruckt...\rBitte neues Blatt einlegen!");
        }
        return true;
    }

    // The record writers, indexed by PrintFormat; `last` tells the range's
    // last record.
    bool writeRecord(std::uint16_t j, bool last) {
        using RecordWriter = bool (PrintRun::*)(std::uint16_t, bool);
        static constexpr std::array<RecordWriter, 4> kRecordWriters{
            &PrintRun::listRecord, &PrintRun::formRecord, &PrintRun::labelsRecord,
            &PrintRun::mailMergeRecord};
        return (this->*kRecordWriters[static_cast<std::size_t>(layout_.format)])(j, last);
    }

    // The headline centred, its double rule, an empty line.
    bool titleBlock() {
        startLine();
        line_.append(centerInLine(layout_.headline, layout_.lineWidth));
        if (!endLine()) {
            return false;
        }
        startLine();
        line_.append(centerInLine(ruleOfChars(layout_.headline.size(), kDoubleRule, charset_),
                                  layout_.lineWidth));
        return endLine() && endLine();
    }

    // Completes the page before every head but the copy's first; then the
    // page-number line, where the title block does not stand in for it, and
    // the list's column head.
    bool pageHead() {
        const bool first = firstHead_;
        firstHead_ = false;
        if (!first && !completePage()) {
            return false;
        }
        if (pageNumbers_ && !(first && !layout_.headline.empty()) && !pageNumberLine()) {
            return false;
        }
        const bool columnHead =
            layout_.format == PrintFormat::List && names_ && (first || pageNumbers_);
        if (columnHead && !listColumnHead()) {
            return false;
        }
        ++pageNumber_;
        return true;
    }

    // Fills the page with empty lines, asks for a new sheet where single
    // sheets go to the printer, and starts the next page after its top margin.
    bool completePage() {
        if (!emptyLines(pageLines_ + s_.bottomMargin - lines_)) {
            return false;
        }
        if (singleSheet_ && toPrinter_ && !ask(std::string(kNewSheet))) {
            return false;
        }
        if (!emptyLines(s_.topMargin)) {
            return false;
        }
        lines_ = 0;
        return true;
    }

    bool pageNumberLine() {
        startLine();
        line_.append(centerInLine("Seite " + decimal(pageNumber_), layout_.lineWidth));
        return endLine() && endLine();
    }

    bool listColumnHead() {
        const auto fields = layout_.fields();
        startLine();
        line_.appendBlanks(numberColumn());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int f = fields[i];
            line_.appendInCharset(kFieldNames[f], charset_);
            if (i + 1 < fields.size()) {
                line_.appendBlanks(layout_.columnWidth[f] + 2 -
                                   static_cast<int>(kFieldNames[f].size()));
            }
        }
        if (!endLine()) {
            return false;
        }
        startLine();
        line_.appendBlanks(numberColumn());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int f = fields[i];
            line_.append(ruleOfChars(layout_.columnWidth[f], kSingleRule, charset_));
            if (i + 1 < fields.size()) {
                line_.appendBlanks(2);
            }
        }
        return endLine();
    }

    bool listRecord(std::uint16_t j, bool) {
        if ((firstHead_ || lines_ >= pageLines_) && !pageHead()) {
            return false;
        }
        const auto fields = layout_.fields();
        startLine();
        if (numbers_) {
            appendRunningNumber(j);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int f = fields[i];
            const std::string_view text = store_.lineText(j, f);
            line_.appendInCharset(text, charset_);
            if (i + 1 < fields.size()) {
                line_.appendBlanks(layout_.columnWidth[f] + 2 - static_cast<int>(text.size()));
                if (!checkOutput()) {
                    return false;
                }
            }
        }
        return endLine();
    }

    bool formRecord(std::uint16_t j, bool last) {
        const RecordTexts texts = recordTexts(store_, j);
        const int needed = layout_.selectedCount + formExtraHeight(layout_, names_, texts);
        if ((firstHead_ || lines_ + needed >= pageLines_) && !pageHead()) {
            return false;
        }
        bool firstField = true;
        for (int f : layout_.fields()) {
            startLine();
            if (numbers_) {
                if (firstField) {
                    appendRunningNumber(j);
                } else {
                    line_.appendBlanks(numberColumn());
                }
            }
            firstField = false;
            const bool ok = isMultiLineField(f) ? formText(texts, f) : formValue(texts, f);
            if (!ok) {
                return false;
            }
        }
        if (lines_ < pageLines_ || last) {
            if (!endLine()) {
                return false;
            }
            if (lines_ < pageLines_ && !endLine()) {
                return false;
            }
        }
        return true;
    }

    // Fields 1 … 4: the name right-aligned in its column, then the text, on
    // the line begun by the caller.
    bool formValue(const RecordTexts& texts, int f) {
        if (names_) {
            line_.appendBlanks(layout_.nameWidth - static_cast<int>(kFieldNames[f].size()));
            line_.appendInCharset(kFieldNames[f], charset_);
            line_.append(" :  ");
        }
        line_.appendInCharset(texts.text[f], charset_);
        return endLine();
    }

    // Fields 5 and 6: the line begun by the caller ends at once; the name
    // gets a line of its own, and each stored line one or, split at its first
    // "|", two. An empty first line still prints as indent; empty later lines
    // are left out.
    bool formText(const RecordTexts& texts, int f) {
        if (!endLine()) {
            return false;
        }
        if (names_) {
            line_.appendBlanks(s_.leftMargin + numberColumn());
            line_.appendInCharset(kFieldNames[f], charset_);
            line_.append(':');
            if (!endLine()) {
                return false;
            }
        }
        const int indent = s_.leftMargin + numberColumn() + (names_ ? 2 : 0);
        for (int l = fieldFirstLine[f]; l < fieldFirstLine[f + 1]; ++l) {
            const std::string_view stored = texts.text[l];
            std::string_view text = stored;
            const std::size_t split = texts.split[l];
            if (split != std::string_view::npos) {
                line_.appendBlanks(indent);
                line_.appendInCharset(text.substr(0, split), charset_);
                if (!endLine()) {
                    return false;
                }
                text.remove_prefix(split + 1);
            }
            if (!stored.empty() || l == fieldFirstLine[f]) {
                line_.appendBlanks(indent);
                line_.appendInCharset(text, charset_);
                if (!endLine()) {
                    return false;
                }
            }
        }
        return true;
    }

    bool labelsRecord(std::uint16_t j, bool last) {
        if (layout_.selectedCount + lines_ >= pageLines_ && !completePage()) {
            return false;
        }
        for (int f : layout_.fields()) {
            startLine();
            line_.appendInCharset(store_.lineText(j, f), charset_);
            if (!endLine()) {
                return false;
            }
        }
        return !(lines_ < pageLines_ || last) || endLine();
    }

    bool mailMergeHead() {
        const auto fields = layout_.fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            line_.append("Feld");
            line_.append(decimal(fields[i]));
            if (i + 1 < fields.size()) {
                line_.append(';');
            }
        }
        return endLine();
    }

    // A field's text is its lines up to the first empty one, each without its
    // first "|" and followed by a blank when the field has a further line.
    bool mailMergeRecord(std::uint16_t j, bool) {
        const auto fields = layout_.fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int f = fields[i];
            for (int l = fieldFirstLine[f]; l < fieldFirstLine[f + 1]; ++l) {
                const std::string_view text = store_.lineText(j, l);
                if (text.empty()) {
                    break;
                }
                const std::size_t split = text.find(kSplit);
                if (split == std::string_view::npos) {
                    line_.appendInCharset(text, charset_);
                } else {
                    line_.appendInCharset(text.substr(0, split), charset_);
                    line_.appendInCharset(text.substr(split + 1), charset_);
                }
                if (l + 1 < fieldFirstLine[f + 1]) {
                    line_.append(' ');
                }
            }
            if (i + 1 < fields.size()) {
                line_.append(';');
                if (!checkOutput()) {
                    return false;
                }
            }
        }
        return endLine();
    }

    int numberColumn() const { return numbers_ ? layout_.numberWidth + 2 : 0; }

    void appendRunningNumber(std::uint16_t j) {
        const std::string number = decimal(j - s_.firstRecord + 1u);
        line_.appendBlanks(layout_.numberWidth - static_cast<int>(number.size()));
        line_.append(number);
        line_.appendBlanks(2);
    }

    void startLine() {
        line_.clear();
        line_.appendBlanks(s_.leftMargin);
    }

    // Hands the line built so far out as one line of the page, CR LF included.
    bool endLine() {
        line_.append(kLineEnd);
        output_.write(line_.view());
        line_.clear();
        ++lines_;
        return checkOutput();
    }

    // Empty lines outside the page's count: margins and page completion.
    bool emptyLines(int n) {
        for (int i = 0; i < n; ++i) {
            output_.write(kLineEnd);
            if (!checkOutput()) {
                return false;
            }
        }
        return true;
    }

    // After every line, and after every field piece of a row that holds
    // several. At an abort within a row, the pieces built so far are written
    // before the output closes, as they would have been one by one.
    bool checkOutput() {
        if (output_.failed()) {
            tell(texts_.writeFailed, kIoErrorCaption, kExclamationStyle);
            output_.close();
            return false;
        }
        if (abortRequested(platform_, AbortKey::Space)) {
            if (!line_.empty()) {
                output_.write(line_.view());
            }
            output_.close();
            tell(kAborted, kPrintCaption, kInformationStyle);
            return false;
        }
        return true;
    }

    // A message box of the run. What it reports is on the disk or with the
    // printer before it shows.
    MessageResult tell(std::string_view text, std::string_view caption, MessageStyle style) {
        output_.flush();
        return platform_.messageBox(text, caption, style);
    }

    // OK goes on; Cancel (or Escape) ends the run.
    bool ask(const std::string& text) {
        if (tell(text, kPrintCaption, kExclamationOkCancelStyle) == MessageResult::Ok) {
            return true;
        }
        finish();
        return false;
    }

    // Closes the output. A job or file that cannot be completed is an output
    // error like any other: the user hears of it instead of a silent loss.
    void finish() {
        if (!output_.close()) {
            tell(texts_.writeFailed, kIoErrorCaption, kExclamationStyle);
        }
    }

    Platform& platform_;
    const RecordStore& store_;
    const PrintSettings& s_;
    const PrintLayout& layout_;
    TextOutput& output_;
    const TargetTexts& texts_;
    const OutputCharset charset_;
    const bool toPrinter_;
    const bool names_;
    const bool numbers_;
    const bool pageNumbers_;
    const bool singleSheet_;
    const int pageLines_;

    LineBuffer line_;
    int lines_ = 0;
    int pageNumber_ = 1;
    bool firstHead_ = true;
};

}  // namespace

void runPrintOutput(const PrintJob& job, const PrintLayout& layout) {
    const TargetTexts& texts = kTargetTexts[static_cast<std::size_t>(layout.target)];
    const bool toPrinter = layout.target == PrintTarget::Printer;
    PathBuffer path;
    if (!toPrinter) {
        path.assign(texts.fileMask);
        if (!job.files.chooseFile(FileDialogForm::Save, path)) {
            return;
        }
    }
    job.platform.setCursor(CursorShape::Busy);
    const std::unique_ptr<TextOutput> output =
        toPrinter ? job.platform.openPrinter() : job.platform.createTextFile(path.view());
    if (!output) {
        job.platform.setCursor(CursorShape::Arrow);
        job.platform.messageBox(texts.openFailed, kPrintCaption, kExclamationStyle);
        return;
    }
    PrintRun(job, layout, *output).run();
}

}  // namespace rezepta
