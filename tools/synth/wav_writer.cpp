/*
 * Builds a complete WAV file in memory, a 44-byte header followed by 16-bit samples, and writes it
 * out in one go. The header sizes are computed from the sample count beforehand, so nothing has to
 * be patched afterwards.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace peepster::synth {

namespace {

// WAV is little-endian whatever the host is, so bytes are written one by one.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFFU));
    out.push_back(static_cast<char>(v >> 8U));
}

void put32(std::string& out, std::uint32_t v) {
    // Low half first, which keeps the whole value little-endian.
    put16(out, static_cast<std::uint16_t>(v & 0xFFFFU));
    put16(out, static_cast<std::uint16_t>(v >> 16U));
}

}  // namespace

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples,
              int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);  // fmt chunk size
    put16(bytes, 1);   // PCM
    put16(bytes, 1);   // mono
    put32(bytes, rate);
    put32(bytes, rate * 2);  // bytes per second
    put16(bytes, 2);         // bytes per frame
    put16(bytes, 16);        // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (const float s : samples) {
        // Clamping first keeps the result within -32767 to 32767, so the cast cannot wrap.
        const long q = std::lround(std::clamp(s, -1.0F, 1.0F) * 32767.0F);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered data, so the check below also catches late write errors.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace peepster::synth
