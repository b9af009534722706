// Bitmaps and icons made from decoded images, scaled to a requested size;
// used by the resource loaders. Internal to the platform.
#pragma once

#include "gdi/gdi.h"
#include "gdi/png.h"

namespace qev::gdi {

// A copy of the pixels at another size: area averaging, with colours
// weighted by their alpha so transparent pixels do not bleed.
Surface Scaled(const Surface& source, int width, int height);
// The same for pixels without transparency (their alpha byte is ignored).
Surface ScaledOpaque(const Surface& source, int width, int height);

// A bitmap of the image (cx, cy zero: its own size); bits per pixel 32
// when it has transparency, else 24.
HBITMAP CreateBitmapFromImage(const DecodedImage& image, int cx, int cy);

// An icon of the image at cx × cy, its mask taken from the alpha channel.
HICON CreateIconFromImage(const DecodedImage& image, int cx, int cy, bool shared);

// An icon's own size; false for a handle that is not an icon.
bool IconSize(HICON icon, int* width, int* height);

}  // namespace qev::gdi
