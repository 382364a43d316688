/*
 * Fills two typed maps from one JSON file when the store is built, answers lookups from memory,
 * and writes the maps back when flush() finds the dirty flag set. Loading is all or nothing: a
 * problem found while parsing empties both maps. A key lives in at most one map, which the setters
 * maintain and the parser demands. Saving goes through a sibling temporary file with the hook
 * asked before each step, and the flag drops only after the rename.
 */
#include "engine/platform/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/platform/assets.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so those floats are written as these texts.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

std::string quoted(const std::filesystem::path& path) {
    // Appended rather than "\"" + ... to keep GCC 12's -Wrestrict false positive away at -O2.
    std::string text(1, '"');
    text += escapeForLog(path.string());
    text += '"';
    return text;
}

std::string errorText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

const char* stepName(SaveStep step) {
    switch (step) {
        case SaveStep::WriteTemp:
            return "write";
        case SaveStep::Sync:
            return "sync";
        case SaveStep::Close:
            return "close";
        case SaveStep::Rename:
            return "rename";
    }
    return "?";
}

// Widening to double is exact, so a finite value survives the round trip: 0.1f is written as
// 0.10000000149011612 and narrows back to the same float.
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
    // Whole numbers pass too, so a hand-written 1 in the float section loads as 1.0.
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // The range is checked before narrowing, because casting a double such as 1e39 to float would
    // be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// The parser stores non-negative integers as unsigned, and is_number_integer() is true for those
// as well, so the unsigned test comes first. 3000000000 is refused as too large, and 3.0 is
// refused because it is a floating-point number.
std::optional<int> intFromJson(const json& value) {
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
    return std::nullopt;
}

// Reads the file's text into the two maps; returns why it is not a settings file, or nothing.
std::optional<std::string> parseSettings(const std::string& text,
                                         std::map<std::string, int, std::less<>>& ints,
                                         std::map<std::string, float, std::less<>>& floats) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception&) {
        return text.empty() ? "empty file" : "not valid JSON (truncated?)";
    }
    if (!root.is_object()) return "the top level is not an object";
    // Both sections are checked before any entry is read. Either one may be absent, but an unknown
    // name rejects the whole file.
    for (const auto& [section, entries] : root.items()) {
        if (section != "int" && section != "float") return "unknown section \"" + section + "\"";
        if (!entries.is_object()) return "section \"" + section + "\" is not an object";
    }
    // Asked first because operator[] on a mutable object would insert a null for a missing
    // section.
    if (root.contains("int")) {
        for (const auto& [key, value] : root["int"].items()) {
            std::optional<int> i = intFromJson(value);
            if (!i) return "int \"" + key + "\" is not a 32-bit integer";
            ints.emplace(key, *i);
        }
    }
    if (root.contains("float")) {
        for (const auto& [key, value] : root["float"].items()) {
            std::optional<float> f = floatFromJson(value);
            if (!f) return "float \"" + key + "\" is not a float";
            // The ints are already complete here, so this one check finds every key used in both
            // sections. Returning now leaves the maps partly filled, and the caller must clear
            // them.
            if (ints.contains(key)) return "key \"" + key + "\" is both an int and a float";
            floats.emplace(key, *f);
        }
    }
    return std::nullopt;
}

