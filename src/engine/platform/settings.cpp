/*
 * Keeps integer and float settings in memory, backed by one JSON file that several processes may
 * write. Construction reads the file; setters and deletions change only memory and note the key as
 * changed, and a flush brings memory and file together. The flush locks the file's folder, reads
 * the file again, merges the changed keys into it by their rules and replaces it in one rename.
 * `base_` holds what this process last read or saved, the point from which its own changes are
 * measured. Entries that cannot be taken as values travel along unread and are written back.
 */
#include "engine/platform/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/platform/assets.h"
#include "engine/platform/json_limits.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// JSON has no NaN or infinity, so those floats are written as these texts.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// How long a save waits for another process's save to finish before it counts as failed (and
// is tried again later).
constexpr auto kLockWait = std::chrono::seconds(2);

std::string quoted(const fs::path& path) {
    // Appended rather than "\"" + ... to keep GCC 12's -Wrestrict false positive away at -O2.
    std::string text(1, '"');
    text += escapeForLog(path.string());
    text += '"';
    return text;
}

std::string errorText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Widening to double is exact, so floatFromJson gets the same float back: 0.1f is written as about
// 0.10000000149 and narrows to 0.1f again.
json floatToJson(float value) {
    if (std::isnan(value)) return std::string(kNaN);
    if (std::isinf(value)) return std::string(value > 0 ? kInfinity : kMinusInfinity);
    return static_cast<double>(value);
}

std::optional<float> floatFromJson(const json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // The range is checked before the cast, since casting a double outside float's range is
    // undefined. 1e39 is refused here, so readFile keeps it as an unread entry instead of turning
    // it into infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> intFromJson(const json& value) {
    // Unsigned comes first because is_number_integer is true for unsigned numbers too:
    // 18446744073709551615 read as int64 would come out as -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(i);
    }
    // Numbers written with a fraction or exponent end here even when whole: 3.0 is no int.
    return std::nullopt;
}

// A double holds every int and every float exactly, so the merge can compare and add mixed types
// without losing digits on the way in.
double asDouble(const std::variant<int, float>& v) {
    return std::holds_alternative<int>(v) ? std::get<int>(v) : std::get<float>(v);
}

