/*
 * Binds the libzip functions at run time by their symbol names and keeps the resulting table for
 * the whole program. The pointer types come from zip.h, but the symbols come from the library
 * found when the program runs.
 */
#include "convert/ZipLibrary.h"

#include "base/LibraryFunctions.h"

namespace rezepta::convert {

std::optional<ZipCalls> loadZipCalls(const char* library) {
    return loadFunctions<ZipCalls>(library, [](void* handle, ZipCalls& z) {
        // Each string must name the function its field is declared with in ZipCalls, since the
        // compiler cannot compare the two. A new field needs a line here as well, or it stays
        // unbound.
        return allBound({
            bindFunction(handle, "zip_close", z.close),
            bindFunction(handle, "zip_dir_add", z.dirAdd),
            bindFunction(handle, "zip_discard", z.discard),
            bindFunction(handle, "zip_error_fini", z.errorFini),
            bindFunction(handle, "zip_error_init", z.errorInit),
            bindFunction(handle, "zip_error_strerror", z.errorText),
            bindFunction(handle, "zip_fclose", z.fileClose),
            bindFunction(handle, "zip_file_add", z.fileAdd),
            bindFunction(handle, "zip_fopen_index", z.fileOpenIndex),
            bindFunction(handle, "zip_fread", z.fileRead),
            bindFunction(handle, "zip_get_num_entries", z.entryCount),
            bindFunction(handle, "zip_open_from_source", z.openFromSource),
            bindFunction(handle, "zip_source_buffer", z.sourceBuffer),
            bindFunction(handle, "zip_source_buffer_create", z.sourceBufferCreate),
            bindFunction(handle, "zip_source_close", z.sourceClose),
            bindFunction(handle, "zip_source_free", z.sourceFree),
            bindFunction(handle, "zip_source_keep", z.sourceKeep),
            bindFunction(handle, "zip_source_open", z.sourceOpen),
            bindFunction(handle, "zip_source_read", z.sourceRead),
            bindFunction(handle, "zip_source_stat", z.sourceStat),
            bindFunction(handle, "zip_stat_index", z.statIndex),
            bindFunction(handle, "zip_stat_init", z.statInit),
            bindFunction(handle, "zip_strerror", z.archiveErrorText),
        });
    });
}

const ZipCalls* zipCalls() {
    // Initialised once, even when several threads call at the same time. A failed load is kept
    // too: later calls answer nullptr without trying again.
    static const std::optional<ZipCalls> calls = loadZipCalls(kZipLibrary);
    return calls ? &*calls : nullptr;
}

}  // namespace rezepta::convert
