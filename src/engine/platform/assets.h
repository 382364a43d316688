#pragma once
// The asset root and the rules for resource paths. A resource path comes from scene data or from
// the host (a raster name), so it is checked before it ever reaches the file system.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// True if `path` is a resource path: one or more non-empty names separated by single '/', none
/// of them "." or "..", with no back-slash and no control character (ASCII controls, NUL and DEL
/// included, and the C1 controls). So it is relative and cannot climb out of the asset root:
/// "", "/a", "a//b", "a/", "./a", "a/../b" and "a\\b" are refused. Any other name is allowed,
/// spaces, dots inside a name and non-ASCII letters included ("my picture", "a.b", "图片").
/// The path carries no extension: the loader appends the kind's extensions to it.
bool isValidResourcePath(std::string_view path);

/// The asset root used when the host names none: the installed assets when this code runs from
/// an installed library or program (the data folder beside its prefix, found from the file the
/// code was loaded from); the build's asset folder only for programs inside the build tree; for
/// an installed copy whose assets are gone, the folder where they belong (which does not exist,
/// so the module refuses to start naming it). Worked out once per process.
std::filesystem::path defaultAssetRoot();

/// `text` made safe for one log line: printable ASCII stays, a back-slash is doubled and every
/// other byte (controls, DEL, anything non-ASCII) becomes \xNN. The result is always plain ASCII.
std::string escapeForLog(std::string_view text);

/// What a resource is; it decides which file extensions are tried, in this order:
/// Sprite .svg then .png, Audio .wav then .ogg, Text .txt then .json.
enum class AssetKind { Sprite, Audio, Text };

/// One folder that resource paths are resolved against.
class AssetRoot {
public:
    /// `root` is used as given (relative roots resolve against the working directory).
    explicit AssetRoot(std::filesystem::path root);

    /// The folder that resource paths are resolved against.
    const std::filesystem::path& root() const { return root_; }

    /// The file behind `resourcePath` for `kind`: the first extension of the kind whose file
    /// exists and is a regular file (symlinks followed). A path that is not a valid resource path
    /// logs "resource path rejected: <path>" (escaped by escapeForLog) and finds nothing; a
    /// missing file is not logged.
    std::optional<std::filesystem::path> find(std::string_view resourcePath, AssetKind kind) const;

    /// The whole content of the text resource `resourcePath` (.txt, else .json), bytes as they
    /// are. Nothing if it is not found; a file that exists but cannot be read is also logged.
    std::optional<std::string> loadText(std::string_view resourcePath) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