/// Holds the advisory lock of a settings file: flock on its folder, which stays while the file
/// itself is replaced by renames (a lock on the file would be lost with its old inode).
class FolderLock {
public:
    // flock belongs to the open descriptor, not to the process: a second FolderLock on the same
    // folder waits for the first even within one thread. Code that holds one must not call
    // anything that takes another.
    explicit FolderLock(const fs::path& folder) {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errorText(errno);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            // Polls without blocking so that the wait stays bounded by kLockWait; a blocking flock
            // could hang the caller for as long as the other process holds the lock. The first try
            // comes before the deadline check, so a free lock is taken at once.
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (std::chrono::steady_clock::now() >= until) {
                error_ = "another process holds the lock";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Reached only through the break, with errno still that of the failed flock.
        error_ = errorText(errno);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string error_;
};

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    load();
}

// --- reading ------------------------------------------------------------------------------------

bool SettingsStore::readFile(Contents& into, std::string* problem) const {
    const fs::path target = atomicWriteTarget(file_, true);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    // Tested before `ec`, which is set for a missing file too. A missing file is a success with
    // nothing in it, so the first start of a program reports no problem.
    if (status.type() == fs::file_type::not_found) return true;  // empty
    if (ec || !fs::is_regular_file(status)) {
        *problem =
            "cannot be read (" + (ec ? ec.message() : std::string("not a regular file")) + ")";
        return false;
    }
    std::ifstream in(target, std::ios::binary);
    if (!in.is_open()) {
        *problem = "cannot be opened";
        return false;
    }
    // Never more than the limit in memory, however large the file is.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    in.close();

    // The words "is corrupt" at the start of the problem are a signal: load and flush look for
    // them to decide whether to move the file aside. Other problems, such as a file that cannot be
    // opened, leave it in place.
    auto corrupt = [&](std::string why) {
        *problem = "is corrupt (" + std::move(why) + ")";
        return false;
    };
    // The buffer is one byte longer than the limit, so filling it proves that the file goes on
    // past the limit; a file of exactly kMaxFileBytes passes.
    if (text.size() > kMaxFileBytes)
        return corrupt("longer than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string why;
    const json root = parseJsonWithin(text, kMaxFileBytes, &why);
    if (root.is_discarded())
        return corrupt(text.empty()        ? "empty file"
                       : why == "not JSON" ? "not valid JSON (truncated?)"
                                           : why);
    if (!root.is_object()) return corrupt("the top level is not an object");
    // The last check that can refuse the file. Nothing has been put in `into` yet, so a false
    // return leaves it untouched.
    for (const char* section : {"int", "float"})
        if (root.contains(section) && !root[section].is_object())
            return corrupt("section \"" + std::string(section) + "\" is not an object");

    for (const auto& [section, entries] : root.items()) {
        if (section == "int" || section == "float") continue;
        // A newer version's section: kept as it is.
        into.unread[section] = entries;
        into.notes.push_back("section \"" + section + "\" is not read, kept as it is");
    }
    // Stores the entry under its old section and key, where serialize will find it; indexing a
    // null JSON value turns it into an object, so the section need not exist yet.
    auto keep = [&](const std::string& section, const std::string& key, const json& value,
                    const std::string& why) {
        into.unread[section][key] = value;
        into.notes.push_back(section + " \"" + key + "\" " + why + ", kept as it is");
    };
    // Ints go in before floats, and a key has one value, so the int wins: with "a" as 5 in "int"
    // and 2.5 in "float", the value is 5 and the 2.5 is kept unread.
    if (root.contains("int")) {
        for (const auto& [key, value] : root["int"].items()) {
            if (std::optional<int> i = intFromJson(value))
                into.values.emplace(key, *i);
            else
                keep("int", key, value, "is not a 32-bit integer");
        }
    }
    if (root.contains("float")) {
        for (const auto& [key, value] : root["float"].items()) {
            std::optional<float> f = floatFromJson(value);
            if (!f)
                keep("float", key, value, "is not a float");
            else if (into.values.contains(key))
                keep("float", key, value, "is an int too");
            else
                into.values.emplace(key, *f);
        }
    }
    return true;
}

// Moves the file at the end of the link chain, so a symbolic link at `file_` stays. A failed move
// is only logged, and the callers go on in the same way.
void SettingsStore::setAside(const std::string& problem) {
    const fs::path target = atomicWriteTarget(file_, true);
    fs::path aside = target;
    aside += ".corrupt";
    std::error_code ec;
    fs::rename(target, aside, ec);  // replaces an older one
    log("settings file " + quoted(file_) + " " + escapeForLog(problem) + ", " +
        (ec ? "could not be moved aside (" + ec.message() + ")"
            : "kept aside as " + quoted(aside)) +
        ", starting empty");
}

void SettingsStore::removeLeftovers() const {
    // Only under the lock: another process's save in progress has a temporary file too.
    const fs::path target = atomicWriteTarget(file_, true);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    FolderLock lock(folder);
    // Without the lock the leftovers simply stay until a later load.
    if (!lock.locked()) return;
    std::error_code ec;
    // The increment sets `ec` anew, so one file that cannot be removed does not end the sweep; a
    // failure to read the folder does.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isAtomicTempFor(target, name) &&
            it->symlink_status(ec).type() == fs::file_type::regular)
            fs::remove(it->path(), ec);
    }
}

