#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The temporary name keeps a short, recognisable piece of the target's name: the whole name may
// already be as long as a file name can be.
constexpr size_t kNamePiece = 32;
constexpr std::string_view kTempEnd = ".tmp";

std::string errorText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::string tempPrefix(const fs::path& file) {
    std::string name = file.filename().string();
    if (name.size() > kNamePiece) name.resize(kNamePiece);
    return "." + name + ".";
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new file is already in place either way.
void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

mode_t processUmask() {
    // umask can only be read by setting it; once, before other threads care.
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

}  // namespace

fs::path atomicWriteTarget(const fs::path& file, bool throughLinks) {
    fs::path target = file;
    if (!throughLinks) return target;
    // The system's own limit on a chain of links; a loop ends here and fails on open.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

bool isAtomicTempFor(const fs::path& file, std::string_view name) {
    const std::string prefix = tempPrefix(file);
    // prefix, six random characters, ".tmp"
    return name.size() == prefix.size() + 6 + kTempEnd.size() && name.starts_with(prefix) &&
           name.ends_with(kTempEnd);
}

bool writeFileAtomically(const fs::path& file, std::string_view data, const AtomicWrite& how,
                         std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    auto stopped = [&how](SaveStep step) { return how.failureHook && !how.failureHook(step); };

    const fs::path target = atomicWriteTarget(file, how.throughLinks);
    const fs::path folder = target.parent_path();
    mode_t mode = how.newFileMode & ~processUmask() & 07777;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail("\"" + target.string() + "\" is a folder");
        if (S_ISREG(st.st_mode)) {
            // A file made read-only is one its owner wants kept as it is.
            if (!(st.st_mode & S_IWUSR)) return fail("\"" + target.string() + "\" is read-only");
            mode = st.st_mode & 07777;
        }
    }

    if (stopped(SaveStep::WriteTemp)) return fail("stopped before write by the failure hook");
    std::string temp = (folder / tempPrefix(target)).string() + "XXXXXX" + std::string(kTempEnd);
    // mkostemps creates with O_EXCL: an existing name, a link included, is never opened.
    const int fd = ::mkostemps(temp.data(), static_cast<int>(kTempEnd.size()), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a temporary file in \"" + folder.string() + "\" (" +
                    errorText(errno) + ")");
    auto failRemoving = [&](int fdToClose, const std::string& what, int err) {
        if (fdToClose >= 0) ::close(fdToClose);
        ::unlink(temp.c_str());
        return fail(what + " \"" + temp + "\" (" + errorText(err) + ")");
    };
    if (::fchmod(fd, mode) != 0) return failRemoving(fd, "cannot set the mode of", errno);
    if (!writeAll(fd, data)) return failRemoving(fd, "cannot write", errno);
    if (stopped(SaveStep::Sync)) {
        ::close(fd);
        return fail("stopped before sync by the failure hook");
    }
    if (::fsync(fd) != 0) return failRemoving(fd, "cannot sync", errno);
    if (stopped(SaveStep::Close)) {
        ::close(fd);
        return fail("stopped before close by the failure hook");
    }
    if (::close(fd) != 0) return failRemoving(-1, "cannot close", errno);
    if (stopped(SaveStep::Rename)) return fail("stopped before rename by the failure hook");
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot rename \"" + temp + "\" over \"" + target.string() + "\" (" +
                    errorText(err) + ")");
    }
    syncFolder(folder);
    return true;
}

}  // namespace engine
