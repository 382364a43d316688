/*
 * Works out how long a sound file plays from its headers and, for Ogg, from its last page, so no
 * sample is decoded. readClipLength opens the file at its end to learn the size, looks at the
 * first four bytes and hands the stream to the WAVE or the Ogg reader. Both readers fetch bytes
 * through readAt, which takes absolute offsets, so a read does not depend on where the one before
 * left the stream. A length that cannot be given comes back with 0 seconds and a reason.
 */
#include "engine/audio/clip_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

using Status = ClipLength::Status;

ClipLength known(double seconds) {
    return {Status::Known, seconds, {}};
}
ClipLength unknown(std::string why) {
    return {Status::Unknown, 0.0, std::move(why)};
}
ClipLength invalid(std::string why) {
    return {Status::Invalid, 0.0, std::move(why)};
}

// These helpers build little-endian values byte by byte, so they work on any host byte order and
// at unaligned addresses. The bytes 44 AC 00 00 read by le32 give 0xAC44, which is 44100.
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
    return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16;
}
uint64_t le64(const unsigned char* p) {
    return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

/// Reads up to `n` bytes at `offset`; returns how many arrived.
size_t readAt(std::istream& in, uint64_t offset, unsigned char* out, size_t n) {
    // A read that ran past the end leaves the stream in a failed state, in which seekg would do
    // nothing. Clearing first lets the next read work after a short one.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount());
}

// WAVE format tags whose samples all have the same size.
constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;

}  // namespace

ClipLength readWavLength(std::istream& in, uint64_t size) {
    unsigned char head[12];
    if (readAt(in, 0, head, 12) < 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return invalid("not a RIFF/WAVE file");

    bool haveFormat = false, haveData = false, haveFact = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, factFrames = 0;
    uint64_t dataBytes = 0;
    // Chunks may come in any order; the (often huge) data chunk is skipped, never read.
    for (uint64_t pos = 12; pos + 8 <= size;) {
        unsigned char chunk[8];
        if (readAt(in, pos, chunk, 8) < 8) break;
        const uint32_t chunkSize = le32(chunk + 4);
        const uint64_t body = pos + 8;
        // The loop condition keeps body at or below size, so the subtraction cannot wrap. A chunk
        // that claims 1000 bytes with 600 left in the stream counts as 600.
        const uint64_t present = std::min<uint64_t>(chunkSize, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char f[40] = {};
            const size_t got =
                readAt(in, body, f, static_cast<size_t>(std::min<uint64_t>(present, sizeof f)));
            // The four fields below lie within these 16 bytes. The sub-format needs 26, so a
            // shorter extensible chunk keeps the tag 0xFFFE and is later measured by its fact
            // chunk.
            if (got < 16) return invalid("format chunk too short");
            format = le16(f);
            channels = le16(f + 2);
            rate = le32(f + 4);
            bits = le16(f + 14);
            // The extensible layout names the real encoding in its sub-format GUID.
            if (format == kExtensible && got >= 26) format = le16(f + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && present >= 4) {
            unsigned char f[4];
            if (readAt(in, body, f, 4) == 4) {
                factFrames = le32(f);
                haveFact = true;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataBytes = present;
            haveData = true;
        }
        // This steps by the claimed size, not the present one, so a chunk running past the end
        // also ends the loop. The sum is 64 bits wide and cannot wrap back. A 5-byte chunk with
        // its body at 20 puts the next one at 26.
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return invalid("no format chunk");
    if (!haveData) return invalid("no data chunk");
    if (channels == 0 || rate == 0) return invalid("no channels or no sample rate");

    const bool fixedSize =
        format == kPcm || format == kFloat || format == kALaw || format == kMuLaw;
    if (fixedSize) {
        if (bits == 0) return invalid("no sample size");
        // Sample sizes round up to whole bytes, so 12 bits take 2. The checks above keep this
        // divisor above zero. Stereo at 16 bits makes 4 bytes a frame, and 176400 data bytes at
        // 44100 Hz last 1 second; an incomplete last frame is dropped by the integer division.
        const uint64_t frameBytes = static_cast<uint64_t>(channels) * ((bits + 7u) / 8u);
        return known(static_cast<double>(dataBytes / frameBytes) / rate);
    }
    if (haveFact) return known(static_cast<double>(factFrames) / rate);
    return unknown("compressed WAVE data without a fact chunk");
}

ClipLength readOggLength(std::istream& in, uint64_t size) {
    // Page header: "OggS", version, type, granule (8), serial (4), sequence (4), crc (4),
    // segment count, then the segment table and the page's data.
    constexpr size_t kHeader = 27;
    // Room for the longest segment table, 255 entries, and the start of the identification packet
    // behind it.
    std::array<unsigned char, kHeader + 255 + 64> first{};
    const size_t got = readAt(in, 0, first.data(), first.size());
    if (got < kHeader || std::memcmp(first.data(), "OggS", 4) != 0)
        return invalid("not an Ogg file");
    const uint32_t serial = le32(first.data() + 14);
    const size_t bodyAt = kHeader + first[26];
    // The 19 bytes cover every field read through id below: the Vorbis rate ends at byte 16 and
    // the Opus delay at byte 12.
    if (got < bodyAt + 19) return invalid("first Ogg page too short");
    const unsigned char* id = first.data() + bodyAt;

    double rate = 0.0;
    uint64_t skip = 0;  // Opus counts its encoder delay into the granule positions
    if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        rate = le32(id + 12);
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        rate = 48000.0;  // Opus granules always count 48 kHz samples
        skip = le16(id + 10);
    } else {
        return unknown("Ogg stream is neither Vorbis nor Opus");
    }
    if (rate <= 0.0) return invalid("no sample rate");

    // The last page of the stream carries the final granule; a page is at most 65307 bytes.
    const uint64_t tailSize = std::min<uint64_t>(size, 65536 + kHeader + 255);
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    const size_t tailGot = readAt(in, size - tailSize, tail.data(), tail.size());
    // Walks backwards from the last place where a whole header fits, so the first match is the
    // last page. With 100 bytes read the first index tried is 73; with fewer than 27 the loop does
    // not run.
    for (size_t i = tailGot >= kHeader ? tailGot - kHeader + 1 : 0; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        // The four letters may also turn up inside page data or belong to another stream in the
        // same file, hence the version and serial tests.
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || le32(p + 14) != serial) continue;
        const uint64_t granule = le64(p + 6);
        if (granule == ~uint64_t{0}) continue;  // no packet ends on this page
        // An Opus granule of 96312 with a delay of 312 gives 96000 / 48000 = 2 seconds. A granule
        // below the delay gives 0 instead of an unsigned wrap.
        return known(granule > skip ? static_cast<double>(granule - skip) / rate : 0.0);
    }
    return unknown("no final Ogg page");
}

ClipLength readClipLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return invalid("cannot open the file");
    const auto end = in.tellg();
    // tellg reports failure as -1, which must be caught before the cast to an unsigned size.
    if (end < 0) return invalid("cannot read the file");
    const auto size = static_cast<uint64_t>(end);
    unsigned char magic[4] = {};
    if (readAt(in, 0, magic, 4) < 4) return invalid("file too short");
    if (std::memcmp(magic, "RIFF", 4) == 0) return readWavLength(in, size);
    if (std::memcmp(magic, "OggS", 4) == 0) return readOggLength(in, size);
    return invalid("neither WAVE nor Ogg");
}

}  // namespace engine
