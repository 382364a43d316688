/*
 * Builds small WAV and Ogg files byte by byte, writes them into a temporary asset folder and
 * checks what the engine loads and plays from them. The byte helpers nest, from little-endian
 * numbers through chunks or pages to whole files, and the fixture puts one of these, a 0.4 s blip,
 * on disk before it starts an engine and loads it. Playback is driven by stepping that engine in
 * frames of 0.1 s, so no test waits for real sound. Each test runs once with the silent backend
 * and once with the mixer on a dummy driver.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Low bytes of the value, least significant first: le(0x0102, 2) gives 02 01. Higher bits are
// dropped without notice.
std::string le(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// The size field counts the body alone, not the pad byte an odd body gets: "abc" claims 3 and
// takes 8 + 3 + 1 = 12 bytes. A claimedSize of 0 stands for the real size, so a false claim of
// zero cannot be made here.
std::string chunk(const std::string& id, const std::string& body, uint32_t claimedSize = 0) {
    std::string out = id + le(claimedSize ? claimedSize : body.size(), 4) + body;
    if (body.size() % 2) out += '\0';
    return out;
}

std::string fmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per frame, with the bits rounded up to whole bytes: 2 channels of 16 bits give 4, and
    // at 8000 Hz that makes 32000 bytes per second in the rate field.
    const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    return le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) +
           le(bits, 2);
}

// The outer size covers "WAVE" and the chunks but not the 8 bytes before them, hence the 4.
std::string riff(const std::string& chunks) {
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

/// Silence of `seconds` in plain PCM.
std::string pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, double seconds) {
    // Rounding to whole frames first keeps a product like 0.2 * 11025 from losing a frame to
    // floating point, and multiplying afterwards keeps the data a whole number of frames: 0.4 s at
    // 8000 Hz is 3200 frames, or 6400 bytes in 16-bit mono.
    const auto bytes = static_cast<size_t>(seconds * rate + 0.5) * channels * (bits / 8);
    // 8-bit PCM is unsigned, so its silence is the midpoint 0x80; wider samples are signed and
    // rest at 0.
    return riff(chunk("fmt ", fmtBody(1, channels, rate, bits)) +
                chunk("data", std::string(bytes, bits == 8 ? '\x80' : '\0')));
}

/// An Ogg page holding one packet; only headers matter to the length.
std::string oggPage(uint64_t granule, const std::string& packet) {
    // Zero bytes are built with std::string(1, '\0') because a zero inside a plain literal would
    // end it. The packet's size goes into a single segment byte, so a packet must stay below 255
    // bytes. The checksum is left 0.
    return "OggS" + std::string(1, '\0') + std::string(1, '\0') + le(granule, 8) + le(7, 4) +
           le(0, 4) + le(0, 4) + std::string(1, '\1') +
           std::string(1, static_cast<char>(packet.size())) + packet;
}

// The sample rate comes after the version and the channel count. Together with the last page's
// granule it gives the length: 22050 / 44100 = 0.5 s.
std::string vorbisId(uint32_t rate) {
    return "\x01vorbis" + le(0, 4) + std::string(1, '\2') + le(rate, 4) + std::string(11, '\0');
}

enum class Output { Silent, Mixer };
// GoogleTest finds this by argument type, so it has to stay in the namespace of Output; without it
// a failure would show the bare value.
void PrintTo(Output o, std::ostream* os) {
    *os << (o == Output::Silent ? "silent backend" : "SDL_mixer backend");
}

/// An engine whose asset root is a fresh folder of generated sounds.
class AudioTest : public ::testing::TestWithParam<Output> {
protected:
    // Order matters: the driver variable is set before the engine can open its audio, and the blip
    // is on disk before it is loaded. The fatal assertion at the end keeps a test body from
    // running without a clip.
    void SetUp() override {
        Log::setStderr(false);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // the mixer runs, but never on a real device
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the name, so the folder is cleared before use as well as afterwards.
        root_ = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        write("Sounds/blip.wav", pcmWav(1, 8000, 16, 0.4));
        EngineConfig config;
        config.assetRoot = root_;
        config.silentAudio = GetParam() == Output::Silent;
        engine_ = std::make_unique<Engine>(config);
        blip_ = audio().loadClip("Sounds/blip");
        ASSERT_NE(blip_, nullptr);
    }
    // The engine goes first, while its files still exist and its log is still off stderr. The
    // fixture's own reference to the blip outlives it.
    void TearDown() override {
        engine_.reset();
        fs::remove_all(root_);
        Log::setStderr(true);
    }

    void write(const std::string& relative, const std::string& bytes) {
        fs::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a test loads the file.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    AudioSystem& audio() { return engine_->audio(); }
    GameObject& object(const std::string& name = "speaker") {
        return engine_->loadedScenes().front()->createObject(name);
    }
    // Every call makes a new object, but all sources share one clip. Nothing plays until a test
    // calls play().
    AudioSource& source(bool loop = false) {
        auto& s = object().addComponent<AudioSource>();
        s.clip = blip_;
        s.loop = loop;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step(0.1);
    }

    LogCapture log_;  // from before the engine starts
    fs::path root_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<AudioClip> blip_;
};

TEST_P(AudioTest, SaysOnceThatSoundIsOffOnlyWhenItIs) {
    const bool silent = GetParam() == Output::Silent;
    EXPECT_EQ(audio().audible(), !silent);
    EXPECT_EQ(log_.count("audio: sound is off (silent mode)"), silent ? 1 : 0);
    EXPECT_FALSE(log_.contains("no audio device"));
}

TEST_P(AudioTest, ClipsKnowTheirLengthFromTheHeaders) {
    struct Case {
        std::string file;
        std::string bytes;
        std::optional<double> length;  // none: no clip
    };
    // The 22 counts the bytes after it: 2 + 4 + 2 + 14. The last piece is given its length because
    // its leading zeros would otherwise end the string at once.
    std::string extensible =
        fmtBody(0xFFFE, 2, 8000, 16) + le(22, 2) + le(16, 2) + le(3, 4) + le(1, 2) +
        std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // Lengths follow from data bytes / frame size / rate: the padded file has 4800 / 2 / 8000 =
    // 0.3 s. No value means that no clip comes back, while 0.0 means a clip whose length could not
    // be told.
    const std::vector<Case> cases = {
        {"pcm8_stereo.wav", pcmWav(2, 11025, 8, 0.2), 0.2},
        {"float_stereo.wav",
         riff(chunk("fmt ", fmtBody(3, 2, 44100, 32)) + chunk("data", std::string(4410 * 8, '\0'))),
         0.1},
        {"extensible.wav",
         riff(chunk("fmt ", extensible) + chunk("data", std::string(8000 * 2, '\0'))), 0.5},
        // An odd-sized chunk before the format is padded to an even size.
        {"padded_chunk.wav",
         riff(chunk("LIST", "abc") + chunk("fmt ", fmtBody(1, 1, 8000, 16)) +
              chunk("data", std::string(4800, '\0'))),
         0.3},
        // A data chunk that claims more than the file holds counts what is there.
        {"truncated.wav",
         riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) +
              chunk("data", std::string(3200, '\0'), 0xFFFFFFFF)),
         0.2},
        {"no_data.wav", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16))), std::nullopt},
        {"text.wav", "just some text, no sound", std::nullopt},
        {"vorbis.ogg", oggPage(0, vorbisId(44100)) + oggPage(22050, "audio"), 0.5},
        {"flac.ogg", oggPage(0, std::string("\x7F") + "FLAC" + std::string(20, '\0')),
         0.0},  // length logged as unknown
    };
    // All files are in place before the first load, since a failed load is remembered too.
    for (const Case& c : cases) write("Sounds/" + c.file, c.bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clips are asked for without their extension, so the base names in the table must differ.
        const std::string path = "Sounds/" + c.file.substr(0, c.file.find('.'));
        auto clip = audio().loadClip(path);
        // Fatal, because the length is dereferenced below for every clip that loaded.
        ASSERT_EQ(clip != nullptr, c.length.has_value());
        EXPECT_EQ(audio().loadClip(path), clip);  // cached, failures too
        if (!clip) continue;
        EXPECT_NEAR(clip->length(), *c.length, 1e-6);
        // The Ogg files here hold headers and no real audio, so decoding is checked on the WAV
        // files alone.
        if (c.file.ends_with(".wav")) {
            EXPECT_EQ(clip->hasSamples(), audio().audible());  // decoded only for a device
        }
        EXPECT_EQ(clip->name(), c.file.substr(0, c.file.find('.')));
        EXPECT_EQ(clip->path(), root_ / "Sounds" / c.file);
    }
    // One line although the file was asked for twice: the second answer came from the cache.
    EXPECT_EQ(log_.count("audio: length of " + (root_ / "Sounds/flac.ogg").string() +
                         " unknown (Ogg stream is neither Vorbis nor Opus); it counts as 0 s"),
              1);
    EXPECT_FLOAT_EQ(blip_->length(), 0.4f);
    EXPECT_EQ(audio().loadClip("Sounds/missing"), nullptr);
    EXPECT_EQ(audio().loadClip("../Sounds/blip"), nullptr);
}

TEST_P(AudioTest, PlaysForTheClipLengthOfFrameTime) {
    struct Case {
        bool loop;
        int frames;  // of 0.1 s, on a 0.4 s clip
        bool playing;
        float time;
    };
    // The clip ends in the frame that reaches 0.4 s and its time goes back to 0. A loop wraps
    // instead: 41 frames are 4.1 s, ten rounds of 0.4 s and 0.1 s more.
    for (const Case& c :
         {Case{false, 0, true, 0.f}, Case{false, 3, true, 0.3f}, Case{false, 4, false, 0.f},
          Case{true, 4, true, 0.f}, Case{true, 6, true, 0.2f}, Case{true, 41, true, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", " << c.frames << " frames");
        AudioSource& s = source(c.loop);
        s.play();
        frames(c.frames);
        EXPECT_EQ(s.isPlaying(), c.playing);
        EXPECT_NEAR(s.time(), c.time, 1e-4);
        // In the third case the source has already ended by itself, so this also covers stop() on
        // a silent source.
        s.stop();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.f);
    }
    EXPECT_EQ(audio().playingCount(), 0u);
}

TEST_P(AudioTest, PlayRestartsFromTheStart) {
    AudioSource& s = source();
    s.play();
    frames(2);
    // Two frames in, the restart sets the clock back: three more frames reach 0.3 s, where without
    // it the clip would have ended after two. The count at the end shows that no second entry was
    // left behind.
    s.play();
    EXPECT_EQ(s.time(), 0.f);
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().playingCount(), 0u);
}

/// Plays its source from inside a frame, as game code does.
class PlayInUpdate : public Component {
public:
    void update() override {
        // Guarded by the flag, since a play() in each frame would restart the clip before it could
        // end.
        if (!done_) getComponent<AudioSource>()->play();
        done_ = true;
    }

private:
    bool done_ = false;
};

// Started inside the first frame, the source is still at 0 when that frame ends, so it takes four
// further frames to use up 0.4 s.
TEST_P(AudioTest, TheFrameThatStartsASourceDoesNotCount) {
    AudioSource& s = source();
    s.gameObject().addComponent<PlayInUpdate>();
    frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.f);
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioTest, NothingPlaysWithoutAClipOrAnActiveSource) {
    AudioSource& none = object().addComponent<AudioSource>();
    none.play();
    EXPECT_FALSE(none.isPlaying());

    AudioSource& inactive = source();
    inactive.gameObject().setActive(false);
    inactive.play();
    EXPECT_FALSE(inactive.isPlaying());
    EXPECT_EQ(audio().playingCount(), 0u);
}

// The sources loop, so none of them can end by running out.
TEST_P(AudioTest, LeavingTheSceneStopsTheSource) {
    AudioSource& deactivated = source(true);
    AudioSource& disabled = source(true);
    AudioSource& destroyed = source(true);
    AudioSource& reclipped = source(true);
    for (AudioSource* s : {&deactivated, &disabled, &destroyed, &reclipped}) s->play();
    frames(1);
    deactivated.gameObject().setActive(false);
    disabled.setEnabled(false);
    engine_->destroy(destroyed.gameObject());
    reclipped.clip = audio().loadClip("Sounds/blip_other");  // another clip (here none) stops it
    EXPECT_FALSE(deactivated.isPlaying());
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_FALSE(reclipped.isPlaying());
    // Destruction waits for the end of a frame. The destroyed source is not asked afterwards, as
    // its reference is dead by then; the playing count covers it.
    frames(1);
    EXPECT_EQ(audio().playingCount(), 0u);

    deactivated.gameObject().setActive(true);
    EXPECT_FALSE(deactivated.isPlaying());  // it does not resume by itself
    deactivated.gameObject().setActive(false);
    deactivated.playOnAwake = true;
    deactivated.gameObject().setActive(true);
    EXPECT_TRUE(deactivated.isPlaying());
}

TEST_P(AudioTest, CopiesTakeTheConfigurationNotThePlayState) {
    AudioSource& s = source(true);
    s.volume = 0.25f;
    s.play();
    frames(1);
    GameObject* copy = engine_->instantiate(s.gameObject());
    auto* c = copy->getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, blip_);
    EXPECT_TRUE(c->loop);
    EXPECT_EQ(c->volume, 0.25f);
    // Had the copy taken playOnAwake as true, it could start by itself and the next check would
    // mean nothing.
    EXPECT_FALSE(c->playOnAwake);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(s.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioTest, ::testing::Values(Output::Silent, Output::Mixer),
                         [](const auto& info) {
                             return info.param == Output::Silent ? "Silent" : "Mixer";
                         });

}  // namespace
}  // namespace engine
