/*
 * Sets kDisplayPreset, whose size the game window uses, to kPreset16By10.
 */
#include "render/display_preset.h"

const DisplayPreset kDisplayPreset = kPreset16By10;
