#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "voices.h"

namespace peepster::synth {

/// How the harmony instrument plays each bar's chord.
enum class ChordStyle {
    Sustained,  ///< the whole chord held for the bar
    Offbeats,   ///< short chords on the weak beats (2 and 4, or 2 and 3 in three-four)
    Broken,     ///< chord tones one after another on the beats, low to high
};

/// Accompanying arpeggio in eighth notes.
enum class ArpStyle { None, Up, UpDown };

/// Bass line pattern per bar.
enum class BassStyle {
    Held,       ///< the chord root for the whole bar
    RootFifth,  ///< root on the first beat, fifth half-way through
    Pulse,      ///< soft root on every beat
};

/// Percussion pattern per bar.
enum class Groove {
    None,
    Shaker,  ///< shaker on the off-beats only
    Soft,    ///< kick on the first beat, brush mid-bar, shaker off-beats
    Bouncy,  ///< kick on the strong beats, rim on the weak ones, hi-hat eighths
};

/// One background loop described as data; the melody is composed from the seed.
struct Piece {
    int bpm;                         ///< tempo in beats per minute
    int beatsPerBar;                 ///< 3 or 4
    int bars;                        ///< a multiple of 8 (melody phrases are 8 bars long)
    int tonicMidi;                   ///< MIDI note of the key's tonic (only its pitch class counts)
    std::array<int, 7> mode;         ///< semitones of the seven scale degrees above the tonic
    std::vector<int> progression;    ///< chord root per bar as a 0-based scale degree, cycled
    bool sevenths;                   ///< add the seventh to held chords
    std::vector<int> melodyDegrees;  ///< scale degrees the melody may use (e.g. a pentatonic)
    Timbre lead;                     ///< voice of the melody
    Timbre harmony;                  ///< voice of the chords
    ChordStyle chordStyle;           ///< how the chords are played
    Timbre arpTimbre;                ///< voice of the arpeggio, if any
    ArpStyle arpStyle;               ///< arpeggio pattern, or none
    BassStyle bassStyle;             ///< bass pattern
    Groove groove;                   ///< percussion pattern
    std::uint32_t seed;              ///< fixes the composed melody and the drum noise
};

/// Length of a piece in seconds (a whole number of bars).
double pieceSeconds(const Piece& piece);

/// Renders the piece as one seamless loop of exactly pieceSeconds(), peak-normalised to -3 dBFS.
std::vector<float> renderPiece(const Piece& piece);

}  // namespace peepster::synth
