#include "convert/ZipLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>

namespace rezepta::convert {

namespace {

template <typename Function>
bool bind(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(::dlsym(library, name));
    return slot != nullptr;
}

}  // namespace

std::optional<ZipCalls> loadZipCalls(const char* library) {
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    ZipCalls z{};
    const std::array bound{
        bind(handle, "zip_close", z.close),
        bind(handle, "zip_dir_add", z.dirAdd),
        bind(handle, "zip_discard", z.discard),
        bind(handle, "zip_error_fini", z.errorFini),
        bind(handle, "zip_error_init", z.errorInit),
        bind(handle, "zip_error_strerror", z.errorText),
        bind(handle, "zip_fclose", z.fileClose),
        bind(handle, "zip_file_add", z.fileAdd),
        bind(handle, "zip_fopen_index", z.fileOpenIndex),
        bind(handle, "zip_fread", z.fileRead),
        bind(handle, "zip_get_num_entries", z.entryCount),
        bind(handle, "zip_open_from_source", z.openFromSource),
        bind(handle, "zip_source_buffer", z.sourceBuffer),
        bind(handle, "zip_source_buffer_create", z.sourceBufferCreate),
        bind(handle, "zip_source_close", z.sourceClose),
        bind(handle, "zip_source_free", z.sourceFree),
        bind(handle, "zip_source_keep", z.sourceKeep),
        bind(handle, "zip_source_open", z.sourceOpen),
        bind(handle, "zip_source_read", z.sourceRead),
        bind(handle, "zip_source_stat", z.sourceStat),
        bind(handle, "zip_stat_index", z.statIndex),
        bind(handle, "zip_stat_init", z.statInit),
        bind(handle, "zip_strerror", z.archiveErrorText),
    };
    if (std::find(bound.begin(), bound.end(), false) != bound.end()) {
        ::dlclose(handle);
        return std::nullopt;
    }
    return z;
}

const ZipCalls* zipCalls() {
    static const std::optional<ZipCalls> calls = loadZipCalls(kZipLibrary);
    return calls ? &*calls : nullptr;
}

}  // namespace rezepta::convert
