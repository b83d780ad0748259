#include "codec/Hex.h"
#include "platform/codec/DecodeError.h"
#include "platform/codec/DecodedMemo.h"

namespace driftkin::test {
namespace {

/// Counts its runs, and gives the bytes' sum, or throws for an empty file.
struct Summing {
    int runs = 0;
    int operator()(std::span<const std::uint8_t> file) {
        ++runs;
        if (file.empty()) throw DecodeError("nothing to sum");
        int sum = 0;
        for (const std::uint8_t byte : file) sum += byte;
        return sum;
    }
};

TEST(DecodedMemo, DecodesEachFileOnceWhileKeptAndKeepsNoFailure) {
    DecodedFiles<int> memo;
    Summing decoder;
    const Bytes file = hex("01 02 03");
    const auto decode = [&](const Bytes& bytes) { return memo(bytes, [&] { return decoder(bytes); }); };

    // Until the memos are kept, each call decodes.
    EXPECT_EQ(decode(file), 6);
    EXPECT_EQ(decode(file), 6);
    EXPECT_EQ(decoder.runs, 2);

    DecodedMemo::keepDecoded();
    EXPECT_EQ(decode(file), 6);
    // A copy of the same bytes, elsewhere in memory, finds what was decoded.
    EXPECT_EQ(decode(Bytes(file)), 6);
    EXPECT_EQ(decoder.runs, 3);
    // Other bytes of the same length and sum are decoded anew.
    EXPECT_EQ(decode(hex("03 02 01")), 6);
    EXPECT_EQ(decoder.runs, 4);
    // A failure is thrown each time.
    EXPECT_THROW(decode({}), DecodeError);
    EXPECT_THROW(decode({}), DecodeError);
    EXPECT_EQ(decoder.runs, 6);
}

}  // namespace
}  // namespace driftkin::test
