#pragma once
// Splits a byte stream into lines in time linear in its length, refusing lines over a limit
// without keeping their bytes: a host that sends one huge line costs the bridge one pass over
// it and no more memory than the limit.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace peepster {

class LineReader {
public:
    /// The longest line taken, in bytes before its newline (a "\r" before the newline counts).
    static constexpr size_t kMaxLine = size_t{1} << 20;

    /// One line: its number (from 1), its text without the newline, and whether it was over
    /// the limit (its text is then empty).
    struct Line {
        long number = 0;
        std::string text;
        bool tooLong = false;
    };
    using Sink = std::function<void(Line line)>;

    explicit LineReader(size_t maxLine = kMaxLine) : maxLine_(maxLine) {}

    /// Takes the next bytes of the stream; `sink` gets every line they complete, in order.
    void feed(std::string_view bytes, const Sink& sink);
    /// The stream ended: a last line without a newline goes to `sink` too.
    void finish(const Sink& sink);

private:
    void emit(const Sink& sink);

    size_t maxLine_;
    std::string current_;
    size_t length_ = 0;  // bytes of the current line so far, kept or not
    long number_ = 0;
};

}  // namespace peepster
