// Checks the generated audio assets as the games will load them: read back from disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "asset_writer.h"
#include "dsp.h"
#include "effects.h"
#include "music.h"
#include "pieces.h"

namespace {

namespace fs = std::filesystem;
using namespace peepster::synth;

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    // Right for mono only, since the samples of all channels share one list. The tests assert one
    // channel before they use it.
    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Reads an unsigned little-endian number of up to four bytes, starting from the highest byte. The
// bytes 0x22 0x56 give 0x56, then 0x5622, which is 22050. The checked access throws when a field
// runs past the end of the file.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8U) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
    }
    return v;
}

/// Minimal RIFF reader: walks the chunks, so it fails loudly on a malformed header.
Wav readWav(const fs::path& path) {
    // A file that cannot be opened gives an empty string, which the length test below turns into
    // an exception.
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length test comes first because the later reads need those twelve bytes. The RIFF size
    // field leaves out the tag and the field itself, hence the 8 added before it is compared with
    // the file size.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 ||
        le(b, 4, 4) + 8 != b.size()) {
        throw std::runtime_error("not a RIFF/WAVE file: " + path.string());
    }
    Wav wav;
    bool haveData = false;
    // Chunks start after the 12-byte header, and each has an 8-byte head, a tag and a size, before
    // its body. Chunks of other kinds are stepped over.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = le(b, at + 4, 4);
        if (id == "fmt ") {
            // Format tag 1 is plain PCM. The offsets count from the chunk's head, so the body's
            // first field is at 8.
            if (le(b, at + 8, 2) != 1) {
                throw std::runtime_error("not PCM: " + path.string());
            }
            wav.channels = static_cast<int>(le(b, at + 10, 2));
            wav.sampleRate = static_cast<int>(le(b, at + 12, 4));
            wav.bitsPerSample = static_cast<int>(le(b, at + 22, 2));
        } else if (id == "data") {
            // Takes two bytes per sample, which fits the 16-bit depth the tests assert. An odd
            // last byte is left out.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(le(b, at + 8 + i, 2)));
            }
            haveData = true;
        }
        at += 8 + size;
    }
    // Only a missing chunk throws here; a data chunk of size zero gives an empty sample list.
    if (!haveData) {
        throw std::runtime_error("no data chunk: " + path.string());
    }
    return wav;
}

// Peak level relative to full scale: a peak of 16384 gives 20 * log10(0.5), about -6 dB. Samples
// are widened to int first, so -32768 has a valid absolute value. Pure silence gives minus
// infinity, which fails the lower bounds in the tests.
double peakDb(const Wav& w) {
    int peak = 0;
    for (const auto s : w.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return 20.0 * std::log10(peak / 32768.0);
}

// The average in sample steps, where a centred wave gives about 0. An empty list divides zero by
// zero, and the resulting NaN fails the comparison in the test.
double mean(const Wav& w) {
    double sum = 0.0;
    for (const auto s : w.samples) {
        sum += s;
    }
    return sum / static_cast<double>(w.samples.size());
}

// The assets are rendered to disk once for the whole suite and shared, so its tests must only read
// them.
class SynthAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string dir = ::testing::TempDir() + "peepster_synth_XXXXXX";
        // The call replaces the X characters in place, so it needs the string's own buffer, and
        // the string then holds the real folder name.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        root_ = dir;
        writeAllAssets(root_);
    }

    static void TearDownTestSuite() { fs::remove_all(root_); }

    static Wav load(const std::string& relative) { return readWav(root_ / relative); }

    static inline fs::path root_;
};

