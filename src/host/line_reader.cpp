/*
 * Cuts a byte stream into numbered lines wherever its chunks happen to break: feed gathers the
 * pieces and calls emit at each newline, and finish emits what is left.
 */
#include "host/line_reader.h"

#include <cstring>
#include <utility>

namespace peepster {

void LineReader::feed(std::string_view bytes, const Sink& sink) {
    while (!bytes.empty()) {
        const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
        const size_t take =
            nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
        length_ += take;
        // Past the limit the bytes are counted, not kept.
        if (length_ <= maxLine_) {
            current_.append(bytes.data(), take);
        } else if (!current_.empty()) {
            // Swapping with an empty string gives the memory back, which clear() need not do.
            std::string().swap(current_);
        }
        if (!nl) return;
        emit(sink);
        bytes.remove_prefix(take + 1);
    }
}

void LineReader::finish(const Sink& sink) {
    // After a closing newline length_ is 0, so no extra empty line goes out.
    if (length_ > 0) emit(sink);
}

void LineReader::emit(const Sink& sink) {
    Line line;
    line.number = ++number_;
    line.tooLong = length_ > maxLine_;
    if (!line.tooLong) line.text = std::exchange(current_, {});
    current_.clear();
    length_ = 0;
    sink(std::move(line));
}

}  // namespace peepster
