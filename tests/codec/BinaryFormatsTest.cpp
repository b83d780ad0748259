/*
 * Runs the Deflate, Zip and Image codecs against fixed bytes and against their own output. The
 * fixed samples pin down the format itself, which a round trip alone could not, since an encoder
 * and decoder may share a mistake. Size limits, cut input and changed bytes are then tried on each
 * format, where a refusal has to arrive as DecodeError; unusable arguments to the writers give
 * std::invalid_argument instead.
 */
#include "codec/Hex.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Image.h"
#include "platform/codec/Zip.h"

namespace driftkin::test {
namespace {

/// Opaque red, then (0, 100, 255) at alpha 128.
constexpr char kTwoPixelPng[] =
    "89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 02 00 00 00 01 08 06 00 00 00 F4 22 7F "
    "8A 00 00 00 11 49 44 41 54 78 9C 63 F8 CF C0 F0 9F 21 E5 7F 03 00 10 A6 03 E2 1E 75 F6 55 00 00 "
    "00 00 49 45 4E 44 AE 42 60 82 ";
/// The same data under a header that says 8000 x 8000.
constexpr char kBoastingPng[] =
    "89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 1F 40 00 00 1F 40 08 06 00 00 00 06 F1 AD "
    "F4 00 00 00 11 49 44 41 54 78 9C 63 F8 CF C0 F0 9F 21 E5 7F 03 00 10 A6 03 E2 1E 75 F6 55 00 00 "
    "00 00 49 45 4E 44 AE 42 60 82 ";
/// One stored entry, "v", that holds "2".
constexpr char kStoredZip[] =
    "50 4B 03 04 14 00 00 00 00 00 00 00 21 00 0D BE D5 1A 01 00 00 00 01 00 00 00 01 00 00 00 76 32 "
    "50 4B 01 02 14 03 14 00 00 00 00 00 00 00 21 00 0D BE D5 1A 01 00 00 00 01 00 00 00 01 00 00 00 "
    "00 00 00 00 00 00 00 00 80 01 00 00 00 00 76 50 4B 05 06 00 00 00 00 01 00 01 00 2F 00 00 00 20 "
    "00 00 00 00 00 ";

TEST(Deflate, TheTwoFormatsDifferByHeaderAndChecksum) {
    const Bytes raw = hex("4B 4C 4A 06 00");
    // The zlib form adds the header 78 9C in front and an Adler-32 checksum behind. For "abc" its
    // low half is 1 + 97 + 98 + 99 = 295, or 01 27, so the 01 28 further down must fail.
    const Bytes wrapped = hex("78 9C 4B 4C 4A 06 00 02 4D 01 27");
    EXPECT_EQ(deflateRaw(bytesOf("abc")), raw);
    EXPECT_EQ(deflateZlib(bytesOf("abc")), wrapped);
    // A raw stream marks its own end, so the bytes that follow it are left alone.
    EXPECT_EQ(inflateRaw(hex("4B 4C 4A 06 00  FF FF")), bytesOf("abc"));
    EXPECT_EQ(inflateZlib(wrapped), bytesOf("abc"));
    EXPECT_EQ(inflateRaw(deflateRaw({})), Bytes());
    EXPECT_THROW(inflateZlib(raw), DecodeError);
    EXPECT_THROW(inflateZlib(hex("78 9C 4B 4C 4A 06 00 02 4D 01 28")), DecodeError);
}

TEST(Deflate, RefusesTruncatedAndOversizedData) {
    const Bytes plain(1 << 20, 7);
    const Bytes packed = deflateRaw(plain);
    EXPECT_TRUE(inflateRaw(packed, plain.size()) == plain);
    // The limit is inclusive: exactly plain.size() bytes pass, one byte less is refused.
    EXPECT_THAT([&] { inflateRaw(packed, plain.size() - 1); }, isRefusedAs("too large"));
    EXPECT_THAT([&] { inflateRaw(std::span(packed).first(packed.size() / 2)); }, isRefusedAs("truncated"));
    // Even empty content packs to a few bytes, so no bytes at all count as a cut stream.
    EXPECT_THAT([] { inflateRaw({}); }, isRefusedAs("truncated"));
}

TEST(Zip, KeepsEntriesInArchiveOrder) {
    EXPECT_EQ(readZip(hex(kStoredZip)), (std::vector<ZipEntry>{{"v", bytesOf("2")}}));
    // The names are deliberately out of alphabetical order, so sorting them would fail the
    // comparison. The entry without content must survive too.
    const std::vector<ZipEntry> entries = {{"z", Bytes(100000, 1)}, {"folder/é", {}}, {"a", {1, 2}}};
    EXPECT_TRUE(readZip(writeZip(entries)) == entries);
    EXPECT_TRUE(readZip(writeZip({})).empty());
    EXPECT_THROW(writeZip(std::vector<ZipEntry>{{"a", {}}, {"a", {}}}), std::invalid_argument);
}

TEST(Zip, RefusesDamagedAndOversizedArchives) {
    const Bytes two = writeZip(std::vector<ZipEntry>{{"a", Bytes(600)}, {"b", Bytes(600)}});
    // Either entry fits into 1000 bytes alone; the limit applies to their sum of 1200.
    EXPECT_THAT([&] { readZip(two, 1000); }, isRefusedAs("too large"));
    for (std::size_t size = 0; size < two.size(); ++size) {
        EXPECT_THROW(readZip(std::span(two).first(size)), DecodeError) << size;
    }
    // The local header takes 30 bytes and the name "v" one more. As the entry is stored, not
    // packed, changing this byte changes the content and nothing else, which leaves the checksum
    // to notice it.
    constexpr std::size_t kContentOffset = 31;
    Bytes altered = hex(kStoredZip);
    altered[kContentOffset] = '3';
    EXPECT_THAT([&] { readZip(altered); }, isRefusedAs("CRC"));
    expectDamageIsSurvived(two, [](const Bytes& bytes) { readZip(bytes); });
}

TEST(Image, PngPixelsArePremultiplied) {
    // Pixels are ARGB with colours scaled by alpha: at alpha 128, green 100 becomes 100 * 128 /
    // 255 = 50 (0x32) and blue 255 becomes 128 (0x80).
    const Image expected{2, 1, {0xFFFF0000, 0x80003280}};
    EXPECT_EQ(decodeImage(hex(kTwoPixelPng)), expected);

    // PNG stores unscaled colours, so writing divides by alpha and reading multiplies again. All
    // 32,896 pairs with red no greater than alpha must come through the rounding unchanged; a
    // larger red cannot occur in a premultiplied pixel.
    Image everyLevel = Image::filled(256, 256);
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (std::uint32_t red = 0; red <= alpha; ++red) everyLevel.pixels[alpha * 256 + red] = alpha << 24 | red << 16;
    }
    EXPECT_TRUE(decodeImage(encodePng(everyLevel)) == everyLevel);
}

TEST(Image, JpegKeepsColoursAndHeedsTheQuality) {
    // Neither side is a multiple of the 8-pixel JPEG block, so the pixel at (8, 4), the last one,
    // lies in a partly filled block.
    const Image orange = decodeImage(encodeJpeg(Image::filled(9, 5, 0xFFFF8010), 90));
    ASSERT_EQ(orange.width, 9);
    ASSERT_EQ(orange.height, 5);
    for (const auto& [shift, level] : {std::pair(24, 0xFF), {16, 0xFF}, {8, 0x80}, {0, 0x10}}) {
        EXPECT_NEAR(orange.at(8, 4) >> shift & 0xFF, level, 3);
    }

    Image noise = Image::filled(128, 128);
    // The wrapping multiplication scatters the colours and the OR makes the pixels opaque. A flat
    // image would leave the quality setting little to discard.
    for (std::uint32_t i = 0; i < noise.pixels.size(); ++i) noise.pixels[i] = i * 2654435761U | 0xFF000000;
    EXPECT_LT(encodeJpeg(noise, 10).size() * 2, encodeJpeg(noise, 95).size());
}

TEST(Image, RefusesDamagedAndOversizedFiles) {
    // The pixel data is far too short for 8000 x 8000, yet the reason must be the size, so the
    // header is judged before the data is missed.
    EXPECT_THAT([] { decodeImage(hex(kBoastingPng)); }, isRefusedAs("too large"));
    EXPECT_THAT([] { decodeImage(bytesOf("<svg/>")); }, isRefusedAs("neither"));
    EXPECT_THROW(encodePng({}), std::invalid_argument);

    // The closing IEND chunk of a PNG is 12 bytes long and holds no pixels. Cuts within the last
    // 12 bytes are therefore not required to fail, for the JPEG either.
    constexpr std::size_t kTrailerSize = 12;
    for (const Bytes& file : {hex(kTwoPixelPng), encodeJpeg(Image::filled(64, 64, 0xFF123456), 80)}) {
        for (std::size_t size = 0; size < file.size() - kTrailerSize; ++size) {
            EXPECT_THROW(decodeImage(std::span(file).first(size)), DecodeError) << size;
        }
        expectDamageIsSurvived(file, [](const Bytes& bytes) { decodeImage(bytes); });
    }
}

}  // namespace
}  // namespace driftkin::test
