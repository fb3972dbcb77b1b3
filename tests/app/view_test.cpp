/*
 * Tests View's camera clamping. SetCamera reports whether it clamped and writes the clamped
 * position both into the view and back into the caller's two variables. CentreCamera centres by
 * back-buffer size within cameraMaxX.
 */
#include "app/view.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewTest, SetCameraClampsMinimumsFirstAndWritesBack)
{
    View view;
    view.cameraMaxX = 6827;
    const struct {
        float x, y;
        float storedX, storedY;
        bool clamped;
    } cases[] = {
        {-50, 30, 0, 0, true},
        {100, 0, 100, 0, false},
        {7000, -5, 6827, 0, true},
    };
    // Fresh local copies on each pass are needed, since SetCamera overwrites them with the clamped
    // values that the last two checks compare.
    for (const auto& c : cases) {
        float x = c.x;
        float y = c.y;
        EXPECT_EQ(view.SetCamera(x, y), c.clamped) << c.x;
        EXPECT_EQ(view.cameraX, c.storedX) << c.x;
        EXPECT_EQ(view.cameraY, c.storedY) << c.x;
        EXPECT_EQ(x, c.storedX) << c.x;
        EXPECT_EQ(y, c.storedY) << c.x;
    }
}

TEST(ViewTest, CentreCameraByBackBufferSize)
{
    View view;
    view.cameraMaxX = 7168;  // the 4:3 presets' range
    const struct {
        int w, h;
        float x;
        bool clamped;
    } cases[] = {{1024, 768, 0, false}, {1920, 1080, 0, true}, {800, 600, 112, true}};
    for (const auto& c : cases) {
        view.backBufferWidth = c.w;
        view.backBufferHeight = c.h;
        EXPECT_EQ(view.CentreCamera(), c.clamped) << c.w;
        EXPECT_EQ(view.cameraX, c.x) << c.w;
        EXPECT_EQ(view.cameraY, 0.0f) << c.w;
    }
}

}  // namespace
