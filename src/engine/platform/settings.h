#pragma once
// Persistent integer and float settings by key, kept in one JSON file whose path the host gives:
//   {"int": {"coin": 3}, "float": {"volume": 0.5}}
// A save replaces the file atomically, so a crash at any moment leaves either the old or the new
// content on disk, never a mix.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// The steps of one save, in the order they happen (see SettingsStore::setFailureHook).
enum class SaveStep {
    WriteTemp,  ///< create the temporary file beside the settings file and write the content
    Sync,       ///< flush the temporary file to the disk (fsync)
    Close,      ///< close the temporary file
    Rename,     ///< rename it over the settings file (atomic)
};

/// Key/value settings like a player-preferences store. A key holds one value, an int or a float:
/// getInt of a key that holds a float returns the default, and setting a key with the other type
/// replaces its value. Changes stay in memory until flush() (the engine flushes at the end of
/// every frame and when the module is destroyed; the destructor does not save).
class SettingsStore {
public:
    /// Called before each save step; returning false stops the save right there, as if the
    /// process had died at that point (nothing is cleaned up). Tests only.
    using FailureHook = std::function<bool(SaveStep step)>;

    /// Loads `file`. A missing file is an empty store. A file that does not hold settings
    /// (truncated, not JSON, wrong layout) is logged, moved aside to "<file>.corrupt" (replacing
    /// an older one) and the store starts empty. A leftover temporary file of an interrupted save
    /// is ignored and removed.
    explicit SettingsStore(std::filesystem::path file);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The settings file.
    const std::filesystem::path& file() const { return file_; }

    /// The int under `key`, or `def` if the key is absent or holds a float.
    int getInt(std::string_view key, int def = 0) const;
    /// The float under `key`, or `def` if the key is absent or holds an int.
    float getFloat(std::string_view key, float def = 0.f) const;
    /// True if `key` holds a value of either type.
    bool hasKey(std::string_view key) const;

    /// Sets `key` to an int. Keys are UTF-8 text; a key that is not valid UTF-8 is logged and
    /// ignored (it could not be written to the file).
    void setInt(std::string_view key, int value);
    /// Sets `key` to a float; NaN and infinities are kept too.
    void setFloat(std::string_view key, float value);
    /// Removes `key` (no effect if absent).
    void deleteKey(std::string_view key);

    /// True while the memory holds changes that are not on the disk yet.
    bool dirty() const { return dirty_; }

    /// Writes the settings if dirty (temporary file, write, fsync, close, rename over the file;
    /// missing parent folders are created). Returns true when nothing is left to write. On a
    /// failure it logs one line, removes its temporary file and returns false; the data stays
    /// dirty so that a later flush tries again.
    bool flush();

    /// Installs (or, with an empty function, removes) the failure hook. Tests only.
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

private:
    void load();
    std::filesystem::path tempFile() const;
    std::string serialize() const;
    bool stoppedBefore(SaveStep step);
    bool acceptKey(std::string_view key) const;

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    bool dirty_ = false;
    FailureHook failureHook_;
};

}  // namespace engine
