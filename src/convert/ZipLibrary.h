#pragma once

// libzip, loaded when the converter first reads or writes an archive. The
// library and what it pulls in (OpenSSL's libcrypto, bzip2, zlib) take
// longer to load than the rest of a small conversion, and most
// conversions touch no archive.

#include <zip.h>

#include <optional>
#include <string_view>

namespace rezepta::convert {

// The functions of libzip that reading and writing archives use.
struct ZipCalls {
    decltype(&::zip_close) close;
    decltype(&::zip_dir_add) dirAdd;
    decltype(&::zip_discard) discard;
    decltype(&::zip_error_fini) errorFini;
    decltype(&::zip_error_init) errorInit;
    decltype(&::zip_error_strerror) errorText;
    decltype(&::zip_fclose) fileClose;
    decltype(&::zip_file_add) fileAdd;
    decltype(&::zip_fopen_index) fileOpenIndex;
    decltype(&::zip_fread) fileRead;
    decltype(&::zip_get_num_entries) entryCount;
    decltype(&::zip_open_from_source) openFromSource;
    decltype(&::zip_source_buffer) sourceBuffer;
    decltype(&::zip_source_buffer_create) sourceBufferCreate;
    decltype(&::zip_source_close) sourceClose;
    decltype(&::zip_source_free) sourceFree;
    decltype(&::zip_source_keep) sourceKeep;
    decltype(&::zip_source_open) sourceOpen;
    decltype(&::zip_source_read) sourceRead;
    decltype(&::zip_source_stat) sourceStat;
    decltype(&::zip_stat_index) statIndex;
    decltype(&::zip_stat_init) statInit;
    decltype(&::zip_strerror) archiveErrorText;
};

// The library as the system installs it.
inline constexpr const char* kZipLibrary = "libzip.so.4";

// What is told when the library cannot be loaded.
inline constexpr std::string_view kZipLibraryMissing =
    "libzip.so.4 l\xC3\xA4sst sich nicht laden; ohne sie liest und schreibt rezepta-convert "
    "keine ZIP-Archive.";

// The functions of `library`; nothing when it cannot be loaded or lacks one
// of them. A library that has them all stays loaded.
std::optional<ZipCalls> loadZipCalls(const char* library);

// The functions of kZipLibrary, loaded on the first call; nullptr when it
// cannot be loaded.
const ZipCalls* zipCalls();

}  // namespace rezepta::convert
