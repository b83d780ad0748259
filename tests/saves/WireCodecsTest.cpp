/*
 * Checks the hashing of texts and bytes and the conversion to and from Base64 against fixed
 * results. A changed hash would no longer find what was stored under the old one, so the numbers
 * must stay as they are.
 */
#include <gmock/gmock.h>

#include "platform/core/Core.h"
#include "wire/Crc.h"
#include "wire/FastBase64.h"

namespace driftkin {
namespace {

TEST(Crc, TextsGiveTheHashesThatSavesAreStoredUnder) {
    const struct {
        std::string text;
        std::uint32_t crc;
        std::uint32_t oldCrc;
    } cases[] = {
        {"", 0x9E3779B9, 0x9E3779B9},
        {"PetSaveData", 3938141073, 2678782029},
        {"7/pets", 2934189826, 4013767938},
        {"\u00E9", 1811244685, 2499110541},
        {"\u01E9", 1811244685, 2499110541},
        // The units D83D and DE00.
        {"\U0001F600", 1983253216, 1992887008},
    };
    // U+00E9 and U+01E9 share both hashes: the high byte of a character does not count.
    for (const auto& [text, crc, oldCrc] : cases) {
        EXPECT_EQ(Crc::crc(text), crc) << text;
        EXPECT_EQ(Crc::oldCrc(text), oldCrc) << text;
    }
    // Hashing in two pieces gives the same 2934189826 as "7/pets" in the table.
    EXPECT_EQ(Crc::crcAddDataString(Crc::crc("7/"), "pets"), 2934189826);
}

TEST(Crc, BytesAreCutOrPaddedToTheLimit) {
    const Bytes bytes{1, 2, 3};
    EXPECT_EQ(Crc::crcFromByteArray(bytes), 640875454);
    EXPECT_EQ(Crc::crcFromByteArray(bytes, 0), Crc::kSeed);
    EXPECT_EQ(Crc::crcFromByteArray(bytes, 2), 3955954227);
    EXPECT_EQ(Crc::crcFromByteArray(bytes, 5), 1344900752);
    EXPECT_EQ(Crc::crcAddData(0, 0x01020304), 2542216401);
}

TEST(FastBase64, EncodesTextAsOneBytePerCharacter) {
    EXPECT_EQ(FastBase64::encodeString(""), "");
    EXPECT_EQ(FastBase64::encodeString("\u00E9"), "6Q==");
    EXPECT_EQ(FastBase64::encodeString("beast"), "YmVhc3Q=");
}

TEST(FastBase64, DecodingForgives) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"YmVhc3Q=", "beast"}, {" Ym\r\nVh c3Q=", "beast"}, {"Yg==Yg==", "b"}, {"=Y=mVh", "bea"},
        {"YmVhc", "bea"}, {"YmVhc3", "beas"},    {"YmVhc3Q", "beast"},        {"\xFF*", ""},
    };
    // The lone c left over in "YmVhc" carries six bits, too few for a byte, and is dropped. A =
    // after two characters of a group ends the text, as in "Yg==Yg==", while an earlier one is
    // skipped.
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FastBase64::decode(text), Bytes(expected.begin(), expected.end())) << text;
    }
}

}  // namespace
}  // namespace driftkin
