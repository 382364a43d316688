#pragma once
// Writing a file whole: the content goes into a fresh temporary file in the same folder, made
// with exclusive creation (so a name planted there, a symbolic link included, is never opened),
// flushed to the disk, and renamed over the file. A reader sees the old file or the new one,
// never a mix, and a crash at any moment leaves one of the two.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The steps of one write, in the order they happen (see AtomicWrite::failureHook).
enum class SaveStep {
    WriteTemp,  ///< create the temporary file beside the target and write the content
    Sync,       ///< flush the temporary file to the disk (fsync)
    Close,      ///< close the temporary file
    Rename,     ///< rename it over the target (atomic)
};

/// How writeFileAtomically treats the file it replaces.
struct AtomicWrite {
    /// The permission bits of a new file (the process's umask applies). A file that exists
    /// keeps its own.
    mode_t newFileMode = 0644;
    /// When the target is a symbolic link: replace the file it leads to and keep the link
    /// (true), or replace the link itself (false).
    bool throughLinks = false;
    /// Called before each step; returning false stops the write right there, as if the process
    /// had died at that point (the temporary file stays). Tests only.
    std::function<bool(SaveStep step)> failureHook;
};

/// The file a write to `file` replaces: `file` itself, or with `throughLinks` the end of its
/// chain of symbolic links (which may not exist yet).
std::filesystem::path atomicWriteTarget(const std::filesystem::path& file, bool throughLinks);

/// Writes `data` to `file` as described above. A file without its owner's write permission is
/// not replaced. False, with the reason in `why` (when given), on any failure; the temporary
/// file is removed then, unless the failure hook stopped the write.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data,
                         const AtomicWrite& how = {}, std::string* why = nullptr);

/// True for the name of a temporary file that writeFileAtomically makes for `file` (leftovers
/// of a write that died are found by it).
bool isAtomicTempFor(const std::filesystem::path& file, std::string_view name);

}  // namespace engine
