// PNG images to and from surfaces. Internal to platform/gdi and resource.
#pragma once

#include <cstddef>
#include <string>

#include "gdi/gdi.h"

namespace qev::gdi {

struct DecodedImage {
    Surface pixels;         // 0xAARRGGBB, straight (not premultiplied) alpha
    bool hasAlpha = false;  // the file carries transparency
};

// Decodes PNG bytes; false for anything that is not a valid PNG image.
bool DecodePng(const void* data, std::size_t size, DecodedImage* image);
bool DecodePngFile(const std::string& hostPath, DecodedImage* image);

// The width and height from a PNG header, without decoding.
bool PngSize(const void* data, std::size_t size, int* width, int* height);

}  // namespace qev::gdi
