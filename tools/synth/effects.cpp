/*
 * Builds short sound effects from formulas and lists them with their output paths. Each recipe
 * gives generate() a function of time that mixes tones, noise and decay curves, and finish() then
 * adds fades and sets the level, so raw sums may exceed 1. Filters, random sources and Sweeps live
 * outside that function and carry state between samples, so samples must be computed once each and
 * in order. soundEffects() stores the recipes without running them; sound is made when a caller
 * calls render.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "canvas.h"
#include "dsp.h"
#include "effect_kit.h"
#include "rotorace_effects.h"

namespace peepster::synth {

namespace {

/// Raised-cosine bump that is zero outside [from, to].
float hump(float t, float from, float to) {
    if (t <= from || t >= to) {
        return 0.0F;
    }
    // Sine squared over half a period: for hump(t, 0, 0.07) the value is 0.5 at 0.0175 s and 1 at
    // 0.035 s. Both ends have zero slope, so a beat starts and stops without a click.
    const float x = std::sin(static_cast<float>(kPi) * (t - from) / (to - from));
    return x * x;
}

/// Bright bell stroke starting at `start`, used by the ding-like effects.
float ding(float t, float start, double hz, float decay) {
    if (t < start) {
        return 0.0F;
    }
    const float u = t - start;
    // The pitch is constant, so the phase follows from the time alone, and it starts at 0 with the
    // stroke.
    const double p = hz * u;
    // A 1 ms ramp softens the onset, then decay sets the ring: with 14, the level falls to about a
    // quarter after 0.1 s.
    return bellTone(p) * std::min(1.0F, u / 0.001F) * std::exp(-decay * u);
}

std::vector<float> birdFlap() {
    Rng rng(11);
    OnePole high;
    OnePole low;
    OnePole lower;
    high.setCutoff(250.0);
    Sweep thump;
    return finish(
        generate(0.12,
                 [&](float t) {
                     // Two low-pass stages: air moved by a wing, not hiss.
                     const double cutoff = 1800.0 - 1100.0 * t / 0.12;
                     // Both stages follow the same cutoff, which falls from 1800 Hz to 700 Hz
                     // across the 0.12 s. Setting it keeps the filter's memory, so the change is
                     // smooth.
                     low.setCutoff(cutoff);
                     lower.setCutoff(cutoff);
                     const float air = lower.lowPass(low.lowPass(high.highPass(rng.bipolar())));
                     // Two wing beats, the second one softer.
                     const float env = hump(t, 0.0F, 0.07F) + 0.6F * hump(t, 0.05F, 0.12F);
                     // The pitch drops from 170 Hz to 110 Hz. A changing pitch needs the running
                     // phase of a Sweep; multiplying frequency by time would give the wrong pitch.
                     const float body =
                         0.5F * sineCycle(thump.advance(170.0 - 500.0 * t)) * std::exp(-30.0F * t);
                     return env * (3.0F * air + body);
                 }),
        -6.0);
}

std::vector<float> birdScore() {
    return finish(generate(0.3,
                           [](float t) {
                               // The second stroke enters at 75 ms, a fourth higher and slightly
                               // louder, while the first still rings.
                               return 0.8F * ding(t, 0.0F, 987.77, 14.0F) +
                                      ding(t, 0.075F, 1318.51, 12.0F);
                           }),
                  -3.0);
}

std::vector<float> birdHit() {
    Rng rng(22);
    OnePole high;
    OnePole low;
    OnePole lower;
    high.setCutoff(200.0);
    low.setCutoff(1800.0);
    lower.setCutoff(1800.0);
    Sweep thud;
    return finish(generate(0.35,
                           [&](float t) {
                               const float boom =
                                   sineCycle(thud.advance(55.0 + 110.0 * std::exp(-25.0 * t))) *
                                   std::exp(-11.0F * t);
                               // Dies out far sooner than the boom: after 50 ms this decay is near
                               // 3% and the boom's near 58%.
                               const float smack =
                                   1.2F * lower.lowPass(low.lowPass(high.highPass(rng.bipolar()))) *
                                   std::exp(-70.0F * t);
                               const float body =
                                   0.25F * sineCycle(330.0 * t) * std::exp(-35.0F * t);
                               return boom + smack + body;
                           }),
                  -3.0);
}

std::vector<float> birdDie() {
    Sweep slide;
    return finish(generate(0.6,
                           [&](float t) {
                               const double vibrato = 1.0 + 0.02 * sineCycle(6.0 * t);
                               // Falls two octaves, from 880 Hz to 220 Hz at 0.55 s, then holds;
                               // the vibrato sways it by 2% six times a second.
                               const double hz =
                                   880.0 * std::pow(0.25, std::min(t, 0.55F) / 0.55) * vibrato;
                               // Advance once per sample and reuse p: a second call for the
                               // overtones would double the step and raise the pitch.
                               const double p = slide.advance(hz);
                               const float tone = sineCycle(p) + 0.25F * sineCycle(2.0 * p) +
                                                  0.1F * sineCycle(3.0 * p);
                               const float fade = std::clamp((0.6F - t) / 0.25F, 0.0F, 1.0F);
                               return tone * std::min(1.0F, t / 0.01F) * fade * fade;
                           }),
                  -6.0);
}

std::vector<float> skyhopJump() {
    Sweep boing;
    OnePole low;
    low.setCutoff(3000.0);
    return finish(generate(0.15,
                           [&](float t) {
                               // Rises fast from 300 Hz and levels off near 750 Hz.
                               const double hz = 300.0 + 450.0 * (1.0 - std::exp(-30.0 * t));
                               return low.lowPass(softSquare(boing.advance(hz))) *
                                      std::min(1.0F, t / 0.003F) * std::exp(-16.0F * t);
                           }),
                  -4.0);
}

std::vector<float> skyhopDeath() {
    // Three falling notes, the last one bending down: a gentle "oh no".
    Sweep tone;
    OnePole low;
    low.setCutoff(2500.0);
    return finish(generate(0.5,
                           [&](float t) {
                               const int note = t < 0.12F ? 0 : (t < 0.24F ? 1 : 2);
                               const float start = 0.12F * static_cast<float>(note);
                               // Time since the current note began, so that each note gets its own
                               // attack and decay.
                               const float u = t - start;
                               double hz = note == 0 ? 783.99 : (note == 1 ? 659.26 : 523.25);
                               if (note == 2) {
                                   // The last note holds for 60 ms, then slides over 0.2 s to
                                   // three quarters of its pitch, from 523 Hz to about 392 Hz.
                                   hz *= std::pow(0.75, std::clamp((u - 0.06) / 0.2, 0.0, 1.0));
                               }
                               // A short dip between notes keeps them separate.
                               const float env =
                                   std::min(1.0F, u / 0.004F) *
                                   std::exp(-(note == 2 ? 5.0F : 3.0F) * u) *
                                   (note < 2 ? std::min(1.0F, (0.12F - u) / 0.01F) : 1.0F);
                               // One Sweep runs through all three notes, so the phase never jumps
                               // when the pitch changes.
                               return low.lowPass(softSquare(tone.advance(hz))) * env;
                           }),
                  -6.5);
}

std::vector<float> skyhopDiamond() {
    // A quick rising E-major arpeggio of bell strokes.
    return finish(generate(0.3,
                           [](float t) {
                               // Strokes begin 35 ms apart and overlap, so the four notes ring
                               // together as a chord.
                               return 0.7F * ding(t, 0.0F, 1318.51, 14.0F) +
                                      0.7F * ding(t, 0.035F, 1661.22, 13.0F) +
                                      0.7F * ding(t, 0.07F, 1975.53, 12.0F) +
                                      0.8F * ding(t, 0.105F, 2637.02, 12.0F);
                           }),
                  -4.0);
}

std::vector<float> skyhopClick() {
    Rng rng(33);
    OnePole high;
    high.setCutoff(2000.0);
    return finish(generate(0.06,
                           [&](float t) {
                               // The noise is gone within a few milliseconds and gives the snap;
                               // the lower tone lasts longest.
                               return sineCycle(1750.0 * t) * std::exp(-110.0F * t) +
                                      0.3F * sineCycle(3500.0 * t) * std::exp(-200.0F * t) +
                                      0.4F * high.highPass(rng.bipolar()) * std::exp(-600.0F * t);
                           }),
                  -6.0);
}

std::vector<float> uiClick() {
    Sweep tock;
    return finish(generate(0.05,
                           [&](float t) {
                               const double p = tock.advance(900.0 + 200.0 * std::exp(-60.0 * t));
                               return (sineCycle(p) + 0.25F * sineCycle(2.0 * p)) *
                                      std::exp(-120.0F * t);
                           }),
                  -6.0);
}

std::vector<float> helicopterShoot() {
    Rng rng(44);
    Sweep pew;
    return finish(generate(0.18,
                           [&](float t) {
                               // Falls from 1500 Hz to about 800 Hz in the first 40 ms.
                               const double hz = 300.0 + 1200.0 * std::exp(-22.0 * t);
                               return softSquare(pew.advance(hz)) * std::exp(-14.0F * t) +
                                      0.3F * rng.bipolar() * std::exp(-120.0F * t);
                           }),
                  -5.0);
}

std::vector<float> helicopterExplosion() {
    Rng rng(55);
    OnePole first;
    OnePole second;
    OnePole texture;
    texture.setCutoff(18.0);
    Sweep rumble;
    std::vector<float> blast = generate(0.9, [&](float t) {
        // Starts at 2650 Hz and closes towards the 150 Hz floor, so the blast grows duller as it
        // fades.
        const double cutoff = 2500.0 * std::exp(-4.0 * t) + 150.0;
        first.setCutoff(cutoff);
        second.setCutoff(cutoff);
        // Each sample draws two random values, this one first and the texture's second; swapping
        // or dropping a draw changes the whole output.
        const float noise = second.lowPass(first.lowPass(rng.bipolar()));
        // Slowly wandering loudness, so the blast rolls instead of hissing.
        const float roll = 1.0F + 6.0F * texture.lowPass(rng.bipolar());
        const float low = 0.6F * sineCycle(rumble.advance(30.0 + 70.0 * std::exp(-1.5 * t))) *
                          std::exp(-5.0F * t);
        return (3.0F * noise * roll + low) * std::min(1.0F, t / 0.004F) * std::exp(-4.0F * t);
    });
    // Gentle saturation of the normalised blast thickens its body without raising the peak.
    normalisePeak(blast, 0.0);
    // Starting from a peak of 1 fixes how hard tanh is driven: a sample of 0.1 becomes about
    // 0.197, while the peak becomes about 0.964, so quiet parts gain most.
    for (float& s : blast) {
        s = std::tanh(2.0F * s);
    }
    return finish(std::move(blast), -3.0);
}

std::vector<float> helicopterCoin() {
    Sweep tone;
    return finish(generate(0.3,
                           [&](float t) {
                               const bool first = t < 0.075F;
                               const double hz = first ? 987.77 : 1318.51;
                               const float env = first ? 0.8F : std::exp(-9.0F * (t - 0.075F));
                               return softSquare(tone.advance(hz)) * env;
                           }),
                  -7.0);
}

}  // namespace

const std::vector<SoundEffect>& soundEffects() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<SoundEffect> effects = [] {
        std::vector<SoundEffect> all{
            {"Sounds/Bird/flap.wav", birdFlap},
            {"Sounds/Bird/score.wav", birdScore},
            {"Sounds/Bird/hit.wav", birdHit},
            {"Sounds/Bird/die.wav", birdDie},
            {"Sounds/Skyhop/jump.wav", skyhopJump},
            {"Sounds/Skyhop/death.wav", skyhopDeath},
            {"Sounds/Skyhop/diamond.wav", skyhopDiamond},
            {"Sounds/Skyhop/click.wav", skyhopClick},
            {"Sounds/Helicopter/shoot.wav", helicopterShoot},
            {"Sounds/Helicopter/explosion.wav", helicopterExplosion},
            {"Sounds/Helicopter/coin.wav", helicopterCoin},
            {"Sounds/UI/click.wav", uiClick},
        };
        const std::vector<SoundEffect>& rotorAce = rotorAceEffects();
        all.insert(all.end(), rotorAce.begin(), rotorAce.end());
        return all;
    }();
    return effects;
}

}  // namespace peepster::synth
