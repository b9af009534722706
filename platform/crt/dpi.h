// Lengths designed for a 96-dpi screen in pixels of another: the one
// rounding rule by which every layer scales its design lengths.
#pragma once

namespace qev::crt {

constexpr int kDesignDpi = 96;

// n design pixels at dpi, rounded half up; a negative length is scaled by
// its magnitude and keeps its sign.
constexpr int ScaleForDpi(int n, int dpi)
{
    return n < 0 ? -ScaleForDpi(-n, dpi) : (n * dpi + kDesignDpi / 2) / kDesignDpi;
}

}  // namespace qev::crt
