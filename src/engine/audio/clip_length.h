#pragma once
// The length of a sound file read from its headers alone, without decoding a sample: headless
// runs load every clip this way, and a long music track costs a few hundred bytes of reading.

#include <filesystem>
#include <istream>
#include <string>

namespace engine {

/// What the headers of a sound file tell about its length.
struct ClipLength {
    enum class Status {
        Known,    ///< `seconds` is the length
        Unknown,  ///< a sound file, but its headers do not give the length
        Invalid,  ///< not a sound file we can play
    };
    Status status = Status::Invalid;
    double seconds = 0.0;
    /// Why the length is unknown or the file invalid.
    std::string reason;
};

/// Reads the length of a RIFF/WAVE or Ogg (Vorbis, Opus) file, chosen by its first bytes.
ClipLength readClipLength(const std::filesystem::path& file);

/// The length of a RIFF/WAVE stream of `size` bytes: data bytes / (channels x bytes per sample x
/// rate) for PCM, a-law, mu-law and float data, the fact chunk's frame count for other encodings.
/// A data chunk that claims more than the stream holds counts what is there.
ClipLength readWavLength(std::istream& in, uint64_t size);

/// The length of an Ogg Vorbis or Opus stream of `size` bytes: the last page's granule position
/// over the sample rate of the identification header.
ClipLength readOggLength(std::istream& in, uint64_t size);

}  // namespace engine