TEST_F(SynthAssets, MusicLoopsAreWholeBarsLevelledAndSeamless) {
    const auto& pieces = backgroundPieces();
    ASSERT_EQ(pieces.size(), 11U);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The index is padded to two digits: 3 gives BGM_03.wav and 10 gives BGM_10.wav.
        const std::string name = (i < 10 ? "BGM_0" : "BGM_") + std::to_string(i) + ".wav";
        SCOPED_TRACE(name);
        const Wav w = load("BackgroundMusic/" + name);
        ASSERT_EQ(w.channels, 1);
        ASSERT_EQ(w.sampleRate, 22050);
        ASSERT_EQ(w.bitsPerSample, 16);
        EXPECT_GE(w.seconds(), 20.0);
        EXPECT_LE(w.seconds(), 40.0);

        const Piece& p = pieces[i];
        // Seconds times beats per minute over 60 gives beats, and dividing by the beats in a bar
        // gives bars. At 120 bpm with four beats, 32 s makes 64 beats, or 16 bars.
        const double bars = w.seconds() * p.bpm / (60.0 * p.beatsPerBar);
        EXPECT_NEAR(bars, std::round(bars), 1e-3) << "the loop must end on a bar line";
        EXPECT_NEAR(peakDb(w), -3.0, 0.1);
        EXPECT_LT(std::abs(mean(w)), 5.0) << "DC offset";

        // Across the loop point the wave must bend no more sharply than it does elsewhere:
        // compare the second difference at the seam with the typical one.
        const auto& s = w.samples;
        const std::size_t n = s.size();
        double sumSq = 0.0;
        // The second difference is zero on a straight line and grows with the bend: 10, 20, 30
        // gives 0, while 10, 20, 10 gives -20. The two end samples lack a neighbour, so n - 2
        // terms are summed, matching the divisor below.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const double d2 = s[k + 1] - 2.0 * s[k] + s[k - 1];
            sumSq += d2 * d2;
        }
        const double typical = std::sqrt(sumSq / static_cast<double>(n - 2));
        // Treats the last sample as the middle one and the first as its successor, the order in
        // which a looping player reaches them.
        const double seam = std::abs(s[0] - 2.0 * s[n - 1] + s[n - 2]);
        EXPECT_LT(seam, 3.0 * typical);
    }
}

TEST_F(SynthAssets, PiecesDifferInTempoKeyOrScale) {
    std::set<std::tuple<int, int, int, std::array<int, 7>>> seen;
    for (const Piece& p : backgroundPieces()) {
        // The tonic is reduced to its pitch class, so the same key an octave apart, such as 48 and
        // 60, still counts as equal. Inserting a combination that is already there reports false.
        EXPECT_TRUE(seen.insert({p.bpm, p.beatsPerBar, p.tonicMidi % 12, p.mode}).second)
            << "two loops share tempo, metre, key and scale";
    }
}

