#pragma once
// The shipped background scenes, built with the game's own scene nodes.
#include "scene/scene_layers.h"

// The level's resting background: sky, floating islands, trees on the hills in their
// parallax layers, and leaves along the top framing the view.
SceneLayers BuildRestingScene();

// The intro's three scenes over the resting background. Each holds, in the foreground
// layer, the pictures that ease from their home pose to their pose in the file: Pip's
// balloon drifting in, the great sky island rising, and the rainbow opening over it.
SceneLayers BuildIntroArrival();
SceneLayers BuildIntroIsland();
SceneLayers BuildIntroRainbow();
