#pragma once

class Renderer {
public:
};

extern Renderer gRenderer;
