/*
 * Sets kDisplayPreset, whose size the game window uses, to kPreset4By3.
 */
#include "render/display_preset.h"

const DisplayPreset kDisplayPreset = kPreset4By3;