void SettingsStore::load() {
    // An empty path makes a store that lives in memory only; flush then returns false while there
    // are changes.
    if (file_.empty()) return;
    removeLeftovers();
    Contents contents;
    std::string problem;
    if (!readFile(contents, &problem)) {
        if (problem.starts_with("is corrupt"))
            setAside(problem);
        else
            log("settings file " + quoted(file_) + " " + problem + ", starting empty");
        return;
    }
    for (const std::string& note : contents.notes)
        log("settings file " + quoted(file_) + ": " + escapeForLog(note));
    values_ = std::move(contents.values);
    // From here on, a difference between `values_` and `base_` is this process's own doing.
    base_ = values_;
    unread_ = std::move(contents.unread);
}

// --- values -------------------------------------------------------------------------------------

int SettingsStore::getInt(std::string_view key, int def) const {
    // A float stored under the key gives `def`, not a rounded value, whereas getFloat does convert
    // an int.
    auto it = values_.find(key);
    return it == values_.end() || !std::holds_alternative<int>(it->second)
               ? def
               : std::get<int>(it->second);
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // A number written by hand or by another program as an integer is still that number.
    return static_cast<float>(asDouble(it->second));
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// A key with invalid UTF-8 must not get into `values_`: dump throws on it, so each later save
// would fail in serialize, for all the other keys too.
bool SettingsStore::acceptKey(std::string_view key) const {
    // The file is JSON, whose texts must be UTF-8; the serializer is the exact judge of that.
    try {
        (void)json(std::string(key)).dump();
        return true;
    } catch (const json::exception&) {
        log("settings key rejected (not UTF-8): " + escapeForLog(key));
        return false;
    }
}

void SettingsStore::set(std::string_view key, Value value) {
    if (!acceptKey(key)) return;
    auto [it, inserted] = values_.try_emplace(std::string(key), value);
    // NaN never equals itself, so a NaN write always counts as a change: harmless.
    const bool same = !inserted && it->second.index() == value.index() &&
                      (std::holds_alternative<int>(value)
                           ? std::get<int>(it->second) == std::get<int>(value)
                           : std::get<float>(it->second) == std::get<float>(value));
    // An equal write leaves the key unmarked, so it causes no save and does not override what
    // another process stored. A change of type alone, int 1 to float 1.0, does count.
    if (same) return;
    it->second = value;
    changed_.insert(std::string(key));
    dirty_ = true;
}

void SettingsStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, value);
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key stays in `changed_` though it has left `values_`; merged recognises a deletion by
    // just that. Without the mark the value on the disk would come back at the next flush.
    changed_.insert(std::string(key));
    dirty_ = true;
}

void SettingsStore::setMergeRule(std::string key, MergeRule rule, bool prefix) {
    rules_.push_back({std::move(key), rule, prefix});
}

void SettingsStore::setRaisePrice(std::string key, std::string balance, RaisePrice price) {
    prices_.push_back({std::move(key), std::move(balance), std::move(price)});
}

MergeRule SettingsStore::ruleFor(std::string_view key) const {
    // Searched from the newest rule back, so the last matching one wins, however specific it is.
    // An exact rule must be added after a prefix rule that covers it, or the prefix rule hides it.
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it)
        if (it->prefix ? key.starts_with(it->key) : key == it->key) return it->rule;
    return MergeRule::LastWriter;
}

// --- saving -------------------------------------------------------------------------------------

