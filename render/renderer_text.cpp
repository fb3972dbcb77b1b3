// Text in the fixed 1024 x 768 text space, scaled to the back buffer.
#include <cstdio>

#include "app/log.h"
#include "app/view.h"
#include "platform/gfx/font.h"
#include "render/renderer.h"

namespace {

// Every string is drawn opaque black.
constexpr D3DCOLOR kTextColour = 0xFF000000;
constexpr float kPerTextWidth = 1.0f / View::kTextWidth;
constexpr float kPerTextHeight = 1.0f / View::kHeight;

}  // namespace

// Scales from the 1024 x 768 text space to back-buffer pixels, truncating. For example, on a
// 1920-wide buffer x 512 becomes 960.
TextRect Renderer::ToTextSpace(int left, int top, int right, int bottom) const
{
    const float width = static_cast<float>(gView.backBufferWidth);
    const float height = static_cast<float>(gView.backBufferHeight);
    auto x = [&](int value) { return static_cast<int>(static_cast<float>(value) * kPerTextWidth * width); };
    auto y = [&](int value) { return static_cast<int>(static_cast<float>(value) * kPerTextHeight * height); };
    return {x(left), y(top), x(right), y(bottom)};
}

void Renderer::DrawTextAt(GfxFont* font, int x, int y, const char* format, va_list arguments)
{
    char text[Log::kMessageBuffer];
    // Output longer than Log::kMessageBuffer is truncated.
    std::vsnprintf(text, sizeof text, format, arguments);
    // Measured from the point, then drawn unclipped in the measured rectangle.
    TextRect rect = ToTextSpace(x, y, 0, 0);
    // With right and bottom zeroed, DT_CALCRECT grows the rectangle from the scaled point to fit
    // the text.
    rect.right = rect.bottom = 0;
    font->DrawText(text, &rect, DT_CALCRECT, 0);
    font->DrawText(text, &rect, DT_NOCLIP, kTextColour);
}

void Renderer::DrawTextInBox(GfxFont* font, int left, int top, int right, int bottom, unsigned flags,
                             const char* format, va_list arguments)
{
    char text[Log::kMessageBuffer];
    std::vsnprintf(text, sizeof text, format, arguments);
    TextRect rect = ToTextSpace(left, top, right, bottom);
    // The flags from each caller choose the alignment and wrapping inside the scaled box.
    font->DrawText(text, &rect, flags, kTextColour);
}

void Renderer::DrawText(int x, int y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DrawTextAt(fonts.bigFont, x, y, format, arguments);
    va_end(arguments);
}

void Renderer::DrawTextSmall(int x, int y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DrawTextAt(fonts.smallFont, x, y, format, arguments);
    va_end(arguments);
}

void Renderer::DrawTextBoxCentred(int left, int top, int right, int bottom, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DrawTextInBox(fonts.bigFont, left, top, right, bottom, DT_CENTER | DT_VCENTER | DT_WORDBREAK, format, arguments);
    va_end(arguments);
}

void Renderer::DrawTextBoxSmallRight(int left, int top, int right, int bottom, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DrawTextInBox(fonts.smallFont, left, top, right, bottom, DT_RIGHT | DT_BOTTOM | DT_WORDBREAK, format, arguments);
    va_end(arguments);
}

void Renderer::DrawLogOverlay()
{
    // Newest first, upwards from y 743, while the next line would stay above 0: 50 lines.
    int i = 0;
    for (const LogEntry& entry : gLog.screenLines) {
        // Passed through "%s", so a log line containing % is not read as a format.
        DrawText(10, 743 - 15 * i, "%s", entry.text.c_str());
        if (743 - 15 * (i + 1) <= 0)
            break;
        ++i;
    }
}
