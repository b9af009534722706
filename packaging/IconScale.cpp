// Builds the desktop's icons from the program's own: a PNG image enlarged
// by a whole factor, each pixel becoming a square of pixels, so the drawn
// icon stays as sharp as it was drawn.
//   qev-icon-scale IN.png FACTOR OUT.png
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <png.h>

namespace {

bool Read(const char* path, png_image& image, std::vector<png_byte>& pixels)
{
    image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int factor = argc == 4 ? std::atoi(argv[2]) : 0;
    if (factor < 1 || factor > 64) {
        std::fprintf(stderr, "usage: qev-icon-scale IN.png FACTOR OUT.png\n");
        return 2;
    }
    png_image in;
    std::vector<png_byte> source;
    if (!Read(argv[1], in, source)) {
        std::fprintf(stderr, "qev-icon-scale: cannot read %s: %s\n", argv[1], in.message);
        return 1;
    }
    png_image out = in;
    out.opaque = nullptr;
    out.width = in.width * png_uint_32(factor);
    out.height = in.height * png_uint_32(factor);
    std::vector<png_byte> scaled(PNG_IMAGE_SIZE(out));
    for (png_uint_32 y = 0; y < out.height; ++y) {
        for (png_uint_32 x = 0; x < out.width; ++x) {
            const png_byte* from = &source[(size_t(y / png_uint_32(factor)) * in.width + x / png_uint_32(factor)) * 4];
            png_byte* to = &scaled[(size_t(y) * out.width + x) * 4];
            for (int c = 0; c < 4; ++c)
                to[c] = from[c];
        }
    }
    if (!png_image_write_to_file(&out, argv[3], 0, scaled.data(), 0, nullptr)) {
        std::fprintf(stderr, "qev-icon-scale: cannot write %s: %s\n", argv[3], out.message);
        return 1;
    }
    return 0;
}
