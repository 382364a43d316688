#pragma once

#include <filesystem>
#include <vector>

namespace peepster::synth {

/// Writes `samples` (nominally in [-1, 1]; clamped) as a 16-bit PCM mono WAV file at
/// `sampleRate`. Throws std::runtime_error if the file cannot be written.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace peepster::synth
