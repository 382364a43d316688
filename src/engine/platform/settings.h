#pragma once
// Persistent integer and float settings by key, kept in one JSON file whose path the host gives:
//   {"int": {"coin": 3}, "float": {"volume": 0.5}}
// A save replaces the file atomically (engine/platform/atomic_file.h), so a crash at any moment
// leaves either the old or the new content on disk, never a mix. Several processes may share
// the file: a save takes an advisory lock, reads the file again and applies this process's
// changes to what another process may have written meanwhile (see MergeRule).

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/atomic_file.h"

namespace engine {

/// How a save combines this process's change of a key with the value another process wrote
/// into the file since this one last loaded or saved it.
enum class MergeRule {
    /// This process's value replaces the file's (the default).
    LastWriter,
    /// The file's value changes by as much as this process changed its own (a balance: coins
    /// banked in two processes add up).
    Delta,
    /// The higher of the two (levels and medals, which only go up).
    Max,
};

/// Key/value settings like a player-preferences store. A key holds one value, an int or a float:
/// getInt of a key that holds a float returns the default, getFloat of one that holds an int
/// returns that int, and setting a key with the other type replaces its value. Changes stay in
/// memory until flush() (the engine asks at the end of every frame and when the module is
/// destroyed; the destructor does not save).
class SettingsStore {
public:
    /// Called before each save step; returning false stops the save right there, as if the
    /// process had died at that point (nothing is cleaned up). Tests only.
    using FailureHook = std::function<bool(SaveStep step)>;

    /// The largest settings file read (1 MiB). A longer one is refused as a corrupt one is.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    /// A failed save is tried again after this many seconds, doubled at each failure up to
    /// kMaxRetrySeconds.
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kMaxRetrySeconds = 60.0;

    /// Loads `file`. A missing file is an empty store. A file that does not hold settings
    /// (truncated, not JSON, wrong layout, over kMaxFileBytes or nested over 64 levels) is
    /// logged, moved aside to "<file>.corrupt" (replacing an older one) and the store starts
    /// empty. Sections and entries this version does not read (another section, a value of
    /// another type) are logged and kept in the file as they are. Leftover temporary files of
    /// an interrupted save are removed.
    explicit SettingsStore(std::filesystem::path file);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The settings file.
    const std::filesystem::path& file() const { return file_; }

    /// The int under `key`, or `def` if the key is absent or holds a float.
    int getInt(std::string_view key, int def = 0) const;
    /// The float under `key` (an int is read as that number), or `def` if the key is absent.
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

    /// How saves merge `key` (or, with `prefix`, every key that starts with it). The last rule
    /// set for a key wins; keys without one are LastWriter.
    void setMergeRule(std::string key, MergeRule rule, bool prefix = false);

    /// What this process paid out of a balance to raise a level from `from` (the level when it
    /// last read or wrote the file; nullopt when the key was absent then) to `to`.
    using RaisePrice = std::function<double(std::optional<int> from, int to)>;
    /// For a Max key bought with the Delta key `balance`: when another process raised `key`
    /// meanwhile, the levels that both bought are paid back into `balance` at the save, so that
    /// one level is never paid for twice.
    void setRaisePrice(std::string key, std::string balance, RaisePrice price);

    /// True while the memory holds changes that are not on the disk yet.
    bool dirty() const { return dirty_; }

    /// Writes the changes if dirty: under the lock, reads the file again, merges, writes a
    /// temporary file, fsyncs it and renames it over the file (a symbolic link is followed: the
    /// file it leads to is replaced; the file's mode is kept; missing parent folders are
    /// created). The memory then holds what was written, other processes' changes included.
    /// Returns true when nothing is left to write. On a failure it logs the reason (once for a
    /// run of failures with the same reason) and returns false; the data stays dirty.
    bool flush();
    /// flush() at time `now` (seconds on any steady clock): after a failure the next attempt
    /// waits kFirstRetrySeconds, then twice as long after each failure, up to kMaxRetrySeconds.
    /// Returns false while a save waits or failed.
    bool flushWhenDue(double now);

    /// Installs (or, with an empty function, removes) the failure hook. Tests only.
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

private:
    using Value = std::variant<int, float>;
    using Values = std::map<std::string, Value, std::less<>>;
    /// What a settings file holds: the values read, and everything else kept as it was.
    struct Contents {
        Values values;
        nlohmann::json unread = nlohmann::json::object();  // section -> {key: raw} or raw
        std::vector<std::string> notes;                    // what was not read, and why
    };

    void load();
    bool readFile(Contents& into, std::string* problem) const;
    void setAside(const std::string& problem);
    void removeLeftovers() const;
    Values merged(const Values& disk) const;
    std::string serialize(const Values& values, const nlohmann::json& unread) const;
    bool acceptKey(std::string_view key) const;
    void set(std::string_view key, Value value);
    MergeRule ruleFor(std::string_view key) const;
    bool saveFailed(const std::string& reason);

    std::filesystem::path file_;
    Values values_;
    // The values as this process last read or wrote the file: what its own changes are
    // measured from.
    Values base_;
    std::set<std::string, std::less<>> changed_;
    nlohmann::json unread_ = nlohmann::json::object();
    struct Rule {
        std::string key;
        MergeRule rule;
        bool prefix;
    };
    std::vector<Rule> rules_;
    struct Price {
        std::string key;
        std::string balance;
        RaisePrice price;
    };
    std::vector<Price> prices_;
    bool dirty_ = false;
    FailureHook failureHook_;
    // The run of failed saves: its reason (logged once), length, and when to try again.
    std::string failure_;
    int failures_ = 0;
    double retryAt_ = 0.0;
    double retryDelay_ = kFirstRetrySeconds;
};

}  // namespace engine