SettingsStore::Values SettingsStore::merged(const Values& disk) const {
    // Starting from the disk means that keys not changed here take the other process's value, or
    // vanish if it deleted them.
    Values out = disk;
    std::map<std::string, double, std::less<>> refunds;  // by balance key
    for (const Price& p : prices_) {
        auto mine = values_.find(p.key);
        auto there = disk.find(p.key);
        // A refund needs a key changed here, a Max rule and an int on both sides; otherwise there
        // is no shared stretch of levels to pay back.
        if (!changed_.contains(p.key) || mine == values_.end() || there == disk.end() ||
            ruleFor(p.key) != MergeRule::Max || !std::holds_alternative<int>(mine->second) ||
            !std::holds_alternative<int>(there->second))
            continue;
        auto base = base_.find(p.key);
        std::optional<int> from;
        if (base != base_.end() && std::holds_alternative<int>(base->second))
            from = std::get<int>(base->second);
        // The levels from `from` up to the lower of the two were bought in both processes.
        const int both = std::min(std::get<int>(mine->second), std::get<int>(there->second));
        // Example at 10 a level, with a Delta rule on the balance: both start at level 2 with 100.
        // This process reaches level 5 with 70 left, the other level 4 with 80. The balance merges
        // to 80 + (70 - 100) = 50, and levels 2 to 4, paid twice, give back 20. That leaves 70,
        // the price of three levels.
        if (!from || both > *from) {
            const double paid = p.price(from, both);
            // Drops a NaN, infinite or negative price, so a refund can only raise the balance.
            if (std::isfinite(paid) && paid > 0) refunds[p.balance] += paid;
        }
    }
    for (const std::string& key : changed_) {
        auto mine = values_.find(key);
        if (mine == values_.end()) {
            out.erase(key);  // deleted here: the deletion is the last write
            continue;
        }
        auto there = disk.find(key);
        // With nothing on the disk to combine with, the value set here is written whole, whatever
        // the rule.
        const MergeRule rule = there == disk.end() ? MergeRule::LastWriter : ruleFor(key);
        if (rule == MergeRule::LastWriter) {
            out[key] = mine->second;
            continue;
        }
        double value = asDouble(mine->second);
        if (rule == MergeRule::Delta) {
            // Adds only this process's own change: base 10, 15 here and 12 on the disk give 12 +
            // (15 - 10) = 17. A key without a base counts from 0.
            auto base = base_.find(key);
            const double from = base == base_.end() ? 0.0 : asDouble(base->second);
            value = asDouble(there->second) + (value - from);
        } else {
            // std::max keeps its first argument when the comparison is false, so a NaN on the disk
            // loses to a number set here.
            value = std::max(value, asDouble(there->second));
        }
        // The result takes the type set here. For an int a fraction is cut off, and the clamp and
        // the NaN test come before the cast because casting such values is undefined.
        if (std::holds_alternative<int>(mine->second)) {
            const double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            out[key] = static_cast<int>(std::isnan(value) ? 0.0 : std::clamp(value, lo, hi));
        } else {
            out[key] = static_cast<float>(value);
        }
    }
    // Runs after the loop above, which assigns whole values and would overwrite a refund already
    // added to a changed balance.
    for (const auto& [key, paid] : refunds) {
        auto it = out.find(key);
        if (it == out.end()) {
            out[key] = static_cast<float>(paid);
        } else if (std::holds_alternative<int>(it->second)) {
            const double sum = std::get<int>(it->second) + paid;
            it->second = static_cast<int>(std::clamp<double>(
                sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        } else {
            it->second = static_cast<float>(std::get<float>(it->second) + paid);
        }
    }
    return out;
}

std::string SettingsStore::serialize(const Values& values, const json& unread) const {
    json root = unread.is_object() ? unread : json::object();
    // Indexing adds a missing section as null, which becomes an empty object below, so both
    // sections are written even when empty. Adding "float" leaves the `ints` reference valid
    // because json keeps its members in a std::map.
    json& ints = root["int"];
    json& floats = root["float"];
    if (!ints.is_object()) ints = json::object();
    if (!floats.is_object()) floats = json::object();
    for (const auto& [key, value] : values) {
        const bool isInt = std::holds_alternative<int>(value);
        // A key set here takes the place of what the other section held under it; a key this
        // process left alone keeps it.
        if (changed_.contains(key)) (isInt ? floats : ints).erase(key);
        if (isInt)
            ints[key] = std::get<int>(value);
        else
            floats[key] = floatToJson(std::get<float>(value));
    }
    return root.dump(2) + "\n";
}

bool SettingsStore::saveFailed(const std::string& reason) {
    ++failures_;
    // Repeats of the same reason are counted but not logged, so a disk that stays full gives one
    // line, not one per retry. A successful save clears `failure_`, after which the reason is
    // logged again.
    if (reason != failure_) {
        log("settings not saved to " + quoted(file_) + ": " + escapeForLog(reason) +
            (failures_ > 1 ? "" : "; kept in memory and tried again later"));
        failure_ = reason;
    }
    return false;
}

bool SettingsStore::flushWhenDue(double now) {
    if (!dirty_) return true;
    // Holds back retries only: the first save after a change goes ahead at once. `now` must come
    // from the same clock, in seconds, on each call. A direct flush ignores this wait.
    if (failures_ > 0 && now < retryAt_) return false;
    if (flush()) return true;
    retryAt_ = now + retryDelay_;
    // Each failure doubles the wait up to the cap, so 4 seconds become 8; a successful flush sets
    // it back to the first value.
    retryDelay_ = std::min(retryDelay_ * 2.0, kMaxRetrySeconds);
    return false;
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    if (file_.empty()) return false;
    if (failureHook_ && !failureHook_(SaveStep::WriteTemp)) {
        log("settings save to " + quoted(file_) + " stopped before write by the failure hook");
        return false;
    }
    const fs::path target = atomicWriteTarget(file_, true);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return saveFailed("cannot create its folder (" + ec.message() + ")");
    }
    // Held until flush returns, so that no other process using this lock can save between the
    // reading below and the rename. Otherwise its changes would be missing from the merge and
    // lost.
    FolderLock lock(target.parent_path());
    if (!lock.locked()) return saveFailed("cannot lock its folder (" + lock.error() + ")");

    // What the file holds now: another process may have saved since this one read it.
    Contents disk;
    std::string problem;
    // Asked separately because readFile also succeeds for a missing file. Merging with that empty
    // result would keep only the changed keys and drop the rest of the settings.
    bool present = fs::exists(fs::symlink_status(target, ec));
    if (!readFile(disk, &problem)) {
        // A file that exists but cannot be read is not overwritten; the changes wait in memory for
        // the next try.
        if (!problem.starts_with("is corrupt")) return saveFailed("the file " + problem);
        setAside(problem);
        present = false;
    }
    // A file that is gone (or was set aside) gets all of this process's settings again.
    const Values values = present ? merged(disk.values) : values_;
    json unread = present ? disk.unread : unread_;

    AtomicWrite how;
    // Follows links just as `target` did, so the file replaced lies in the locked folder.
    how.throughLinks = true;
    if (failureHook_) {
        // The first step was asked above, before anything was touched.
        how.failureHook = [this](SaveStep step) {
            if (step == SaveStep::WriteTemp || failureHook_(step)) return true;
            // Indexed by the SaveStep value, so the names must stay in the order of the enum.
            static constexpr const char* kNames[] = {"write", "sync", "close", "rename"};
            log("settings save to " + quoted(file_) + " stopped before " +
                kNames[static_cast<int>(step)] + " by the failure hook");
            return false;
        };
    }
    std::string why;
    if (!writeFileAtomically(file_, serialize(values, unread), how, &why)) {
        // The hook's stops are told apart by their text alone, so this must match the reasons
        // writeFileAtomically gives. They do not count as failures and start no retry delay.
        if (why.find("failure hook") != std::string::npos) return false;
        return saveFailed(why);
    }
    if (failures_ > 0)
        log("settings saved to " + quoted(file_) + " after " + std::to_string(failures_) +
            " failed attempts");
    // Memory takes the merged result, so after a flush the getters can return values that another
    // process saved.
    values_ = values;
    // Must move along with `values_`: with the base left at 10 after a Delta save of 17, the next
    // change would add the old 5 again.
    base_ = values;
    unread_ = std::move(unread);
    changed_.clear();
    dirty_ = false;
    failure_.clear();
    failures_ = 0;
    retryDelay_ = kFirstRetrySeconds;
    return true;
}

}  // namespace engine
