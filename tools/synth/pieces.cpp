#include "pieces.h"

namespace peepster::synth {

namespace {

constexpr std::array<int, 7> kIonian{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};
constexpr std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kAeolian{0, 2, 3, 5, 7, 8, 10};

// Pentatonic subsets have no semitone steps, so melody notes never grate against the chords.
const std::vector<int> kMajorPentatonic{0, 1, 2, 4, 5};
const std::vector<int> kMinorPentatonic{0, 2, 3, 4, 6};

}  // namespace

const std::vector<PieceSpec>& backgroundPieces() {
    using enum Timbre;
    static const std::vector<PieceSpec> pieces{
        // C major, music box over a pad, gentle four-chord song.
        {100, 4, 16, 36, kIonian, {0, 4, 5, 3}, false, kMajorPentatonic, Bell, Pad,
         ChordStyle::Sustained, Pluck, ArpStyle::UpDown, BassStyle::RootFifth, Groove::Soft, 101},
        // G major waltz, flute with piano on the weak beats.
        {84, 3, 16, 43, kIonian, {0, 3, 0, 4, 0, 5, 3, 4}, false, kMajorPentatonic, Flute, Piano,
         ChordStyle::Offbeats, Pluck, ArpStyle::None, BassStyle::Held, Groove::Shaker, 202},
        // F lydian, slow and dreamy: the raised fourth floats over bell arpeggios.
        {72, 4, 8, 41, kLydian, {0, 1, 5, 1, 0, 1, 4, 4}, true, {0, 1, 2, 3, 4, 5}, Piano, Pad,
         ChordStyle::Sustained, Bell, ArpStyle::Up, BassStyle::Held, Groove::None, 303},
        // D dorian, marimba tune over minor-seventh pads and a soft pulse.
        {108, 4, 16, 38, kDorian, {0, 3, 0, 3, 2, 3, 6, 6}, true, kMinorPentatonic, Marimba, Pad,
         ChordStyle::Sustained, Pluck, ArpStyle::None, BassStyle::Pulse, Groove::Soft, 404},
        // E-flat major, bouncy plucked tune for the hopping game.
        {120, 4, 16, 39, kIonian, {0, 5, 3, 4}, false, kMajorPentatonic, Pluck, Piano,
         ChordStyle::Offbeats, Pluck, ArpStyle::None, BassStyle::RootFifth, Groove::Bouncy, 505},
        // A minor in three, bells and a rocking harp arpeggio.
        {90, 3, 16, 45, kAeolian, {0, 5, 2, 6}, false, kMinorPentatonic, Bell, Pad,
         ChordStyle::Sustained, Pluck, ArpStyle::UpDown, BassStyle::Held, Groove::None, 606},
        // B-flat mixolydian, piano tune over broken harp chords.
        {104, 4, 16, 46, kMixolydian, {0, 6, 3, 0}, false, kMajorPentatonic, Piano, Pluck,
         ChordStyle::Broken, Pluck, ArpStyle::None, BassStyle::RootFifth, Groove::Soft, 707},
        // E major, slow marimba with seventh-chord pads and a bell arpeggio.
        {76, 4, 8, 40, kIonian, {0, 2, 5, 3, 0, 2, 3, 4}, true, kMajorPentatonic, Marimba, Pad,
         ChordStyle::Sustained, Bell, ArpStyle::Up, BassStyle::Held, Groove::Shaker, 808},
        // A major, lively flute with marimba arpeggios.
        {116, 4, 16, 45, kIonian, {0, 3, 5, 4}, false, kMajorPentatonic, Flute, Piano,
         ChordStyle::Offbeats, Marimba, ArpStyle::UpDown, BassStyle::Pulse, Groove::Bouncy, 909},
        // A-flat major waltz, harp tune over warm seventh chords.
        {78, 3, 16, 44, kIonian, {0, 1, 4, 0, 3, 4, 0, 0}, true, kMajorPentatonic, Pluck, Pad,
         ChordStyle::Sustained, Pluck, ArpStyle::None, BassStyle::RootFifth, Groove::None, 1010},
        // D-flat major lullaby, bells over a pad and a slow harp arpeggio.
        {66, 4, 8, 37, kIonian, {0, 3, 0, 4, 5, 3, 1, 4}, false, kMajorPentatonic, Bell, Pad,
         ChordStyle::Sustained, Pluck, ArpStyle::Up, BassStyle::Held, Groove::None, 1111},
    };
    return pieces;
}

}  // namespace peepster::synth
