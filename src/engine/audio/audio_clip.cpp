/*
 * Sets up a clip's name and length; samples are attached separately through setSamples().
 */
#include "engine/audio/audio_clip.h"

namespace engine {

AudioClip::AudioClip(std::string resourcePath, std::filesystem::path file, double seconds)
    : resourcePath_(std::move(resourcePath)), path_(std::move(file)), seconds_(seconds) {
    const size_t slash = resourcePath_.rfind('/');
    // Without a slash the whole path becomes the name.
    name_ = slash == std::string::npos ? resourcePath_ : resourcePath_.substr(slash + 1);
}

}  // namespace engine
