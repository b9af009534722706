// PNG decoding and encoding through libpng's simplified interface.
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include "gdi/png.h"

namespace qev::gdi {

namespace {

// Turns PNG data into surfaces and surfaces into PNG files. The two decoders, one for memory and
// one for a file, zero a png_image, let libpng read the header into it and pass it to Finish,
// which checks the size, allocates the pixels and reads them. PngSize parses the header by hand
// without libpng, and SavePng drops alpha and writes plain RGB.
constexpr int kMaxSide = 8192;

// Our pixel words are 0xAARRGGBB in host (little-endian) order: B, G, R, A.
bool Finish(png_image& image, DecodedImage* out)
{
    // Checked before the pixel vector is sized, so a header cannot demand more than 8192 x 8192
    // words, 256 MiB. The read begun by the caller is still open here, hence the explicit free.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // Must come before the next line, which replaces the file's format with the requested one;
    // after that the alpha flag would always be set.
    out->hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    out->pixels.width = static_cast<int>(image.width);
    out->pixels.height = static_cast<int>(image.height);
    out->pixels.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // A row stride of 0 means packed rows, which fits a vector of exactly width * height words. On
    // failure the size and hasAlpha are already stored, so callers must go by the return value.
    if (!png_image_finish_read(&image, nullptr, out->pixels.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

bool DecodePng(const void* data, std::size_t size, DecodedImage* out)
{
    if (!data || size < 8)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    return Finish(image, out);
}

bool DecodePngFile(const std::string& hostPath, DecodedImage* out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, hostPath.c_str()))
        return false;
    return Finish(image, out);
}

bool PngSize(const void* data, std::size_t size, int* width, int* height)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (!data || size < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    // PNG integers are stored most significant byte first: 00 00 01 00 reads as 256.
    auto read32 = [bytes](int at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    *width = static_cast<int>(read32(16));
    *height = static_cast<int>(read32(20));
    return *width > 0 && *height > 0;
}

bool SavePng(const Surface& surface, const std::string& hostPath)
{
    if (surface.width <= 0 || surface.height <= 0)
        return false;
    std::vector<png_byte> rgb(static_cast<std::size_t>(surface.width) * surface.height * 3);
    png_byte* out = rgb.data();
    // The buffer is sized from width and height but filled from pixels, so the two must agree.
    for (std::uint32_t p : surface.pixels) {
        *out++ = static_cast<png_byte>(p >> 16);
        *out++ = static_cast<png_byte>(p >> 8);
        *out++ = static_cast<png_byte>(p);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width);
    image.height = static_cast<png_uint_32>(surface.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, hostPath.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace qev::gdi
