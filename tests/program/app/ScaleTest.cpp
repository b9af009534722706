// Design units: lengths designed at 96 dpi scaled to the screen.
#include <gtest/gtest.h>

#include "app/AppValues.h"

namespace {

struct ScaleCase {
    int length;
    int dpi;
    int pixels;
};

const ScaleCase kScaleCases[] = {
    {23, 96, 23}, {26, 96, 26}, {-12, 96, -12}, {0, 96, 0}, {1, 96, 1},
    {23, 192, 46}, {26, 192, 52}, {-12, 192, -24}, {0, 192, 0}, {-1, 192, -2},
    // (n * dpi + 48) / 96 rounds half up, and a negative length mirrors it.
    {1, 48, 1}, {-1, 48, -1}, {3, 64, 2}, {-3, 64, -2}, {1, 131, 1}, {1, 144, 2},
};

TEST(ScaleTest, LengthsScaleByDpiWithNegativeLengthsMirrored)
{
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.dpi << " dpi");
        EXPECT_EQ(c.pixels, ScaleLength(c.length, c.dpi));
    }
}

TEST(ScaleTest, HorizontalAndVerticalUseTheirOwnResolution)
{
    DpiX = 192;
    DpiY = 96;
    EXPECT_EQ(46, ScaleX(23));
    EXPECT_EQ(23, ScaleY(23));
    EXPECT_EQ(-24, ScaleX(-12));
    EXPECT_EQ(-12, ScaleY(-12));
}

}  // namespace