TEST_F(SynthAssets, SoundEffectsHaveTheirLengthsAndSilentEnds) {
    struct Case {
        const char* path;
        double minSeconds;
        double maxSeconds;
    };
    // The bird's hit and die lengths pace the restart after a crash.
    const std::vector<Case> cases{
        {"Sounds/Bird/flap.wav", 0.08, 0.16},
        {"Sounds/Bird/score.wav", 0.2, 0.4},
        {"Sounds/Bird/hit.wav", 0.3, 0.4},
        {"Sounds/Bird/die.wav", 0.5, 0.7},
        {"Sounds/Skyhop/jump.wav", 0.1, 0.2},
        {"Sounds/Skyhop/death.wav", 0.4, 0.6},
        {"Sounds/Skyhop/diamond.wav", 0.2, 0.4},
        {"Sounds/Skyhop/click.wav", 0.04, 0.08},
        {"Sounds/UI/click.wav", 0.03, 0.08},
        {"Sounds/Helicopter/shoot.wav", 0.05, 1.0},
        {"Sounds/Helicopter/explosion.wav", 0.05, 1.0},
        {"Sounds/Helicopter/coin.wav", 0.05, 1.0},
        // The helicopter game's sound manager, one per source.
        {"Sounds/RotorAce/getCoin.wav", 0.04, 1.5},
        {"Sounds/RotorAce/click.wav", 0.04, 1.5},
        {"Sounds/RotorAce/playerExplode.wav", 0.04, 1.5},
        {"Sounds/RotorAce/chopGoingLoop.wav", 0.04, 1.5},
        {"Sounds/RotorAce/enemyShootSinger.wav", 0.04, 1.5},
        {"Sounds/RotorAce/enemyShootSpread.wav", 0.04, 1.5},
        {"Sounds/RotorAce/enemyShootRocket.wav", 0.04, 1.5},
        {"Sounds/RotorAce/rescue.wav", 0.04, 1.5},
        {"Sounds/RotorAce/explodeTower.wav", 0.04, 1.5},
        {"Sounds/RotorAce/enemySmallExplode.wav", 0.04, 1.5},
        {"Sounds/RotorAce/enemyMediumExplode.wav", 0.04, 1.5},
        {"Sounds/RotorAce/shootHitEnemy.wav", 0.04, 1.5},
        {"Sounds/RotorAce/victory.wav", 0.04, 1.5},
        {"Sounds/RotorAce/nextStep.wav", 0.04, 1.5},
        {"Sounds/RotorAce/gamesucess.wav", 0.04, 1.5},
        {"Sounds/RotorAce/playagain.wav", 0.04, 1.5},
        {"Sounds/RotorAce/great.wav", 0.04, 1.5},
        {"Sounds/RotorAce/boy.wav", 0.04, 1.5},
        {"Sounds/RotorAce/readygo.wav", 0.04, 1.5},
        {"Sounds/RotorAce/girl.wav", 0.04, 1.5},
        {"Sounds/RotorAce/welcome.wav", 0.04, 1.5},
        {"Sounds/RotorAce/takeDamage.wav", 0.04, 1.5},
    };
    // A new effect without a row in the table fails here, so none goes unmeasured.
    EXPECT_EQ(soundEffects().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Wav w = load(c.path);
        ASSERT_EQ(w.channels, 1);
        ASSERT_EQ(w.sampleRate, 22050);
        ASSERT_EQ(w.bitsPerSample, 16);
        EXPECT_GE(w.seconds(), c.minSeconds);
        EXPECT_LE(w.seconds(), c.maxSeconds);
        const double peak = peakDb(w);
        // The upper bound leaves 0.1 dB above -3 dB, the level the music loops are held to.
        EXPECT_LE(peak, -2.9);
        EXPECT_GE(peak, -12.0) << "too quiet to hear over the music";
        // One-shots start and stop at silence, or they click.
        EXPECT_LE(std::abs(w.samples.front()), 16);
        // Sixteen steps out of 32768 lie about 66 dB below full scale.
        EXPECT_LE(std::abs(w.samples.back()), 16);
    }
}

TEST(SynthDeterminism, RenderingTwiceGivesTheSameSamples) {
    const auto& pieces = backgroundPieces();
    // The shortest piece keeps the double rendering brief, while every effect is rendered twice.
    // State carried from one call to the next would make the two results differ.
    const Piece& piece = *std::min_element(
        pieces.begin(), pieces.end(),
        [](const Piece& a, const Piece& b) { return pieceSeconds(a) < pieceSeconds(b); });
    EXPECT_EQ(renderPiece(piece), renderPiece(piece));
    for (const SoundEffect& e : soundEffects()) {
        EXPECT_EQ(e.render(), e.render()) << e.path;
    }
}

TEST(SynthErrors, UnwritableRootThrows) {
    std::string dir = ::testing::TempDir() + "peepster_synth_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Unlike a folder without write permission, a file in the way stops even a superuser, so the
    // failure does not depend on who runs the test.
    const fs::path blocker = fs::path(dir) / "file";
    std::ofstream(blocker) << "x";
    // A regular file where a directory has to go.
    EXPECT_THROW(writeAllAssets(blocker / "assets"), std::runtime_error);
    fs::remove_all(dir);
}

}  // namespace
