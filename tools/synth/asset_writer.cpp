/*
 * Renders each background piece and sound effect in turn and writes it as a WAV file under the
 * asset root. writeAllAssets goes through the two lists, and writeFile makes the target folder
 * before handing the samples to writeWav. The first failure to create a folder throws and ends the
 * run, leaving files already written in place.
 */
#include "asset_writer.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "dsp.h"
#include "effects.h"
#include "music.h"
#include "pieces.h"
#include "wav_writer.h"

namespace peepster::synth {

namespace {

void writeFile(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw std::runtime_error("cannot create " + path.parent_path().string() + ": " +
                                 error.message());
    }
    writeWav(path, samples, kSampleRate);
}

}  // namespace

void writeAllAssets(const std::filesystem::path& assetRoot) {
    // Fail before a second of synthesis is spent if the root itself is unusable.
    std::error_code error;
    std::filesystem::create_directories(assetRoot, error);
    if (error) {
        throw std::runtime_error("cannot create " + assetRoot.string() + ": " + error.message());
    }
    const auto& pieces = backgroundPieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Pads to two digits: 3 gives BGM_03.wav, 10 gives BGM_10.wav.
        const std::string name = (i < 10 ? "BGM_0" : "BGM_") + std::to_string(i) + ".wav";
        writeFile(assetRoot / "BackgroundMusic" / name, renderPiece(pieces[i]));
    }
    for (const SoundEffect& effect : soundEffects()) {
        writeFile(assetRoot / effect.path, effect.render());
    }
}

}  // namespace peepster::synth
