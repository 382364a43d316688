#pragma once

#include <filesystem>

namespace peepster::synth {

/// Synthesises every music loop (BackgroundMusic/BGM_00.wav to BGM_10.wav) and sound effect
/// (Sounds/...) under `assetRoot`, creating directories as needed. Throws on any failure.
void writeAllAssets(const std::filesystem::path& assetRoot);

}  // namespace peepster::synth