// write() may take only part of the data: if 60 of 100 bytes go out, the loop retries with the
// remaining 40. A call interrupted by a signal is repeated. On false, errno still holds the cause
// for the caller.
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
void syncFolder(const std::filesystem::path& folder) {
    // A settings path without a folder part gives an empty path here, which means the current
    // directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

// The suffix is appended to the file name, so "prefs.json" becomes "prefs.json.tmp" in the same
// folder. Being on the same file system is what lets the final rename replace the file atomically.
std::filesystem::path SettingsStore::tempFile() const {
    std::filesystem::path temp = file_;
    temp += ".tmp";
    return temp;
}

void SettingsStore::load() {
    std::error_code ec;
    // An interrupted save left at most this file behind; the settings file itself is intact.
    std::filesystem::remove(tempFile(), ec);

    // A missing file can also set the error code, so not_found is tested before ec; otherwise a
    // first run would be logged as a read failure.
    const std::filesystem::file_status status = std::filesystem::status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (ec || !std::filesystem::is_regular_file(status)) {
        log("settings file " + quoted(file_) + " cannot be read (" +
            (ec ? ec.message() : std::string("not a regular file")) + "), starting empty");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in.is_open()) {
        log("settings file " + quoted(file_) + " cannot be opened, starting empty");
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();

    std::optional<std::string> problem = parseSettings(text, ints_, floats_);
    if (!problem) return;
    // Parsing may have stored some entries before it met the problem. The dirty flag stays false,
    // so flush() writes nothing until a setter changes something.
    ints_.clear();
    floats_.clear();
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    // On success this also resets ec, which the message below relies on to tell whether the file
    // was moved.
    std::filesystem::rename(file_, aside, ec);  // replaces an older one
    log("settings file " + quoted(file_) + " is corrupt (" + escapeForLog(*problem) + "), " +
        (ec ? "could not be moved aside (" + ec.message() + ")"
            : "kept aside as " + quoted(aside)) +
        ", starting empty");
}

int SettingsStore::getInt(std::string_view key, int def) const {
    // The maps' transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? def : it->second;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

// The default dump() throws on invalid UTF-8. Testing each key before it is stored keeps that
// exception out of serialize(), where one bad key would stop the whole save.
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

void SettingsStore::setInt(std::string_view key, int value) {
    if (!acceptKey(key)) return;
    // A float under the same key must go first, or the saved file would hold the key in both
    // sections and be rejected on the next load.
    if (auto f = floats_.find(key); f != floats_.end()) {
        floats_.erase(f);
        dirty_ = true;
    }
    // try_emplace leaves an existing value alone, so the next line still compares with the old
    // one: setting 3 over 3 changes nothing, while 4 over 3 marks the store dirty.
    auto [it, inserted] = ints_.try_emplace(std::string(key), value);
    if (inserted || it->second != value) dirty_ = true;
    it->second = value;
}

void SettingsStore::setFloat(std::string_view key, float value) {
    if (!acceptKey(key)) return;
    if (auto i = ints_.find(key); i != ints_.end()) {
        ints_.erase(i);
        dirty_ = true;
    }
    auto [it, inserted] = floats_.try_emplace(std::string(key), value);
    // NaN never equals itself, so a NaN write always counts as a change: harmless.
    if (inserted || !(it->second == value)) dirty_ = true;
    it->second = value;
}

// The key needs no UTF-8 check, since an invalid one never got into either map.
void SettingsStore::deleteKey(std::string_view key) {
    if (auto i = ints_.find(key); i != ints_.end()) {
        ints_.erase(i);
        dirty_ = true;
    }
    if (auto f = floats_.find(key); f != floats_.end()) {
        floats_.erase(f);
        dirty_ = true;
    }
}

// Both sections are written even when empty, and keys come out sorted, so equal contents give
// identical text.
std::string SettingsStore::serialize() const {
    json root = {{"int", json::object()}, {"float", json::object()}};
    for (const auto& [key, value] : ints_) root["int"][key] = value;
    for (const auto& [key, value] : floats_) root["float"][key] = floatToJson(value);
    return root.dump(2) + "\n";
}

// The result is the reverse of the hook's: true means the save must stop. Without a hook it is
// false.
bool SettingsStore::stoppedBefore(SaveStep step) {
    if (!failureHook_ || failureHook_(step)) return false;
    log("settings save to " + quoted(file_) + " stopped before " + stepName(step) +
        " by the failure hook");
    return true;
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    const std::string text = serialize();
    const std::filesystem::path temp = tempFile();
    // For real errors, unlike a stop by the hook. Removal uses its own error code, and dirty_ is
    // left set for the next attempt.
    auto fail = [&](std::string_view what, const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        log("settings not saved to " + quoted(file_) + ": " + std::string(what) + " (" + reason +
            ")");
        return false;
    };

    // A stop by the hook leaves everything as a dead process would: an open file is closed by
    // the system, a written temporary file stays.
    if (stoppedBefore(SaveStep::WriteTemp)) return false;
    std::error_code ec;
    // A bare file name has no folder to create. An existing folder is no error, so ec is tested
    // rather than the returned bool.
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) return fail("cannot create its folder", ec.message());
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + quoted(temp), errorText(errno));
    if (!writeAll(fd, text)) {
        // Saved at once, because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + quoted(temp), errorText(err));
    }
    if (stoppedBefore(SaveStep::Sync)) {
        ::close(fd);
        return false;
    }
    // The content must reach the disk before the rename, or a power loss could leave the settings
    // name pointing at incomplete data.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot sync " + quoted(temp), errorText(err));
    }
    if (stoppedBefore(SaveStep::Close)) {
        ::close(fd);
        return false;
    }
    // A late write error can surface here, so it still prevents the rename.
    if (::close(fd) != 0) return fail("cannot close " + quoted(temp), errorText(errno));
    if (stoppedBefore(SaveStep::Rename)) return false;
    if (::rename(temp.c_str(), file_.c_str()) != 0)
        return fail("cannot rename " + quoted(temp) + " over it", errorText(errno));
    syncFolder(file_.parent_path());
    // Reached only once the new file is in place; a failed folder sync does not undo that.
    dirty_ = false;
    return true;
}

}  // namespace engine
