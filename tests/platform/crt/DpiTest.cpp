// The one rounding rule for design lengths: (n * dpi + 48) / 96, and a
// negative length scaled by its magnitude with its sign given back.
#include <gtest/gtest.h>

#include "crt/dpi.h"

namespace {

TEST(DpiTest, DesignLengthsScaleRoundingHalfUp)
{
    const struct {
        int length, dpi, pixels;
    } cases[] = {
        {26, 96, 26}, {26, 192, 52}, {23, 192, 46}, {-12, 192, -24}, {1, 144, 2},
        {1, 143, 1},  {-1, 144, -2}, {0, 192, 0},   {13, 130, 18},   {7, 120, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qev::crt::ScaleForDpi(c.length, c.dpi), c.pixels) << c.length << " at " << c.dpi;
}

}  // namespace
