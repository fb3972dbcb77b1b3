/*
 * Checks text drawing on a 200 x 60 back buffer with a 24-pixel Arial font. SetUp creates the font
 * and clears to white. DarkPixels counts pixels in a column range whose first channel is below
 * 128, so black ink anywhere shows up as a nonzero count. The tests cover which face file Arial
 * resolves to, measuring with DT_CALCRECT, and clipping to the rectangle unless DT_NOCLIP is
 * given.
 */
#include <gtest/gtest.h>

#include "gfx_window.h"
#include "platform/gfx/font.h"

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.device) << screen.error;
        std::string error;
        font = screen.device->CreateFont(24, "Arial", &error);
        ASSERT_NE(font, nullptr) << error;
        screen.device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    }

    // Dark pixels in the columns [x0, x1) of the back buffer.
    int DarkPixels(int x0, int x1)
    {
        Image image;
        EXPECT_TRUE(screen.device->ReadPixels(screen.device->GetBackBuffer(), &image));
        int dark = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = x0; x < x1; ++x)
                dark += image.Pixel(x, y)[0] < 128;
        return dark;
    }

    GfxWindow screen{200, 60};
    GfxFont* font = nullptr;
};

TEST_F(FontTest, ArialIsFoundAndPreloads)
{
    EXPECT_NE(font->FacePath().find("Liberation"), std::string::npos) << font->FacePath();
    EXPECT_TRUE(font->PreloadCharacters(0x20, 0x7E));
}

TEST_F(FontTest, CalcRectMeasuresWithoutDrawing)
{
    TextRect rect = {10, 5, 0, 0};
    // DrawText returns the height, 24. With DT_CALCRECT it only sets right and bottom, here 5 + 24
    // = 29, and the zero count afterwards confirms nothing was drawn.
    EXPECT_EQ(font->DrawText("Blocks:12", &rect, DT_CALCRECT, 0xFF000000), 24);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 29);
    EXPECT_GT(rect.right - rect.left, 60);
    EXPECT_LT(rect.right - rect.left, 140);
    EXPECT_EQ(DarkPixels(0, 200), 0);
}

TEST_F(FontTest, TextIsDrawnInsideItsRectangleAndClippedWithoutNoClip)
{
    TextRect rect = {0, 0, 200, 60};
    font->DrawText("Hello", &rect, DT_NOCLIP, 0xFF000000);
    EXPECT_GT(DarkPixels(0, 60), 20);
    EXPECT_EQ(DarkPixels(100, 200), 0);

    screen.device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    TextRect narrow = {0, 0, 20, 60};
    // Six W's at this size run wider than 20 pixels, so without DT_NOCLIP the ink must stop at
    // column 20.
    font->DrawText("WWWWWW", &narrow, 0, 0xFF000000);
    EXPECT_GT(DarkPixels(0, 20), 0);
    EXPECT_EQ(DarkPixels(20, 200), 0);
}

}  // namespace
