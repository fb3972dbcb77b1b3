#include <gtest/gtest.h>

#include "platform/fit_rect.h"

namespace {

TEST(FitRectTest, APictureKeepsItsShapeCentredInTheArea)
{
    const struct {
        int width, height, areaWidth, areaHeight;
        FitRect expected;
    } cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},       // the same size
        {800, 600, 1920, 1080, {240, 0, 1440, 1080}},    // 4:3 on a wide desktop: bars left and right
        {1920, 1080, 1024, 768, {0, 96, 1024, 576}},     // wide on 4:3: bars above and below
        {1440, 900, 2560, 1600, {0, 0, 2560, 1600}},     // the same shape, larger
    };
    for (const auto& c : cases) {
        const FitRect rect = FitInto(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(rect.x, c.expected.x) << c.width << "x" << c.height << " in " << c.areaWidth;
        EXPECT_EQ(rect.y, c.expected.y) << c.width << "x" << c.height << " in " << c.areaWidth;
        EXPECT_EQ(rect.width, c.expected.width) << c.width << "x" << c.height << " in " << c.areaWidth;
        EXPECT_EQ(rect.height, c.expected.height) << c.width << "x" << c.height << " in " << c.areaWidth;
    }
}

}  // namespace
