#pragma once

// The operating-system half of the platform services: memory and disk
// figures, the program's own path, binary files, text output streams (a file
// or the printer), the directory tree and the language-dependent comparison.
//
// Paths the user types and sees are Windows-1252 bytes, as the records hold
// them; implementations convert them to the file system's UTF-8 themselves.
// The program's own files (its executable, "Rezepta.ini") are named by
// NativePath instead, so that they are found whatever characters their
// directories hold.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rezepta {

struct HeapInfo {
    std::uint64_t totalFree = 0;
    std::uint64_t largestBlock = 0;
};

// Which file a name led to and what it held: its identity on the disk, its
// size and the time it was last written. Another program's save of that name
// changes at least one of them.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // since the epoch

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A file opened for reading. Each read either fills the whole buffer or
// reports failure; a read past the end fails. Closed by destruction.
class BinaryReader {
public:
    virtual ~BinaryReader() = default;
    // Reads exactly out.size() bytes; false when fewer could be read.
    virtual bool read(std::span<std::byte> out) = 0;
    // The file as it was opened; nullopt where that is not known.
    virtual std::optional<FileStamp> stamp() const = 0;
};

// A file being written. The target appears (or is replaced) only when
// commit() succeeds; a writer destroyed without a successful commit leaves
// any previous file of that name byte for byte as it was and removes what it
// wrote.
class BinaryWriter {
public:
    virtual ~BinaryWriter() = default;
    // Writes all bytes; false on failure. After a failure every later write
    // fails too, and commit() fails.
    virtual bool write(std::span<const std::byte> bytes) = 0;
    // The bytes are complete: the file may start on its way to the disk
    // while other work goes on, such as making the other files of a
    // collection that are put in place with it. Only a hint; commit()
    // flushes all the same.
    virtual void startFlush() {}
    // Flushes everything to the disk and puts the file in place of the target.
    // False when any write failed or the file could not be put in place.
    virtual bool commit() = 0;
    // The file that commit() would replace, as it was when the writer was
    // made; nullopt when the target did not exist or is not known.
    virtual std::optional<FileStamp> replaced() const = 0;
    // After a successful commit(), the file now in place; nullopt before, or
    // where that is not known.
    virtual std::optional<FileStamp> written() const = 0;
    // commit() for one of several files that change together: the file it
    // replaces is kept beside it until the writer is destroyed, so that
    // revert() can still put it back. False, with the target unchanged, as
    // for commit(). The new name is on the disk once the writer is destroyed
    // (a directory's names are flushed once for all of its writers that
    // live side by side), where commit() flushes it at once.
    virtual bool commitRevertibly() = 0;
    // After a successful commitRevertibly(): the target as it was before, the
    // replaced file back in place or, when there was none, the new one
    // removed. False when that failed or there is nothing to revert.
    virtual bool revert() = 0;
};

// A text output stream: a file or the printer. The caller writes whole lines,
// each with its CR LF, in the character set it chose. Output may be held in a
// buffer and handed on in blocks; flush() hands on what is held. Failures are
// remembered: failed() turns true after the first failed write or flush and
// stays so.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view bytes) = 0;
    // Hands on everything written so far (a file: to the kernel); false when
    // that or an earlier write failed.
    virtual bool flush() = 0;
    virtual bool failed() const = 0;
    // Ends the output: a file is flushed and closed, a printer job is handed
    // over. False when that failed. Destruction without close() closes too.
    virtual bool close() = 0;
};

// A path in the file system's own bytes, handed to the kernel unchanged.
struct NativePath {
    std::string bytes;

    bool empty() const { return bytes.empty(); }
    friend bool operator==(const NativePath&, const NativePath&) = default;
};

// What a name in the file system stands for, symbolic links followed.
enum class FileKind { Regular, Directory, Other };

struct FileStatus {
    FileKind kind = FileKind::Other;
    FileStamp stamp;

    // Whether both name the same file, whatever paths led to them.
    bool sameFileAs(const FileStatus& other) const {
        return stamp.device == other.stamp.device && stamp.inode == other.stamp.inode;
    }
};

