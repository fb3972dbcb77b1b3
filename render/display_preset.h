#pragma once
// The display presets the game is built in. Each program defines kDisplayPreset as
// one of them; nothing about the display is read at run time.

struct DisplayPreset {
    int width;      // back-buffer width in pixels
    int height;     // back-buffer height in pixels
    float aspect;   // stored, not computed from the size
    bool windowed;  // framed window and windowed device; else borderless and full-screen
};

constexpr DisplayPreset kPresetWide{1920, 1080, 1.7777778f, false};
constexpr DisplayPreset kPreset16By10{1440, 900, 1.6f, false};
constexpr DisplayPreset kPreset4By3{1024, 768, 1.3333334f, false};
constexpr DisplayPreset kPresetSmall4By3{800, 600, 1.3333334f, false};
constexpr DisplayPreset kPresetWindowed{1024, 768, 1.3333334f, true};

// The preset of this program, defined in its own unit under main/presets.
extern const DisplayPreset kDisplayPreset;
