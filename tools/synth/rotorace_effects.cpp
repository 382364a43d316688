// The helicopter game's sounds: gunfire, explosions of three sizes, the rotor loop, pickups,
// the hangar and start cues, and short jingles. Built from a few shared recipes (tone sequences,
// filtered-noise blasts, sweeps) with their own parameters, so that each stays recognisable.

#include "rotorace_effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "canvas.h"
#include "dsp.h"
#include "effect_kit.h"

namespace peepster::synth {

namespace {

/// One note of a tone sequence: start and length in seconds, MIDI pitch.
struct Note {
    // Notes may overlap or share a start, because notes() adds them into one buffer; their order
    // in the list does not matter.
    float start;
    // The 12 ms release lies inside this length, so the note has faded out by start + length.
    float length;
    double midi;
};

// Picks the waveform in notes(): Bell uses bellTone, and any other value falls through to
// softSquare.
enum class Voice { Bell, Square };

/// Notes of one voice; each decays at `decay` per second and ends with a short release.
std::vector<float> notes(std::initializer_list<Note> list, Voice voice, float decay,
                         double peakDb) {
    // The latest end is searched for, since the last note listed need not be the last to finish.
    // An empty list leaves 0 and gives just the 20 ms margin.
    float end = 0.F;
    for (const Note& n : list) end = std::max(end, n.start + n.length);
    std::vector<float> out(secondsToSamples(end + 0.02));
    for (const Note& n : list) {
        const double hz = midiToHz(n.midi);
        const std::size_t first = secondsToSamples(n.start);
        const std::size_t count = secondsToSamples(n.length);
        // Start and length are converted to samples separately, so the second test keeps a
        // rounded-up pair from writing past the buffer.
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float u = static_cast<float>(i) / kSampleRate;
            // Phase is counted in cycles, not radians, and restarts at 0 for each note.
            const double p = hz * u;
            const float tone = voice == Voice::Bell ? bellTone(p) : softSquare(p);
            // Stays at 1 until 12 ms before the end, then falls linearly to 0: a 0.08 s note
            // starts fading at 0.068 s.
            const float release = std::min(1.F, (n.length - u) / 0.012F);
            // Adding rather than assigning lets chords and overlapping tails sound together. The 2
            // ms ramp starts the note from zero to avoid a click.
            out[first + i] += tone * std::min(1.F, u / 0.002F) * std::exp(-decay * u) * release;
        }
    }
    return finish(std::move(out), peakDb);
}

/// Filtered noise with a falling cutoff and a low sweep under it: a blast of `seconds`, the
/// cutoff starting at `bright` Hz, the rumble at `low` Hz.
std::vector<float> blast(std::uint32_t seed, double seconds, double bright, double low, float decay,
                         double peakDb) {
    // The filters, generator and sweep live outside the lambda because they carry state from one
    // sample to the next. Callers in this file each use a different seed.
    Rng rng(seed);
    OnePole first;
    OnePole second;
    OnePole texture;
    // At 16 Hz the filtered noise becomes a slow random wobble, used below as a gain rather than
    // heard as sound.
    texture.setCutoff(16.0);
    Sweep rumble;
    std::vector<float> s = generate(seconds, [&](float t) {
        // With bright = 3000 the cutoff starts at 3120 Hz and is about 526 Hz after 0.5 s; the 120
        // Hz term is the floor it settles towards.
        const double cutoff = bright * std::exp(-4.0 * t) + 120.0;
        first.setCutoff(cutoff);
        second.setCutoff(cutoff);
        // Two one-pole filters in series roll off more steeply than one. This draw and the one for
        // the texture share rng, so swapping the two lines changes the sound.
        const float noise = second.lowPass(first.lowPass(rng.bipolar()));
        // Swings the noise level around 1 for an uneven roll; the factor 5 makes up for how little
        // of the noise a 16 Hz filter lets through.
        const float roll = 1.F + 5.F * texture.lowPass(rng.bipolar());
        // The rumble glides from 1.5 to 0.5 times `low`: for 45 Hz, from 67.5 towards 22.5 Hz. Its
        // own decay of 5 per second adds to `decay`, so it fades before the noise does.
        const float body =
            0.6F * sineCycle(rumble.advance(low * (0.5 + std::exp(-2.0 * t)))) * std::exp(-5.F * t);
        return (3.F * noise * roll + body) * std::min(1.F, t / 0.003F) * std::exp(-decay * t);
    });
    // Peaks are brought to a common level first, so that the tanh below drives each blast equally
    // hard whatever the noise happened to reach.
    normalisePeak(s, 0.0);
    // Soft saturation: small values are nearly doubled (0.1 becomes 0.197) while a full peak only
    // reaches 0.964, which makes the blast denser.
    for (float& x : s) x = std::tanh(2.F * x);
    return finish(std::move(s), peakDb);
}

/// A falling "pew": `from` to `to` Hz in about `seconds`, with a noise click at its start.
std::vector<float> pew(std::uint32_t seed, double seconds, double from, double to, float decay,
                       double peakDb) {
    Rng rng(seed);
    Sweep sweep;
    return finish(generate(seconds,
                           [&](float t) {
                               // The fall rate is fixed, so `seconds` only sets where the sound is
                               // cut. From 900 to 220 Hz, the pitch is about 470 Hz after 0.04 s
                               // and 232 Hz after 0.16 s.
                               const double hz = to + (from - to) * std::exp(-25.0 * t);
                               // The click decays at 150 per second, so it drops to about a third
                               // in 7 ms whatever `decay` is.
                               return softSquare(sweep.advance(hz)) * std::exp(-decay * t) +
                                      0.3F * rng.bipolar() * std::exp(-150.F * t);
                           }),
                  peakDb);
}

/// A short vowel-like blip, for the two voice cues: a buzz through two resonances.
std::vector<float> voiceBlip(double pitch, double formant1, double formant2, double peakDb) {
    Sweep buzz;
    Sweep f1;
    Sweep f2;
    // The 0.32 s length is repeated in the envelope below, which reaches 0 exactly there; change
    // both together.
    return finish(generate(0.32,
                           [&](float t) {
                               // The pitch rises by up to 15 % at about 0.26 s, so 150 Hz peaks
                               // near 172 Hz, then starts to sink.
                               const double glide = pitch * (1.0 + 0.15 * std::sin(6.0 * t));
                               const double p = buzz.advance(glide);
                               // Shifts the sine into 0 to 1 so that it can serve as a gain.
                               const float pulse = 0.5F + 0.5F * sineCycle(p);
                               const float env = std::min(1.F, t / 0.02F) *
                                                 std::clamp((0.32F - t) / 0.1F, 0.F, 1.F);
                               // No filter is involved: two steady sines at the formant
                               // frequencies are switched on and off by the buzz. Squaring narrows
                               // the pulses, which spreads more overtones around each formant.
                               return env * pulse * pulse *
                                      (sineCycle(f1.advance(formant1)) +
                                       0.5F * sineCycle(f2.advance(formant2)));
                           }),
                  peakDb);
}

// Two notes a fourth apart; the second enters 10 ms before the first ends, so there is no gap.
std::vector<float> getCoin() {
    return notes({{0.F, 0.08F, 83}, {0.07F, 0.22F, 88}}, Voice::Square, 6.F, -7.0);
}

std::vector<float> click() {
    Sweep tock;
    return finish(generate(0.05,
                           [&](float t) {
                               // Falls from 1300 towards 1000 Hz. The phase is advanced once per
                               // sample and reused for the octave partial, which keeps both locked
                               // together.
                               const double p = tock.advance(1000.0 + 300.0 * std::exp(-60.0 * t));
                               return (sineCycle(p) + 0.25F * sineCycle(2.0 * p)) *
                                      std::exp(-110.F * t);
                           }),
                  -6.0);
}

std::vector<float> playerExplode() {
    return blast(101, 1.3, 3000.0, 45.0, 2.6F, -3.0);
}

// Twelve blade beats in 0.96 s: a whole number of beats, so the loop repeats without a seam.
std::vector<float> chopGoingLoop() {
    // Noise passes through both filters in series, at 900 and then 500 Hz.
    Rng rng(102);
    OnePole low;
    low.setCutoff(900.0);
    OnePole lower;
    lower.setCutoff(500.0);
    // The 0.96 s length below must stay a whole multiple of this: 0.96 / 0.08 = 12.
    constexpr float kBeat = 0.08F;
    return finish(generate(0.96,
                           [&](float t) {
                               const float u = std::fmod(t, kBeat);
                               // Each beat rises from 0 over 4 ms and has dropped to about 5 % by
                               // its end, so the restart of `u` is not heard as a jump.
                               const float thump = std::exp(-38.F * u) * std::min(1.F, u / 0.004F);
                               const float whoosh = lower.lowPass(low.lowPass(rng.bipolar()));
                               const float tone = 0.5F * sineCycle(62.0 * t);
                               // The tone is heard only through the thump, while 0.4 of the noise
                               // runs on between beats as a steady bed.
                               return thump * (4.F * whoosh + tone) + 0.4F * whoosh;
                           }),
                  -8.0);
}

std::vector<float> enemyShootSinger() {
    return pew(103, 0.16, 900.0, 220.0, 16.F, -6.0);
}

std::vector<float> enemyShootSpread() {
    // Long enough for the last copy, which starts at 0.14 s and ends at 0.28 s.
    Canvas c(secondsToSamples(0.3), false);
    const std::vector<float> one = pew(104, 0.14, 1100.0, 260.0, 18.F, -6.0);
    // One shot is rendered and mixed three times, 70 ms apart, at gains 1, 0.85 and 0.7. The
    // copies overlap, so the sum gets its level set again below.
    for (int i = 0; i < 3; ++i) c.mix(0.07 * i, one, 1.F - 0.15F * static_cast<float>(i));
    return finish(std::move(c.samples()), -6.0);
}

std::vector<float> enemyShootRocket() {
    Rng rng(105);
    OnePole band;
    OnePole high;
    high.setCutoff(400.0);
    return finish(generate(0.6,
                           [&](float t) {
                               // The low-pass opens from 600 to 2100 Hz over the 0.6 s, so the
                               // hiss brightens while its envelope fades.
                               band.setCutoff(600.0 + 2500.0 * t);
                               const float hiss = band.lowPass(high.highPass(rng.bipolar()));
                               const float env = std::min(1.F, t / 0.05F) * std::exp(-3.F * t);
                               return 3.F * hiss * env +
                                      0.3F * sineCycle(90.0 * t) * std::exp(-8.F * t);
                           }),
                  -6.0);
}

std::vector<float> rescue() {
    return notes({{0.F, 0.12F, 72}, {0.09F, 0.12F, 76}, {0.18F, 0.12F, 79}, {0.27F, 0.3F, 84}},
                 Voice::Bell, 7.F, -4.0);
}

// The lowest cutoff and rumble of the four blasts, which makes it the dullest and heaviest.
std::vector<float> explodeTower() {
    return blast(106, 1.0, 1600.0, 38.0, 3.2F, -3.0);
}

// Short and quickly damped: a decay of 7 over 0.45 s leaves about 4 %.
std::vector<float> enemySmallExplode() {
    return blast(107, 0.45, 2600.0, 80.0, 7.F, -4.0);
}

std::vector<float> enemyMediumExplode() {
    return blast(108, 0.8, 2800.0, 55.0, 4.F, -3.0);
}

std::vector<float> shootHitEnemy() {
    Rng rng(109);
    OnePole high;
    high.setCutoff(2500.0);
    return finish(generate(0.07,
                           [&](float t) {
                               // The 2400 Hz ping decays more slowly than the noise, so it is what
                               // remains after the first few milliseconds.
                               return sineCycle(2400.0 * t) * std::exp(-70.F * t) +
                                      0.6F * high.highPass(rng.bipolar()) * std::exp(-120.F * t);
                           }),
                  -8.0);
}

std::vector<float> victory() {
    // The last two notes share a start and form the closing chord.
    return notes({{0.F, 0.15F, 67},
                  {0.15F, 0.15F, 72},
                  {0.3F, 0.15F, 76},
                  {0.45F, 0.55F, 79},
                  {0.45F, 0.55F, 84}},
                 Voice::Square, 2.5F, -4.0);
}

std::vector<float> nextStep() {
    return notes({{0.F, 0.15F, 79}, {0.12F, 0.3F, 86}}, Voice::Bell, 8.F, -5.0);
}

std::vector<float> gamesucess() {
    // Each note starts just as the previous one ends, so their releases separate them slightly.
    return notes({{0.F, 0.12F, 72}, {0.12F, 0.12F, 74}, {0.24F, 0.12F, 76}, {0.36F, 0.5F, 79}},
                 Voice::Bell, 4.F, -4.0);
}

std::vector<float> playagain() {
    return notes({{0.F, 0.18F, 76}, {0.16F, 0.18F, 72}, {0.32F, 0.4F, 74}}, Voice::Bell, 5.F, -5.0);
}

std::vector<float> great() {
    // Notes start every 50 ms but last 100 ms, so neighbours overlap into a quick run.
    return notes({{0.F, 0.1F, 88}, {0.05F, 0.1F, 91}, {0.1F, 0.1F, 95}, {0.15F, 0.3F, 100}},
                 Voice::Bell, 9.F, -5.0);
}

std::vector<float> boy() {
    // Differs from girl() only in its lower pitch and formants.
    return voiceBlip(150.0, 600.0, 1100.0, -6.0);
}

// "Ready" as two low beeps, "go" as a higher, longer one.
std::vector<float> readygo() {
    return notes({{0.F, 0.16F, 69}, {0.3F, 0.16F, 69}, {0.6F, 0.45F, 81}}, Voice::Square, 2.F,
                 -5.0);
}

std::vector<float> girl() {
    return voiceBlip(260.0, 850.0, 1700.0, -6.0);
}

std::vector<float> welcome() {
    return notes({{0.F, 0.25F, 84}, {0.2F, 0.4F, 79}}, Voice::Bell, 4.F, -5.0);
}

std::vector<float> takeDamage() {
    Rng rng(110);
    OnePole low;
    low.setCutoff(1200.0);
    Sweep buzz;
    return finish(generate(0.22,
                           [&](float t) {
                               // The pitch drops linearly from 140 to 96 Hz over the 0.22 s.
                               const float thud =
                                   sineCycle(buzz.advance(140.0 - 200.0 * t)) * std::exp(-14.F * t);
                               const float grit = low.lowPass(rng.bipolar()) * std::exp(-25.F * t);
                               return thud + 2.F * grit;
                           }),
                  -4.0);
}

}  // namespace

