// Helpers shared by the drawing entry points of platform/gdi.
#pragma once

#include <cstdint>

#include "gdi/objects.h"

namespace qev::gdi {

// The colour a brush paints with; false for the null brush. A brush handle
// may also be a system-colour index + 1, as window classes give it; `valid`
// says whether the handle named a brush at all.
bool BrushPixel(const Brush* brush, std::uint32_t* pixel);
bool BrushHandlePixel(HBRUSH handle, std::uint32_t* pixel, bool* valid = nullptr);

// The system colour as a surface pixel.
std::uint32_t SysPixel(int index);

}  // namespace qev::gdi
