/*
 * Sets kDisplayPreset, whose size the game window uses, to kPresetWide.
 */
#include "render/display_preset.h"

const DisplayPreset kDisplayPreset = kPresetWide;
