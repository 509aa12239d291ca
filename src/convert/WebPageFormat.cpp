/*
 * Finds the JSON-LD script blocks in the raw text of an HTML page and passes their bodies to the
 * JSON reader, without building a document tree. jsonLdBlocks does the scan for both entry points:
 * looksLikeWebPage asks only whether it found a block, while readWebPage pairs each body with its
 * line in the page and hands them all on in one call. The bodies are views into the page, whose
 * bytes must stay alive until the read is done.
 */
#include "convert/WebPageFormat.h"

#include <optional>
#include <vector>

#include "base/AsciiCase.h"
#include "convert/JsonFormat.h"

namespace rezepta::convert {

namespace {

constexpr std::string_view kJsonLdType = "application/ld+json";

// The offset of `lowerCaseWord` in `text` from `from` on, ignoring case;
// npos when it does not occur. A word that starts with other than a letter
// is looked for by that character first, as most texts hold it rarely.
std::size_t findIgnoringCase(std::string_view text, std::string_view lowerCaseWord,
                             std::size_t from) {
    // REQUIRES: lowerCaseWord is not empty.
    const char first = lowerCaseWord.front();
    const bool jump = asciiLower(first) == first && (first < 'a' || first > 'z');
    for (std::size_t i = from; i + lowerCaseWord.size() <= text.size(); ++i) {
        if (jump && (i = text.find(first, i)) == std::string_view::npos) {
            return i;
        }
        std::size_t k = 0;
        // A jump can move i to where the word no longer fits, and the loop's condition is not
        // tested again before this point, so each step checks the end of the text.
        while (k < lowerCaseWord.size() && i + k < text.size() &&
               asciiLower(text[i + k]) == lowerCaseWord[k]) {
            ++k;
        }
        if (k == lowerCaseWord.size()) {
            return i;
        }
    }
    return std::string_view::npos;
}

struct ScriptBlock {
    std::size_t bodyAt;
    std::string_view body;
};

// The JSON-LD script blocks of the page, in order.
std::vector<ScriptBlock> jsonLdBlocks(std::string_view page) {
    std::vector<ScriptBlock> blocks;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = findIgnoringCase(page, "<script", from);
        if (open == std::string_view::npos) {
            return blocks;
        }
        const std::size_t tagEnd = page.find('>', open);
        if (tagEnd == std::string_view::npos) {
            return blocks;
        }
        const std::size_t close = findIgnoringCase(page, "</script", tagEnd);
        // A script that is never closed runs to the end of the page.
        const std::size_t end = close == std::string_view::npos ? page.size() : close;
        const std::string_view tag = page.substr(open, tagEnd - open);
        if (findIgnoringCase(tag, kJsonLdType, 0) != std::string_view::npos) {
            blocks.push_back({tagEnd + 1, page.substr(tagEnd + 1, end - tagEnd - 1)});
        }
        // Going on at the closing tag keeps a "<script" inside a script's text from counting as a
        // tag of its own.
        from = end;
    }
}

}  // namespace

bool looksLikeWebPage(std::string_view bytes) {
    return !jsonLdBlocks(bytes).empty();
}

ReadResult readWebPage(std::string_view bytes, const InputContext& input) {
    const std::string_view page = withoutBom(bytes);
    std::vector<JsonBlock> blocks;
    for (const ScriptBlock& script : jsonLdBlocks(page)) {
        blocks.push_back({script.body, lineAt(page, script.bodyAt)});
    }
    if (blocks.empty()) {
        ReadResult none;
        none.error = placeOf(input.fileName, 1) +
                     "kein <script type=\"application/ld+json\"> auf der Seite.";
        return none;
    }
    return readJsonBlocks(blocks, input.fileName);
}

}  // namespace rezepta::convert
