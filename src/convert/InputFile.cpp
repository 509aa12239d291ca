/*
 * Loads a file whole into memory or gives a German error text naming it. Its status is checked
 * first, and it is opened only when kind and size pass. Empty bytes without an error mean an empty
 * file.
 */
#include "convert/InputFile.h"

#include <memory>
#include <span>

#include "convert/Recipe.h"

namespace rezepta::convert {

InputBytes readInputFile(SystemServices& system, const std::string& path) {
    InputBytes input;
    const std::string file = "Datei " + inQuotes(path);
    const std::optional<FileStatus> status = system.fileStatus({path});
    if (!status) {
        input.error = file + " kann nicht gelesen werden.";
        return input;
    }
    if (status->kind == FileKind::Directory) {
        input.error = file + " ist ein Verzeichnis.";
        return input;
    }
    if (status->kind != FileKind::Regular) {
        input.error = file + " ist keine gew\xC3\xB6hnliche Datei.";
        return input;
    }
    // Checked before the buffer is sized from the same number; exactly 512 MB still passes.
    if (status->stamp.size > kMaxInputSize) {
        input.error = file +
                      " ist gr\xC3\xB6\xC3\x9F"
                      "er als " +
                      std::to_string(kMaxInputSize >> 20) + " MB.";
        return input;
    }
    const std::unique_ptr<BinaryReader> reader = system.openReadNative({path});
    input.bytes.resize(static_cast<std::size_t>(status->stamp.size));
    if (!reader || !reader->read(std::as_writable_bytes(std::span(input.bytes)))) {
        // The buffer already has its full size here, so it is emptied to keep unread content from
        // going out with the error.
        input.bytes.clear();
        input.error = file + " kann nicht gelesen werden.";
    }
    return input;
}

}  // namespace rezepta::convert
