/*
 * Decodes PNG and JPEG files into premultiplied pixels and encodes such pixels again. Decoding
 * picks the library by the first bytes, checks the claimed size against the file's length before
 * it allocates, and lets the library write straight into the image; PNG colours are then
 * premultiplied, which opaque JPEG pixels do not need. Encoding first checks that size and pixels
 * agree, and gives the PNG library a copy with straight colours. Library errors leave as
 * exceptions, for JPEG by way of a long jump that `JpegErrors` catches.
 */
#include "platform/codec/Image.h"

#include <bit>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include "platform/codec/DecodeError.h"
#include "platform/codec/DecodedMemo.h"
#include "platform/core/Core.h"

namespace driftkin {
namespace {

static_assert(std::endian::native == std::endian::little, "pixels go to the libraries as B, G, R, A bytes");

constexpr std::array<std::uint8_t, 4> kPngSignature = {0x89, 'P', 'N', 'G'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
/// One bit a pixel at the best ratio that DEFLATE reaches. A header that claims more is lying.
constexpr std::size_t kMaxPixelsPerByte = 8 * 1032;

bool startsWith(std::span<const std::uint8_t> file, std::span<const std::uint8_t> signature) {
    return file.size() >= signature.size() && std::ranges::equal(file.first(signature.size()), signature);
}

Image allocate(std::size_t width, std::size_t height, std::size_t fileSize) {
    // The sides are checked first, which keeps their product small. A file of 100 bytes may claim
    // at most 825,600 pixels.
    if (width > Image::kMaxSide || height > Image::kMaxSide || width * height > fileSize * kMaxPixelsPerByte) {
        throw DecodeError(fmt::format("image: {} x {} pixels is too large", width, height));
    }
    return Image::filled(static_cast<int>(width), static_cast<int>(height));
}

void requirePixels(const Image& image) {
    // The encoders read by width and height alone, so a short pixel list would be read past its
    // end.
    if (image.width <= 0 || image.height <= 0 || std::ssize(image.pixels) != std::int64_t{image.width} * image.height) {
        throw std::invalid_argument("image: nothing to encode, or the size does not match the pixels");
    }
}

Image decodePng(std::span<const std::uint8_t> file) {
    png_image png{.version = PNG_IMAGE_VERSION};
    const std::unique_ptr<png_image, decltype(&png_image_free)> guard(&png, png_image_free);
    const auto check = [&](int succeeded) {
        if (!succeeded) throw DecodeError(fmt::format("PNG: {}", std::string_view(png.message)));
    };
    check(png_image_begin_read_from_memory(&png, file.data(), file.size()));
    Image image = allocate(png.width, png.height, file.size());
    png.format = PNG_FORMAT_BGRA;
    // Set after the header is read, since that call fills in the flags. It makes 16-bit files
    // without gamma information count as sRGB rather than linear.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    check(png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr));
    for (std::uint32_t& pixel : image.pixels) pixel = premultiply(pixel);
    return image;
}

/// Turns the JPEG library's errors, which it can only report by a long jump, into exceptions. Warnings count too: they
/// mean that it is making up pixels for damaged data.
class JpegErrors : public jpeg_error_mgr {
public:
    JpegErrors() {
        jpeg_std_error(this);
        error_exit = leave;
        emit_message = [](j_common_ptr codec, int level) {
            if (level < 0) leave(codec);
        };
    }

    /// The steps are left without unwinding, so they must own nothing.
    template <class Exception, class Steps>
    void run(Steps steps) {
        // `setjmp` returns 0 at first and 1 after `leave` jumps back. The jump target holds only
        // while `run` is active, so library calls that may fail belong inside the steps.
        if (setjmp(m_Exit) != 0) throw Exception(std::string("JPEG: ") + m_Message);
        steps();
    }

private:
    [[noreturn]] static void leave(j_common_ptr codec) {
        // The cast needs `err` to point to a `JpegErrors`, as both JPEG functions arrange. The
        // message is formatted now, into the object, because the jump abandons the library's
        // frames.
        auto& self = *static_cast<JpegErrors*>(codec->err);
        self.format_message(codec, self.m_Message);
        std::longjmp(self.m_Exit, 1);
    }

    std::jmp_buf m_Exit;
    char m_Message[JMSG_LENGTH_MAX] = {};
};

/// The library has one row type for reading and writing.
JSAMPROW rowOf(const Image& image, std::size_t y) {
    return reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(&image.pixels[y * image.width]));
}

Image decodeJpeg(std::span<const std::uint8_t> file) {
    JpegErrors errors;
    jpeg_decompress_struct jpeg{.err = &errors};
    // Made before the codec is created: destroying a zeroed structure does nothing, so a failure
    // at any step is covered.
    const std::unique_ptr<jpeg_decompress_struct, decltype(&jpeg_destroy_decompress)> guard(&jpeg,
                                                                                            jpeg_destroy_decompress);
    errors.run<DecodeError>([&] {
        jpeg_create_decompress(&jpeg);
        jpeg_mem_src(&jpeg, file.data(), file.size());
        jpeg_read_header(&jpeg, TRUE);
    });
    // Allocated between two runs, since a jump out of the steps would skip the destructor of
    // anything that they own.
    Image image = allocate(jpeg.image_width, jpeg.image_height, file.size());
    errors.run<DecodeError>([&] {
        // Reading the header sets a default colour space, so this must follow it. The library
        // fills the alpha byte with 0xFF.
        jpeg.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&jpeg);
        while (jpeg.output_scanline < jpeg.output_height) {
            JSAMPROW row = rowOf(image, jpeg.output_scanline);
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
        jpeg_finish_decompress(&jpeg);
    });
    return image;
}

/// The colour channels times `numerator / denominator`, rounded, under the same alpha.
std::uint32_t scaleColor(std::uint32_t pixel, std::uint32_t numerator, std::uint32_t denominator) {
    std::uint32_t result = pixel & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        // Half the denominator is added for rounding: 200 under alpha 128 gives (25600 + 127) /
        // 255 = 100, and back (25500 + 64) / 128 = 199, so a round trip can lose a step.
        const std::uint32_t channel = ((pixel >> shift & 0xFF) * numerator + denominator / 2) / denominator;
        // A channel above its alpha, which no premultiplied pixel should have, would spill into
        // the next channel: unpremultiplying 200 under alpha 128 gives 398, cut to 255.
        result |= (channel < 0xFF ? channel : 0xFF) << shift;
    }
    return result;
}

}  // namespace

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 0) return 0;
    return alpha == 0xFF ? argb : scaleColor(argb, alpha, 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    // Avoids a division by zero; a fully transparent pixel has no colour left to restore.
    if (alpha == 0) return 0;
    return alpha == 0xFF ? pixel : scaleColor(pixel, 0xFF, alpha);
}

