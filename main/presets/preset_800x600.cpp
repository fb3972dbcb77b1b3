/*
 * Sets kDisplayPreset, whose size the game window uses, to kPresetSmall4By3.
 */
#include "render/display_preset.h"

const DisplayPreset kDisplayPreset = kPresetSmall4By3;
