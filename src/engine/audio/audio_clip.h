#pragma once
// A sound resource: what a file holds and how long it plays. Clips are shared (every source that
// plays one holds the same object), so they live as std::shared_ptr<AudioClip>.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A loaded sound. Its length comes from the file's header, so it is the same with or without
/// an audio device; decoded samples exist only while a device is open.
class AudioClip {
public:
    /// A clip of `seconds` from `file`, without samples. `resourcePath` is how it was asked for.
    AudioClip(std::string resourcePath, std::filesystem::path file, double seconds);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without folder or extension ("flap" for "Sounds/Bird/flap").
    const std::string& name() const { return name_; }
    /// The resource path it was loaded by.
    const std::string& resourcePath() const { return resourcePath_; }
    /// The file it was read from.
    const std::filesystem::path& path() const { return path_; }
    /// Length in seconds (0 if the file did not tell).
    float length() const { return static_cast<float>(seconds_); }
    /// The same in full precision, for timing.
    double seconds() const { return seconds_; }

    // Backend internals: decoded samples for the open device (type known to the backend only).
    bool hasSamples() const { return samples_ != nullptr; }
    void* samples() const { return samples_.get(); }
    void setSamples(std::shared_ptr<void> samples) { samples_ = std::move(samples); }
    void setSeconds(double seconds) { seconds_ = seconds; }

private:
    std::string resourcePath_;
    std::string name_;
    std::filesystem::path path_;
    double seconds_;
    std::shared_ptr<void> samples_;
};

}  // namespace engine
