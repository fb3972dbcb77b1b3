#pragma once
// Direct3D-shaped names for the states, formats and flags of the graphics device, so that
// the renderer reads as a Direct3D renderer does. The values are this layer's own.
#include <cstdint>

using D3DCOLOR = uint32_t;  // 0xAARRGGBB

enum D3DRENDERSTATETYPE {
    D3DRS_ZENABLE,
    D3DRS_FILLMODE,
    D3DRS_SHADEMODE,
    D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE,
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_CULLMODE,
    D3DRS_ZFUNC,
    D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,
    D3DRS_ALPHABLENDENABLE,
    D3DRS_LIGHTING,
    D3DRS_NORMALIZENORMALS,
    D3DRS_COLORWRITEENABLE,
    D3DRS_COLORWRITEENABLE1,
    D3DRS_COLORWRITEENABLE2,
    D3DRS_COLORWRITEENABLE3,
    D3DRS_SCISSORTESTENABLE,
    kRenderStateCount
};

enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS,
    D3DCMP_EQUAL,
    D3DCMP_LESSEQUAL,
    D3DCMP_GREATER,
    D3DCMP_NOTEQUAL,
    D3DCMP_GREATEREQUAL,
    D3DCMP_ALWAYS,
};

enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE,
    D3DBLEND_SRCCOLOR,
    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,
    D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA,
    D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,
    D3DBLEND_INVDESTCOLOR,
};

enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW, D3DCULL_CCW };
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME, D3DFILL_SOLID };
enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD };

enum D3DSAMPLERSTATETYPE {
    D3DSAMP_ADDRESSU,
    D3DSAMP_ADDRESSV,
    D3DSAMP_ADDRESSW,
    D3DSAMP_MAGFILTER,
    D3DSAMP_MINFILTER,
    D3DSAMP_MIPFILTER,
    kSamplerStateCount
};

enum D3DTEXTUREFILTERTYPE : uint32_t {
    D3DTEXF_NONE,
    D3DTEXF_POINT,
    D3DTEXF_LINEAR,
    D3DTEXF_ANISOTROPIC,
};

enum D3DTEXTUREADDRESS : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP };

enum D3DTEXTURESTAGESTATETYPE {
    D3DTSS_COLOROP,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2,
    kTextureStageStateCount
};

enum D3DTEXTUREOP : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1,
    D3DTOP_SELECTARG2,
    D3DTOP_MODULATE,
};

// Texture-stage arguments.
enum : uint32_t { D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2 };

enum D3DTRANSFORMSTATETYPE { D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, kTransformCount };

enum D3DFORMAT {
    D3DFMT_UNKNOWN,
    D3DFMT_A8R8G8B8,
    D3DFMT_X8R8G8B8,
    D3DFMT_R5G6B5,
    D3DFMT_A2B10G10R10,
    D3DFMT_R32F,
    D3DFMT_L8,
    D3DFMT_D16,
    D3DFMT_D24X8,
    D3DFMT_INDEX16,
};

enum D3DPRIMITIVETYPE { D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP };

enum : uint32_t { D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4 };
enum : uint32_t { D3DLOCK_DISCARD = 0x2000 };
enum : uint32_t { D3DUSAGE_RENDERTARGET = 1, D3DUSAGE_WRITEONLY = 8, D3DUSAGE_DYNAMIC = 0x200 };

// Flexible vertex formats: only the ones the full-screen passes use.
enum : uint32_t { D3DFVF_XYZ = 0x002, D3DFVF_TEX1 = 0x100 };

enum D3DDECLTYPE { D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_D3DCOLOR, D3DDECLTYPE_UNUSED };

// Vertex inputs; each is the attribute location of the same number in every shader.
enum D3DDECLUSAGE {
    D3DDECLUSAGE_POSITION,
    D3DDECLUSAGE_NORMAL,
    D3DDECLUSAGE_TANGENT,
    D3DDECLUSAGE_BINORMAL,
    D3DDECLUSAGE_TEXCOORD,
    D3DDECLUSAGE_COLOR,
    kDeclUsageCount
};

struct D3DVERTEXELEMENT9 {
    uint16_t stream;
    uint16_t offset;
    D3DDECLTYPE type;
    D3DDECLUSAGE usage;
};

// The declaration's end marker.
constexpr D3DVERTEXELEMENT9 D3DDECL_END = {0xFF, 0, D3DDECLTYPE_UNUSED, D3DDECLUSAGE_POSITION};

// What the device is created with.
struct D3DPRESENT_PARAMETERS {
    int BackBufferWidth;
    int BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    bool Windowed;
    bool EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
};

// Device-creation results; 0 is success.
enum : int {
    GFX_OK = 0,
    GFX_ERR_INVALIDCALL = -1,       // bad arguments, no window
    GFX_ERR_NOTAVAILABLE = -2,      // no context of the kind asked for
    GFX_ERR_OUTOFVIDEOMEMORY = -3,  // a resource could not be made
};

// The kind of device asked for: a hardware rasteriser only, or any (also a software one).
enum GfxDeviceKind { GFX_DEVICE_HARDWARE, GFX_DEVICE_ANY };