bool looksLikeImage(std::span<const std::uint8_t> file) {
    return startsWith(file, kPngSignature) || startsWith(file, kJpegSignature);
}

Image decodeImage(std::span<const std::uint8_t> file) {
    // Shared by all calls; it stays empty unless `DecodedMemo::keepDecoded` was called.
    static DecodedFiles<Image> s_Decoded;
    return s_Decoded(file, [file] {
        if (startsWith(file, kPngSignature)) return decodePng(file);
        if (startsWith(file, kJpegSignature)) return decodeJpeg(file);
        throw DecodeError("image: neither a PNG nor a JPEG file");
    });
}

Bytes encodePng(const Image& image) {
    requirePixels(image);
    std::vector<std::uint32_t> straight = image.pixels;
    for (std::uint32_t& pixel : straight) pixel = unpremultiply(pixel);

    png_image png{.version = PNG_IMAGE_VERSION};
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_BGRA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound for the file; the write then sets `size` to the length used.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (!png_image_write_to_memory(&png, buffer.get(), &size, 0, straight.data(), 0, nullptr)) {
        throw std::runtime_error(fmt::format("PNG: {}", std::string_view(png.message)));
    }
    return {buffer.get(), buffer.get() + size};
}

Bytes encodeJpeg(const Image& image, int quality) {
    requirePixels(image);
    // Lives outside the steps, so that its destructor runs after a jump too. The zeroed `jpeg`
    // lets it see whether a destination was ever set.
    struct Encoder {
        jpeg_compress_struct jpeg{};
        unsigned char* output = nullptr;
        unsigned long size = 0;

        ~Encoder() {
            // Until the destination is closed, `output` may name a buffer that has since been outgrown and freed.
            if (jpeg.dest && jpeg.dest->next_output_byte) jpeg.dest->term_destination(&jpeg);
            jpeg_destroy_compress(&jpeg);
            std::free(output);
        }
    } encoder;
    JpegErrors errors;
    errors.run<std::runtime_error>([&, &jpeg = encoder.jpeg] {
        jpeg.err = &errors;
        jpeg_create_compress(&jpeg);
        jpeg_mem_dest(&jpeg, &encoder.output, &encoder.size);
        jpeg.image_width = image.width;
        jpeg.image_height = image.height;
        jpeg.input_components = sizeof(std::uint32_t);
        jpeg.in_color_space = JCS_EXT_BGRX;
        // The defaults depend on the input colour space and include a quality, so this call comes
        // after the one and before the other.
        jpeg_set_defaults(&jpeg);
        jpeg_set_quality(&jpeg, quality, TRUE);
        jpeg_start_compress(&jpeg, TRUE);
        while (jpeg.next_scanline < jpeg.image_height) {
            JSAMPROW row = rowOf(image, jpeg.next_scanline);
            jpeg_write_scanlines(&jpeg, &row, 1);
        }
        jpeg_finish_compress(&jpeg);
    });
    return {encoder.output, encoder.output + encoder.size};
}

}  // namespace driftkin
