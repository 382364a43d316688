// How the bridge's input cost grows with the length of a line: the line splitter alone, fed in
// the bridge's 64 KiB reads, and the whole `peepster bridge --headless` refusing one huge line
// before a training configuration. Goal: linear (the same nanoseconds per byte at every size).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/line_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The splitter on one line of `bytes` bytes and its newline; milliseconds.
double splitOneLine(size_t bytes) {
    const std::string chunk(64 * 1024, 'x');
    peepster::LineReader reader;
    long lines = 0;
    const peepster::LineReader::Sink sink = [&](peepster::LineReader::Line) { ++lines; };
    const auto start = Clock::now();
    for (size_t fed = 0; fed < bytes; fed += chunk.size())
        reader.feed(std::string_view(chunk).substr(0, std::min(chunk.size(), bytes - fed)), sink);
    reader.feed("\n", sink);
    const double ms = millisecondsSince(start);
    if (lines != 1) std::printf("  (unexpected: %ld lines)\n", lines);
    return ms;
}

/// The bridge program reading a file of one `bytes`-byte line and a configuration; milliseconds.
double bridgeOneLine(size_t bytes) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "peepster_bridge_input_bench.txt";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string chunk(1 << 20, 'x');
        for (size_t written = 0; written < bytes; written += chunk.size())
            out.write(chunk.data(),
                      static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
        out << "\n"
            << R"({"method":"ReceiveGameConfigMessage","arg":{"SceneTime":1,"SceneName":"RasterPreview"}})"
            << "\n";
    }
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " PEEPSTER_BENCH_BINARY_DIR
        "/src/peepster bridge --headless --seconds 2 < " +
        file.string() + " 2>/dev/null";
    const auto start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
    if (pipe) pclose(pipe);
    const double ms = millisecondsSince(start);
    std::filesystem::remove(file);
    if (out.find("剩余时间为0") == std::string::npos)
        std::printf("  (the run after the line did not end)\n");
    return ms;
}

}  // namespace

int main() {
    std::printf("bridge input: one line refused or taken, then a 1 s training\n");
    std::printf("%12s %14s %12s %14s %12s\n", "line bytes", "splitter ms", "ns/byte", "bridge ms",
                "ns/byte");
    for (size_t mib : {1, 8, 32, 80}) {
        const size_t bytes = mib << 20;
        const double split = splitOneLine(bytes);
        const double bridge = bridgeOneLine(bytes);
        std::printf("%12zu %14.2f %12.3f %14.1f %12.3f\n", bytes, split, split * 1e6 / bytes,
                    bridge, bridge * 1e6 / bytes);
    }
    return 0;
}
