/*
 * Compresses and inflates whole buffers in memory with zlib. The public functions differ only in
 * the window setting that they pass to a shared compressor and a shared inflater. Compression is a
 * single call into a buffer of the greatest possible size, while inflation goes chunk by chunk,
 * because the final size is unknown and must stay within the caller's limit.
 */
#include "platform/codec/Deflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include "platform/core/Core.h"

namespace driftkin {
namespace {

constexpr int kZlibFormat = MAX_WBITS;
// Negative window bits tell zlib to write and expect neither header nor checksum.
constexpr int kRawFormat = -MAX_WBITS;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kMaxInputSize = std::size_t{1} << 30;
constexpr std::size_t kChunkSize = 32 << 10;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

Bytes deflateAs(int format, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxInputSize) throw std::length_error("DEFLATE: too much data");
    z_stream stream{.next_in = bytes.data(), .avail_in = static_cast<uInt>(bytes.size())};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, format, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    // The guard owns no memory. It ends the stream on every way out, and is made only once
    // initialisation has succeeded.
    const StreamGuard guard(&stream, deflateEnd);
    Bytes out(deflateBound(&stream, bytes.size()));
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // `deflateBound` leaves room for the whole result, so one finishing call must reach the end of
    // the stream.
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("DEFLATE: the data did not compress");
    out.resize(stream.total_out);
    return out;
}

Bytes inflateAs(int format, std::span<const std::uint8_t> bytes, std::size_t maxSize) {
    if (bytes.size() > kMaxInputSize) throw DecodeError("DEFLATE: the data is too large");
    z_stream stream{.next_in = bytes.data(), .avail_in = static_cast<uInt>(bytes.size())};
    if (inflateInit2(&stream, format) != Z_OK) throw std::bad_alloc();
    const StreamGuard guard(&stream, inflateEnd);

    Bytes out;
    std::array<std::uint8_t, kChunkSize> chunk;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = chunk.data();
        stream.avail_out = kChunkSize;
        status = inflate(&stream, Z_NO_FLUSH);
        // The chunk is free again before each call, so a lack of progress means that the input ran
        // out, as it does at once for empty input.
        if (status == Z_BUF_ERROR) throw DecodeError("DEFLATE: the data is truncated");
        if (status != Z_OK && status != Z_STREAM_END) {
            throw DecodeError(fmt::format("DEFLATE: {}", stream.msg ? stream.msg : zError(status)));
        }
        // Checked before the chunk is appended, so `out` never grows beyond `maxSize`; a result of
        // exactly that size passes.
        if (stream.total_out > maxSize) throw DecodeError("DEFLATE: the inflated data is too large");
        out.insert(out.end(), chunk.data(), stream.next_out);
    }
    return out;
}

}  // namespace

Bytes deflateRaw(std::span<const std::uint8_t> bytes) {
    return deflateAs(kRawFormat, bytes);
}

Bytes inflateRaw(std::span<const std::uint8_t> bytes, std::size_t maxSize) {
    return inflateAs(kRawFormat, bytes, maxSize);
}

Bytes deflateZlib(std::span<const std::uint8_t> bytes) {
    return deflateAs(kZlibFormat, bytes);
}

Bytes inflateZlib(std::span<const std::uint8_t> bytes, std::size_t maxSize) {
    return inflateAs(kZlibFormat, bytes, maxSize);
}

}  // namespace driftkin
