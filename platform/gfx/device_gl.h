#pragma once
// Shared by the device's own sources: the OpenGL forms of the colour formats.
#include <epoxy/gl.h>

#include "platform/gfx/types.h"

namespace DeviceGl {

struct FormatInfo {
    D3DFORMAT format;
    GLenum internalFormat;
    GLenum pixelFormat;
    GLenum pixelType;
};

// Null for a colour format the device cannot make.
const FormatInfo* FindFormat(D3DFORMAT format);

}  // namespace DeviceGl