// The table is built on the first call and the same one is returned afterwards. Entries hold the
// functions themselves, so building it renders no sound. The order follows the definitions above.
const std::vector<SoundEffect>& rotorAceEffects() {
    static const std::vector<SoundEffect> effects{
        {"Sounds/RotorAce/getCoin.wav", getCoin},
        {"Sounds/RotorAce/click.wav", click},
        {"Sounds/RotorAce/playerExplode.wav", playerExplode},
        {"Sounds/RotorAce/chopGoingLoop.wav", chopGoingLoop},
        {"Sounds/RotorAce/enemyShootSinger.wav", enemyShootSinger},
        {"Sounds/RotorAce/enemyShootSpread.wav", enemyShootSpread},
        {"Sounds/RotorAce/enemyShootRocket.wav", enemyShootRocket},
        {"Sounds/RotorAce/rescue.wav", rescue},
        {"Sounds/RotorAce/explodeTower.wav", explodeTower},
        {"Sounds/RotorAce/enemySmallExplode.wav", enemySmallExplode},
        {"Sounds/RotorAce/enemyMediumExplode.wav", enemyMediumExplode},
        {"Sounds/RotorAce/shootHitEnemy.wav", shootHitEnemy},
        {"Sounds/RotorAce/victory.wav", victory},
        {"Sounds/RotorAce/nextStep.wav", nextStep},
        {"Sounds/RotorAce/gamesucess.wav", gamesucess},
        {"Sounds/RotorAce/playagain.wav", playagain},
        {"Sounds/RotorAce/great.wav", great},
        {"Sounds/RotorAce/boy.wav", boy},
        {"Sounds/RotorAce/readygo.wav", readygo},
        {"Sounds/RotorAce/girl.wav", girl},
        {"Sounds/RotorAce/welcome.wav", welcome},
        {"Sounds/RotorAce/takeDamage.wav", takeDamage},
    };
    return effects;
}

}  // namespace peepster::synth
