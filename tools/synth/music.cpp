#include "music.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>

#include "canvas.h"
#include "dsp.h"
#include "reverb.h"

namespace peepster::synth {

namespace {

constexpr int kStepsPerBeat = 2;  // melody and arpeggio grid: eighth notes
constexpr double kPeakDb = -3.0;

// Lowest note of each part's octave window; chord tones are folded into these windows, which
// keeps voices close from chord to chord without explicit voice leading.
constexpr int kBassLow = 40;
constexpr int kChordLow = 55;
constexpr int kBrokenLow = 50;
constexpr int kArpLow = 60;
constexpr int kMelodyCentreLow = 64;

/// Beat grid of a piece, in seconds.
struct Timing {
    double beat;
    double step;
    double bar;
    int beatsPerBar;
    int stepsPerBar;

    double at(int barIndex, int stepIndex) const { return barIndex * bar + stepIndex * step; }
};

Timing timingOf(const Piece& p) {
    const double beat = 60.0 / p.bpm;
    return {beat, beat / kStepsPerBeat, beat * p.beatsPerBar, p.beatsPerBar,
            p.beatsPerBar * kStepsPerBeat};
}

int positiveMod(int a, int m) {
    return ((a % m) + m) % m;
}

/// Semitones above the tonic of a scale degree; degrees past the seventh climb an octave.
int degreeSemitones(const Piece& p, int degree) {
    const int wrapped = positiveMod(degree, 7);
    return p.mode[static_cast<std::size_t>(wrapped)] + 12 * ((degree - wrapped) / 7);
}

/// The MIDI note of the same pitch class as `note` in the octave starting at `low`.
int fold(int note, int low) {
    return low + positiveMod(note - low, 12);
}

/// MIDI notes of the chord on `degree` (stacked scale thirds), folded into the octave at `low`
/// and sorted upwards.
std::vector<int> chordNotes(const Piece& p, int degree, int low, bool seventh) {
    std::vector<int> notes;
    for (int k = 0; k < (seventh ? 4 : 3); ++k) {
        notes.push_back(fold(p.tonicMidi + degreeSemitones(p, degree + 2 * k), low));
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

bool isChordTone(const Piece& p, int degree, int note) {
    for (int k = 0; k < 3; ++k) {
        if (positiveMod(note - p.tonicMidi - degreeSemitones(p, degree + 2 * k), 12) == 0) {
            return true;
        }
    }
    return false;
}

int chordOfBar(const Piece& p, int bar) {
    return p.progression[static_cast<std::size_t>(bar) % p.progression.size()];
}

/// The music canvas plus a memo of rendered notes: progressions cycle and arpeggios repeat, so
/// most notes of a piece are exact repeats and are rendered once.
class Band {
public:
    explicit Band(std::size_t length) : canvas_(length, true) {}

    void play(double start, Timbre timbre, int midi, double gate, float velocity, float gain) {
        const Key key{timbre, midi, gate, velocity};
        auto it = rendered_.find(key);
        if (it == rendered_.end()) {
            it = rendered_.emplace(key, renderNote(timbre, midiToHz(midi), gate, velocity)).first;
        }
        canvas_.mix(start, it->second, gain);
    }

    const std::vector<float>& samples() const { return canvas_.samples(); }

private:
    using Key = std::tuple<Timbre, int, double, float>;
    Canvas canvas_;
    std::map<Key, std::vector<float>> rendered_;
};

void addHarmony(Band& c, const Piece& p, const Timing& t, int bar) {
    const int degree = chordOfBar(p, bar);
    switch (p.chordStyle) {
        case ChordStyle::Sustained:
            for (const int n : chordNotes(p, degree, kChordLow, p.sevenths)) {
                c.play(t.at(bar, 0), p.harmony, n, t.bar - 0.05, 0.6F, 0.16F);
            }
            break;
        case ChordStyle::Offbeats:
            for (int beat = 1; beat < t.beatsPerBar; beat += (t.beatsPerBar == 4 ? 2 : 1)) {
                for (const int n : chordNotes(p, degree, kChordLow, false)) {
                    c.play(t.at(bar, beat * kStepsPerBeat), p.harmony, n, t.beat * 0.45, 0.55F,
                           0.14F);
                }
            }
            break;
        case ChordStyle::Broken: {
            std::vector<int> notes = chordNotes(p, degree, kBrokenLow, false);
            notes.push_back(notes.front() + 12);
            for (int beat = 0; beat < t.beatsPerBar; ++beat) {
                const int n = notes[static_cast<std::size_t>(beat) % notes.size()];
                c.play(t.at(bar, beat * kStepsPerBeat), p.harmony, n, t.beat * 1.5,
                       beat == 0 ? 0.7F : 0.55F, 0.2F);
            }
            break;
        }
    }
}

void addBass(Band& c, const Piece& p, const Timing& t, int bar) {
    const int degree = chordOfBar(p, bar);
    const int root = fold(p.tonicMidi + degreeSemitones(p, degree), kBassLow);
    const int fifth = fold(p.tonicMidi + degreeSemitones(p, degree + 4), root);
    const float gain = 0.36F;
    switch (p.bassStyle) {
        case BassStyle::Held:
            c.play(t.at(bar, 0), Timbre::Bass, root, t.bar - 0.05, 0.8F, gain);
            break;
        case BassStyle::RootFifth:
            c.play(t.at(bar, 0), Timbre::Bass, root, 2 * t.beat - 0.05, 0.8F, gain);
            c.play(t.at(bar, 2 * kStepsPerBeat), Timbre::Bass, fifth,
                   (t.beatsPerBar - 2) * t.beat - 0.05, 0.7F, gain);
            break;
        case BassStyle::Pulse:
            for (int beat = 0; beat < t.beatsPerBar; ++beat) {
                c.play(t.at(bar, beat * kStepsPerBeat), Timbre::Bass, root, t.beat * 0.6,
                       beat == 0 ? 0.85F : 0.65F, gain);
            }
            break;
    }
}

void addArpeggio(Band& c, const Piece& p, const Timing& t, int bar) {
    if (p.arpStyle == ArpStyle::None) {
        return;
    }
    std::vector<int> notes = chordNotes(p, chordOfBar(p, bar), kArpLow, false);
    notes.push_back(notes.front() + 12);
    const int n = static_cast<int>(notes.size());
    for (int s = 0; s < t.stepsPerBar; ++s) {
        int index = s % n;
        if (p.arpStyle == ArpStyle::UpDown) {
            const int cycle = 2 * (n - 1);
            const int k = s % cycle;
            index = k < n ? k : cycle - k;
        }
        const float velocity = s % kStepsPerBeat == 0 ? 0.6F : 0.48F;
        c.play(t.at(bar, s), p.arpTimbre, notes[static_cast<std::size_t>(index)], t.step * 1.6,
               velocity, 0.17F);
    }
}

void addDrums(Canvas& c, const Piece& p, const Timing& t, int bar) {
    // The first phrase of a long piece keeps only the light parts, so the loop breathes.
    const bool full = p.bars < 16 || bar >= 8;
    auto hit = [&](Drum d, int step, float velocity, float gain) {
        const auto seed = p.seed ^ static_cast<std::uint32_t>(bar * 131 + step * 7 + 1);
        c.mix(t.at(bar, step), renderDrum(d, velocity, seed), gain);
    };
    const int half = t.beatsPerBar == 4 ? t.stepsPerBar / 2 : -1;
    for (int s = 0; s < t.stepsPerBar; ++s) {
        const bool offbeat = s % kStepsPerBeat != 0;
        switch (p.groove) {
            case Groove::None:
                break;
            case Groove::Shaker:
                if (offbeat) {
                    hit(Drum::Shaker, s, 0.5F, 0.5F);
                }
                break;
            case Groove::Soft:
                if (offbeat) {
                    hit(Drum::Shaker, s, 0.5F, 0.45F);
                }
                if (full && s == 0) {
                    hit(Drum::Kick, s, 0.8F, 0.45F);
                }
                if (full && (s == half || (half < 0 && s == 4))) {
                    hit(Drum::Brush, s, 0.6F, 0.35F);
                }
                break;
            case Groove::Bouncy:
                hit(Drum::Hat, s, offbeat ? 0.6F : 0.4F, 0.35F);
                if (full && (s == 0 || s == half)) {
                    hit(Drum::Kick, s, 0.8F, 0.45F);
                }
                if (full && !offbeat && s != 0 && s != half) {
                    hit(Drum::Rim, s, 0.5F, 0.25F);
                }
                break;
        }
    }
}

// Melody ------------------------------------------------------------------------------------

/// One bar of rhythm on the eighth-note grid: 'x' starts a note, '-' starts a rest, '.'
/// continues the note or rest before it.
using Rhythm = std::string_view;

constexpr std::array<Rhythm, 8> kFourFour{"x.x.x.x.", "x...x.x.", "x.x.x...", "x..x..x.",
                                          "x.xxx.x.", "x...x...", "x.x.x-..", "x.x...x."};
constexpr std::array<Rhythm, 3> kFourFourCadence{"x.......", "x...x...", "x.x.x..."};
constexpr std::array<Rhythm, 6> kThreeFour{"x.x.x.", "x...x.", "x.xx..",
                                           "x..x.x", "x.x.xx", "x...xx"};
constexpr std::array<Rhythm, 3> kThreeFourCadence{"x.....", "x...x.", "x.x..."};

struct Onset {
    int step;
    int length;
};

std::vector<Onset> onsetsOf(Rhythm r) {
    std::vector<Onset> out;
    bool sounding = false;
    for (int s = 0; s < static_cast<int>(r.size()); ++s) {
        const char ch = r[static_cast<std::size_t>(s)];
        if (ch == 'x') {
            out.push_back({s, 1});
            sounding = true;
        } else if (ch == '-') {
            sounding = false;
        } else if (sounding) {
            ++out.back().length;
        }
    }
    return out;
}

class Melody {
public:
    Melody(const Piece& p, const Timing& t) : p_(p), t_(t), rng_(p.seed) {
        const int centre = fold(p.tonicMidi, kMelodyCentreLow);
        for (int n = centre - 8; n <= centre + 12; ++n) {
            for (const int d : p.melodyDegrees) {
                if (positiveMod(n - p.tonicMidi - degreeSemitones(p, d), 12) == 0) {
                    ladder_.push_back(n);
                }
            }
        }
        centre_ = nearestIndex(centre + 2);
    }

    void compose(Band& c) {
        const bool four = t_.beatsPerBar == 4;
        auto pick = [&](bool cadence) {
            if (four) {
                return cadence ? kFourFourCadence[static_cast<std::size_t>(rng_.below(3))]
                               : kFourFour[static_cast<std::size_t>(rng_.below(8))];
            }
            return cadence ? kThreeFourCadence[static_cast<std::size_t>(rng_.below(3))]
                           : kThreeFour[static_cast<std::size_t>(rng_.below(6))];
        };
        // An eight-bar phrase is motif, answer, motif, cadence (two bars each); the motif is
        // shared by every phrase, so longer pieces repeat their tune with a new answer.
        const Rhythm a = pick(false);
        const Rhythm b = pick(false);
        const std::vector<int> motifSteps = randomSteps(16);
        const int phrases = p_.bars / 8;
        for (int phrase = 0; phrase < phrases; ++phrase) {
            const int bar = phrase * 8;
            const bool closing = phrase == phrases - 1;
            // Random draws are sequenced one statement at a time: argument evaluation order
            // differs between compilers, and the tunes must not.
            const Rhythm answer = pick(false);
            const std::vector<int> answerSteps = randomSteps(16);
            const Rhythm approach = pick(false);
            const Rhythm cadence = pick(true);
            const std::vector<int> cadenceSteps = randomSteps(16);
            playUnit(c, bar, a, b, motifSteps, true, -1);
            playUnit(c, bar + 2, a, answer, answerSteps, false, -1);
            playUnit(c, bar + 4, a, b, motifSteps, true, -1);
            // Close on the tonic at the end of the loop; otherwise rest on the fifth, which
            // asks for the next phrase.
            playUnit(c, bar + 6, approach, cadence, cadenceSteps, false, closing ? 0 : 4);
        }
    }

private:
    /// Mostly single scale steps that keep their direction for a while: melodic lines, not
    /// zig-zags.
    std::vector<int> randomSteps(int count) {
        std::vector<int> steps;
        int direction = rng_.below(2) == 0 ? 1 : -1;
        for (int i = 0; i < count; ++i) {
            if (rng_.below(100) < 35) {
                direction = -direction;
            }
            const int roll = rng_.below(100);
            const int size = roll < 12 ? 0 : (roll < 85 ? 1 : 2);
            steps.push_back(direction * size);
        }
        return steps;
    }

    int nearestIndex(int midi) const {
        int best = 0;
        for (int i = 1; i < static_cast<int>(ladder_.size()); ++i) {
            if (std::abs(ladder_[static_cast<std::size_t>(i)] - midi) <
                std::abs(ladder_[static_cast<std::size_t>(best)] - midi)) {
                best = i;
            }
        }
        return best;
    }

    int note(int index) const { return ladder_[static_cast<std::size_t>(index)]; }

    /// Moves `index` to the nearest ladder note that satisfies `fits`, searching outwards.
    template <typename Fits>
    int snap(int index, int direction, Fits fits) const {
        const int size = static_cast<int>(ladder_.size());
        for (int d = 0; d < size; ++d) {
            for (const int sign : {direction >= 0 ? 1 : -1, direction >= 0 ? -1 : 1}) {
                const int i = index + sign * d;
                if (i >= 0 && i < size && fits(note(i))) {
                    return i;
                }
            }
        }
        return index;
    }

    /// Plays two bars; `endDegree` >= 0 lands the last note on that scale degree.
    void playUnit(Band& c, int bar, Rhythm first, Rhythm second, const std::vector<int>& steps,
                  bool restart, int endDegree) {
        struct Placed {
            int bar;
            Onset onset;
        };
        std::vector<Placed> notes;
        for (const Onset o : onsetsOf(first)) {
            notes.push_back({bar, o});
        }
        for (const Onset o : onsetsOf(second)) {
            notes.push_back({bar + 1, o});
        }
        const int top = static_cast<int>(ladder_.size()) - 1;
        const int firstChord = chordOfBar(p_, bar);
        // A motif restarts from the middle so its repeats are recognisable; other units carry
        // on from the last note, avoiding a leap at the joint.
        const int from = restart || last_ < 0 ? centre_ : last_;
        int index = snap(from, 0, [&](int n) { return isChordTone(p_, firstChord, n); });
        for (std::size_t j = 0; j < notes.size(); ++j) {
            const Placed& pl = notes[j];
            int step = j == 0 ? 0 : steps[j % steps.size()];
            // Lean back toward the middle of the range so the tune does not drift away.
            if ((index >= centre_ + 4 && step > 0) || (index <= centre_ - 3 && step < 0)) {
                step = -step;
            }
            index = std::clamp(index + step, 0, top);
            const int chord = chordOfBar(p_, pl.bar);
            const bool strong =
                pl.onset.step == 0 || (t_.beatsPerBar == 4 && pl.onset.step == t_.stepsPerBar / 2);
            if (j + 1 == notes.size() && endDegree >= 0) {
                const int target = degreeSemitones(p_, endDegree);
                index = snap(index, step, [&](int n) {
                    return positiveMod(n - p_.tonicMidi - target, 12) == 0;
                });
            } else if (strong) {
                index = snap(index, step, [&](int n) { return isChordTone(p_, chord, n); });
            }
            const float velocity = (strong ? 0.85F : 0.72F) + 0.08F * rng_.uniform();
            const double gate = pl.onset.length * t_.step * 0.9;
            c.play(t_.at(pl.bar, pl.onset.step), p_.lead, note(index), gate, velocity, 0.36F);
        }
        last_ = index;
    }

    const Piece& p_;
    const Timing& t_;
    Rng rng_;
    std::vector<int> ladder_;
    int centre_ = 0;
    int last_ = -1;
};

}  // namespace

double pieceSeconds(const Piece& piece) {
    return timingOf(piece).bar * piece.bars;
}

std::vector<float> renderPiece(const Piece& piece) {
    const Timing t = timingOf(piece);
    const std::size_t length = secondsToSamples(pieceSeconds(piece));
    Band music(length);
    Canvas drums(length, true);
    for (int bar = 0; bar < piece.bars; ++bar) {
        addHarmony(music, piece, t, bar);
        addBass(music, piece, t, bar);
        addArpeggio(music, piece, t, bar);
        addDrums(drums, piece, t, bar);
    }
    Melody(piece, t).compose(music);

    std::vector<float> send(length);
    for (std::size_t i = 0; i < length; ++i) {
        send[i] = music.samples()[i] + 0.3F * drums.samples()[i];
    }
    const std::vector<float> wet = loopedReverb(send);
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = music.samples()[i] + drums.samples()[i] + 0.35F * wet[i];
    }
    removeDc(out);
    normalisePeak(out, kPeakDb);
    return out;
}

}  // namespace peepster::synth
