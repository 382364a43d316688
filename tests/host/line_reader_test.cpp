// The bridge's line splitting: the same lines however the bytes are cut, a limit that refuses
// a line without dropping the ones after it, and the last line without a newline.

#include "host/line_reader.h"

#include <gtest/gtest.h>

namespace {

using peepster::LineReader;

struct Seen {
    long number;
    std::string text;
    bool tooLong;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> split(const std::string& input, size_t chunk, size_t limit) {
    std::vector<Seen> seen;
    LineReader reader(limit);
    const LineReader::Sink sink = [&](LineReader::Line l) {
        seen.push_back({l.number, l.text, l.tooLong});
    };
    for (size_t i = 0; i < input.size(); i += chunk) reader.feed(input.substr(i, chunk), sink);
    reader.finish(sink);
    return seen;
}

TEST(LineReader, SameLinesHoweverTheBytesAreCut) {
    // Limit 8: "12345678" fits exactly, the 9- and 20-byte lines are refused, counting goes on.
    const std::string input = "one\n\n12345678\n123456789\r\n" + std::string(20, 'x') + "\nlast";
    const std::vector<Seen> expected = {
        {1, "one", false}, {2, "", false}, {3, "12345678", false},
        {4, "", true},     {5, "", true},  {6, "last", false},
    };
    for (size_t chunk : {input.size(), size_t{1}, size_t{3}, size_t{9}}) {
        SCOPED_TRACE("pieces of " + std::to_string(chunk));
        EXPECT_EQ(split(input, chunk, 8), expected);
    }
}

TEST(LineReader, EndOfInputAfterANewlineAddsNoLine) {
    EXPECT_EQ(split("a\nb\n", 2, 8), (std::vector<Seen>{{1, "a", false}, {2, "b", false}}));
    EXPECT_TRUE(split("", 1, 8).empty());
}

}  // namespace