struct DirectoryEntry {
    std::string name;  // Windows-1252
    bool isDirectory = false;
};

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The memory the program may still take; zeros when it cannot be told.
    virtual HeapInfo freeHeap() = 0;
    // Free bytes on the file system that holds `path` (an existing file or
    // the directory a new file would be created in); nullopt when unknown.
    virtual std::optional<std::uint64_t> freeSpace(std::string_view path) = 0;
    // The full path of the program's own executable file; empty when it
    // cannot be told.
    virtual NativePath programPath() = 0;

    // A reader at the start of the file; nullptr when the file cannot be
    // opened (missing, a directory, unreadable, or a name the file system
    // cannot hold).
    virtual std::unique_ptr<BinaryReader> openRead(std::string_view path) = 0;
    // Starts writing a file that will replace `path` on commit; nullptr when
    // that cannot be started, and nothing has changed on the disk. A symbolic
    // link stays in place: the file it leads to is replaced, and keeps its
    // permission bits. While the writer lives, another writer of the same
    // target (in this or another program) waits for it or fails.
    virtual std::unique_ptr<BinaryWriter> createWrite(std::string_view path) = 0;

    // freeSpace, openRead and createWrite for the program's own files, named
    // in the file system's bytes, with the same promises.
    virtual std::optional<std::uint64_t> freeSpaceNative(const NativePath& path) = 0;
    virtual std::unique_ptr<BinaryReader> openReadNative(const NativePath& path) = 0;
    virtual std::unique_ptr<BinaryWriter> createWriteNative(const NativePath& path) = 0;
    // Whether something of that name exists (a link counts as what it leads
    // to); false also when that cannot be told.
    virtual bool exists(const NativePath& path) = 0;
    // What the name leads to, every symbolic link followed; nullopt when
    // nothing of that name exists or it cannot be told.
    virtual std::optional<FileStatus> fileStatus(const NativePath& path) = 0;
    // Whether this program may create files in the directory; false when it
    // is missing or not a directory.
    virtual bool isWritableDirectory(const NativePath& directory) = 0;
    // Creates the directory and any missing parents, readable by the user
    // alone; true when it exists afterwards. On failure the parents made so
    // far stay.
    virtual bool makeDirectories(const NativePath& directory) = 0;
    // Where the user's programs keep their settings: $XDG_CONFIG_HOME when it
    // is an absolute path, else ".config" in the home directory. Empty when
    // neither is known.
    virtual NativePath userConfigDirectory() = 0;
    // Where the user's programs keep state worth keeping across runs:
    // $XDG_STATE_HOME when it is an absolute path, else ".local/state" in the
    // home directory. Empty when neither is known.
    virtual NativePath userStateDirectory() = 0;
    // The names of the regular files in a directory; nullopt when it cannot
    // be listed.
    virtual std::optional<std::vector<std::string>> listFilesNative(
        const NativePath& directory) = 0;
    // Removes a file; true when it is gone afterwards.
    virtual bool removeNative(const NativePath& path) = 0;
    // Removes an empty directory; true when it is gone afterwards. A
    // directory that still holds anything stays.
    virtual bool removeDirectoryNative(const NativePath& directory) = 0;
    // This program's process id, and whether a process of an id still runs.
    virtual std::uint64_t processId() = 0;
    virtual bool processRunning(std::uint64_t id) = 0;

    // A new text file replacing any file of that name; nullptr when it cannot
    // be created.
    virtual std::unique_ptr<TextOutput> createTextFile(std::string_view path) = 0;
    // A job on the default printer; nullptr when no printer is ready.
    virtual std::unique_ptr<TextOutput> openPrinter() = 0;

    // The directory tree, for the file selection dialog. The current and the
    // home directory read as "/" when Windows-1252 cannot name them.
    virtual std::string currentDirectory() = 0;
    // False when the directory cannot be entered; the current one stays.
    virtual bool setCurrentDirectory(std::string_view path) = 0;
    virtual std::string homeDirectory() = 0;
    // The entries of a directory, without "." and "..", or nullopt when it
    // cannot be listed. Names that Windows-1252 cannot hold are left out, and
    // so is what is neither a file nor a directory.
    virtual std::optional<std::vector<DirectoryEntry>> listDirectory(std::string_view path) = 0;
    // The names in a directory in the file system's own bytes, every kind of
    // entry but "." and "..", sorted by their bytes; nullopt when it cannot be
    // listed.
    virtual std::optional<std::vector<NativePath>> directoryNamesNative(
        const NativePath& directory) = 0;

    // The language-dependent comparison of two Windows-1252 texts:
    // negative, zero or positive.
    virtual int compareText(std::string_view a, std::string_view b, bool caseSensitive) = 0;
    // For texts compared many times, as a sort compares its keys: appends to
    // `out` the collation form of the Windows-1252 `text`, made once per
    // text, which compareCollationForms compares.
    virtual void appendCollationForm(std::string& out, std::string_view text) = 0;
    // compareText(a, b, caseSensitive) of the texts whose collation forms
    // are `a` and `b`.
    virtual int compareCollationForms(std::string_view a, std::string_view b,
                                      bool caseSensitive) = 0;
};

}  // namespace rezepta
