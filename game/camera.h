#pragma once

class Camera {
public:
};

extern Camera gCamera;
