/*
 * Turns a pitch or a drum kind into a buffer of mono samples, one hit or note at a time.
 * renderNote passes its arguments to one function per timbre: four of them only supply a partial
 * table and an envelope to a shared additive loop, while the pad, piano and flute run loops of
 * their own. renderDrum instead looks up a parameter set and feeds it through a single
 * noise-plus-sine recipe. Phases are counted in cycles throughout, and no state survives between
 * calls.
 */
#include "voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp.h"

namespace peepster::synth {

namespace {

constexpr double kNyquistGuard = 0.45 * kSampleRate;  // partials above this would alias

/// One sine component of an additive voice: frequency ratio, level and decay rate (1/s).
struct Partial {
    // Multiple of the note's frequency; values that are not whole numbers give a bar-like or
    // bell-like sound.
    double ratio;
    float level;
    // Valid as written at 220 Hz; additive() scales it with the square root of the pitch.
    float decayRate;
};

/// Sum of exponentially decaying partials shaped by an ADSR; plucks, bells and marimbas are
/// all this with different tables.
template <std::size_t N>
std::vector<float> additive(const std::array<Partial, N>& partials, const Adsr& env, double hz,
                            double gate, float velocity) {
    // The envelope still has to fade after the gate closes, so the buffer is longer than the gate
    // by the release time.
    const std::size_t length = secondsToSamples(gate + env.release);
    std::vector<float> out(length);
    // Double precision keeps the repeatedly added steps from drifting audibly out of tune on long
    // notes.
    std::array<double, N> phase{};
    std::array<double, N> step{};
    std::array<float, N> level{};
    std::array<float, N> fall{};
    for (std::size_t k = 0; k < N; ++k) {
        const double f = hz * partials[k].ratio;
        step[k] = f / kSampleRate;
        // Higher notes die faster, as on real strings and bars.
        const double rate = partials[k].decayRate * std::sqrt(hz / 220.0);
        // The decay as a per-sample factor, which saves an exp call per partial and sample. At 880
        // Hz a rate of 1.8 becomes 3.6, since sqrt(880 / 220) = 2.
        fall[k] = static_cast<float>(std::exp(-rate / kSampleRate));
        // A partial too high for the sample rate is muted, not removed, so the loops can keep
        // their fixed size N.
        level[k] = f < kNyquistGuard ? partials[k].level * velocity : 0.0F;
    }
    const auto g = static_cast<float>(gate);
    for (std::size_t i = 0; i < length; ++i) {
        float sum = 0.0F;
        for (std::size_t k = 0; k < N; ++k) {
            sum += level[k] * sineCycle(phase[k]);
            phase[k] += step[k];
            level[k] *= fall[k];
        }
        // Partials fade on their own; the envelope adds the attack and the release after the gate.
        out[i] = sum * env.level(static_cast<float>(i) / kSampleRate, g);
    }
    return out;
}

std::vector<float> pluck(double hz, double gate, float velocity) {
    // Brighter when struck harder: the upper partials scale with velocity.
    const float b = 0.4F + 0.6F * velocity;
    // At velocity 0.5, b is 0.7, so the second partial starts at 0.315 of the fundamental.
    // additive() then scales all partials by velocity again, for loudness.
    const std::array<Partial, 6> partials{{{1.0, 1.0F, 1.8F},
                                           {2.0, 0.45F * b, 3.5F},
                                           {3.0, 0.22F * b, 5.5F},
                                           {4.0, 0.12F * b, 7.5F},
                                           {5.0, 0.06F * b, 9.5F},
                                           {6.0, 0.03F * b, 11.5F}}};
    // With no decay stage and full sustain, the fading while the note is held comes from the
    // partials alone.
    return additive(partials, Adsr{0.003F, 0.0F, 1.0F, 0.25F}, hz, gate, velocity);
}

std::vector<float> bell(double hz, double gate, float velocity) {
    // The upper three ratios are slightly or clearly off the harmonic series, which gives the
    // metallic colour; higher partials also die sooner.
    const std::array<Partial, 5> partials{{{1.0, 1.0F, 1.4F},
                                           {2.0, 0.30F, 2.6F},
                                           {3.01, 0.12F, 4.0F},
                                           {4.2, 0.07F, 7.0F},
                                           {5.43, 0.04F, 10.0F}}};
    // The long 0.9 s release lets the bell ring on well after a short gate.
    return additive(partials, Adsr{0.002F, 0.0F, 1.0F, 0.9F}, hz, gate, velocity);
}

std::vector<float> marimba(double hz, double gate, float velocity) {
    // The two overtones decay at 11 and 28 per second against 3 for the fundamental, so they are
    // heard mainly as the knock of the strike.
    const std::array<Partial, 3> partials{
        {{1.0, 1.0F, 3.0F}, {3.93, 0.22F, 11.0F}, {9.2, 0.05F, 28.0F}}};
    return additive(partials, Adsr{0.0015F, 0.0F, 1.0F, 0.35F}, hz, gate, velocity);
}

std::vector<float> pad(double hz, double gate, float velocity) {
    // The partials here do not decay, so this envelope alone shapes the loudness.
    const Adsr env{0.45F, 0.6F, 0.75F, 0.9F};
    const std::size_t length = secondsToSamples(gate + env.release);
    std::vector<float> out(length);
    // Two copies a few cents apart beat slowly against each other: the "chorus" of a pad.
    const std::array<double, 2> detune{std::exp2(-6.0 / 1200.0), std::exp2(6.0 / 1200.0)};
    const std::array<float, 3> harmonic{1.0F, 0.3F, 0.1F};
    // Six oscillators, two detuned copies of three harmonics each, stored at index v * 3 + h.
    std::array<double, 6> phase{};
    std::array<double, 6> step{};
    std::array<float, 6> level{};
    for (std::size_t v = 0; v < 2; ++v) {
        for (std::size_t h = 0; h < 3; ++h) {
            // The copies lie 12 cents apart: at 440 Hz the fundamentals beat about three times a
            // second, and higher harmonics proportionally faster.
            const double f = hz * detune[v] * static_cast<double>(h + 1);
            step[v * 3 + h] = f / kSampleRate;
            // The factor 0.5 shares the level between the copies, so that together they peak like
            // one.
            level[v * 3 + h] = f < kNyquistGuard ? 0.5F * harmonic[h] * velocity : 0.0F;
            // The second copy starts 0.17 of a cycle later, so that the two do not begin exactly
            // in step.
            phase[v * 3 + h] = 0.17 * static_cast<double>(v);
        }
    }
    const auto g = static_cast<float>(gate);
    for (std::size_t i = 0; i < length; ++i) {
        float sum = 0.0F;
        for (std::size_t k = 0; k < 6; ++k) {
            sum += level[k] * sineCycle(phase[k]);
            phase[k] += step[k];
        }
        out[i] = sum * env.level(static_cast<float>(i) / kSampleRate, g);
    }
    return out;
}

std::vector<float> piano(double hz, double gate, float velocity) {
    // Two-operator FM at ratio 1:1; the modulation index falls fast, so the bright "tine"
    // attack mellows into a near-sine.
    const Adsr env{0.003F, 0.0F, 1.0F, 0.3F};
    const std::size_t length = secondsToSamples(gate + env.release);
    std::vector<float> out(length);
    const double step = hz / kSampleRate;
    // A step of 0 marks the tine as too high to play; its level below is then set to 0 as well.
    const double tineStep = hz * 4.0 < kNyquistGuard ? hz * 4.0 / kSampleRate : 0.0;
    // Only the overall decay follows the pitch; the modulation index and the tine fall at the same
    // speed for every note.
    const auto fall = static_cast<float>(std::exp(-1.1 * std::sqrt(hz / 220.0) / kSampleRate));
    const auto indexFall = static_cast<float>(std::exp(-3.0 / kSampleRate));
    const auto tineFall = static_cast<float>(std::exp(-14.0 / kSampleRate));
    float amp = velocity;
    // Scaling the index by velocity makes harder notes brighter as well as louder.
    float index = 0.9F * velocity;
    float tine = tineStep > 0.0 ? 0.08F * velocity : 0.0F;
    double phase = 0.0;
    double tinePhase = 0.0;
    const auto g = static_cast<float>(gate);
    for (std::size_t i = 0; i < length; ++i) {
        // The constant 0.12 keeps a trace of overtones once the index has died away.
        const float mod = (index + 0.12F) * sineCycle(phase);
        // The modulation is in radians and the phase in cycles, hence the division by 2 pi.
        const float s = amp * sineCycle(phase + mod / (2.0 * kPi)) + tine * sineCycle(tinePhase);
        out[i] = s * env.level(static_cast<float>(i) / kSampleRate, g);
        phase += step;
        tinePhase += tineStep;
        amp *= fall;
        index *= indexFall;
        tine *= tineFall;
    }
    return out;
}

std::vector<float> flute(double hz, double gate, float velocity) {
    const Adsr env{0.06F, 0.15F, 0.8F, 0.15F};
    const std::size_t length = secondsToSamples(gate + env.release);
    std::vector<float> out(length);
    // Seeding from the pitch needs no extra parameter: 440 Hz gives seed 440000, and notes of
    // equal pitch share a seed.
    Rng noise(static_cast<std::uint32_t>(hz * 1000.0));
    OnePole breath;
    breath.setCutoff(1800.0);
    double phase = 0.0;
    const auto g = static_cast<float>(gate);
    for (std::size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Vibrato fades in after the attack, as a player would add it.
        const float depth = 0.004F * std::clamp((t - 0.2F) / 0.3F, 0.0F, 1.0F);
        // Full vibrato, reached at 0.5 s, moves the pitch by 0.4 %, or 1.76 Hz at 440 Hz.
        const double f = hz * (1.0 + depth * sineCycle(5.0 * t));
        // The frequency varies, so the phase must be accumulated; computing f * t would make the
        // swing grow with time.
        phase += f / kSampleRate;
        float s =
            sineCycle(phase) + 0.18F * sineCycle(2.0 * phase) + 0.05F * sineCycle(3.0 * phase);
        // Breath noise starts at a gain of 0.30 and settles to 0.05 by 80 ms, which gives the note
        // a puff at its start.
        s += breath.lowPass(noise.bipolar()) * (0.05F + 0.25F * std::max(0.0F, 1.0F - t / 0.08F));
        out[i] = velocity * s * env.level(t, g);
    }
    return out;
}

std::vector<float> bass(double hz, double gate, float velocity) {
    const std::array<Partial, 3> partials{
        {{1.0, 1.0F, 1.2F}, {2.0, 0.35F, 4.0F}, {3.0, 0.12F, 7.0F}}};
    // Unlike the other additive voices, it drops to a 0.7 sustain, and its short release keeps
    // successive low notes apart.
    return additive(partials, Adsr{0.008F, 0.25F, 0.7F, 0.08F}, hz, gate, velocity);
}

/// Percussion body: decaying noise through a band (high-pass, then low-pass) plus a sine with
/// a falling pitch.
struct DrumShape {
    // drumShape() fills these fields by position, so their order must match its tables. Levels are
    // relative, and decays are per second.
    double length;
    float noiseLevel;
    double highPassHz;
    double lowPassHz;
    float noiseDecay;
    // Zero makes a drum of pure noise; the remaining tone fields then have no effect.
    float toneLevel;
    double toneStartHz;
    double toneEndHz;
    float toneSweep;  ///< how fast the pitch falls from start to end (1/s)
    float toneDecay;
    // Rise time in seconds; renderDrum() divides by it, so a drum with a nonzero length needs a
    // nonzero attack.
    float attack;
};

DrumShape drumShape(Drum drum) {
    switch (drum) {
        case Drum::Kick:
            // The pitch plunges from 140 Hz to about 53 Hz within 0.1 s, which makes the thump.
            return {0.32, 0.05F, 200.0, 2000.0, 60.0F, 1.0F, 140.0, 48.0, 30.0F, 9.0F, 0.002F};
        case Drum::Hat:
            return {0.07, 0.6F, 6000.0, 10000.0, 70.0F, 0.0F, 0.0, 0.0, 0.0F, 0.0F, 0.0005F};
        case Drum::Shaker:
            // The slow 12 ms attack turns the noise into a shake instead of a tick.
            return {0.12, 0.5F, 3500.0, 8000.0, 35.0F, 0.0F, 0.0, 0.0, 0.0F, 0.0F, 0.012F};
        case Drum::Rim:
            return {0.09, 0.1F, 1500.0, 5000.0, 80.0F, 0.8F, 880.0, 800.0, 40.0F, 45.0F, 0.0008F};
        case Drum::Brush:
            return {0.25, 0.5F, 900.0, 4500.0, 14.0F, 0.3F, 220.0, 180.0, 20.0F, 25.0F, 0.004F};
    }
    // An all-zero shape has no length, so renderDrum() returns an empty buffer and never reaches
    // the division by attack.
    return {};
}

}  // namespace

std::vector<float> renderNote(Timbre timbre, double hz, double gateSeconds, float velocity) {
    switch (timbre) {
        case Timbre::Pluck:
            return pluck(hz, gateSeconds, velocity);
        case Timbre::Bell:
            return bell(hz, gateSeconds, velocity);
        case Timbre::Pad:
            return pad(hz, gateSeconds, velocity);
        case Timbre::Piano:
            return piano(hz, gateSeconds, velocity);
        case Timbre::Marimba:
            return marimba(hz, gateSeconds, velocity);
        case Timbre::Flute:
            return flute(hz, gateSeconds, velocity);
        case Timbre::Bass:
            return bass(hz, gateSeconds, velocity);
    }
    // A value outside the enum yields an empty buffer.
    return {};
}

std::vector<float> renderDrum(Drum drum, float velocity, std::uint32_t seed) {
    const DrumShape s = drumShape(drum);
    const std::size_t length = secondsToSamples(s.length);
    std::vector<float> out(length);
    // Only the noise depends on the seed; the tone is the same for each hit of a drum.
    Rng rng(seed);
    OnePole high;
    OnePole low;
    high.setCutoff(s.highPassHz);
    low.setCutoff(s.lowPassHz);
    double phase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float noise = low.lowPass(high.highPass(rng.bipolar()));
        // Approaches toneEndHz exponentially; the changing frequency is summed into `phase` below
        // to keep the sine continuous.
        const double f = s.toneEndHz + (s.toneStartHz - s.toneEndHz) * std::exp(-s.toneSweep * t);
        phase += f / kSampleRate;
        float v = s.noiseLevel * noise * std::exp(-s.noiseDecay * t) +
                  s.toneLevel * sineCycle(phase) * std::exp(-s.toneDecay * t);
        // Linear rise from 0 at the first sample, which prevents a click.
        v *= std::min(1.0F, t / s.attack);
        // Short fade over the last 10 ms so the cut-off at the buffer end is silent.
        const float tail = static_cast<float>(length - i) / (0.01F * kSampleRate);
        out[i] = velocity * v * std::min(1.0F, tail);
    }
    return out;
}

}  // namespace peepster::synth
