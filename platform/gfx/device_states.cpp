// GfxDevice: the state setters, and applying render, sampler and target states and the
// vertex layout to OpenGL before a draw.
#include "platform/gfx/device.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/gl_program.h"

namespace {

// The compare values run consecutively from NEVER to ALWAYS in the table's order, so NEVER + 3
// maps to GL_LEQUAL. Anything outside that range passes every fragment.
GLenum CompareFunction(uint32_t value)
{
    static const GLenum kFunctions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value >= D3DCMP_NEVER && value <= D3DCMP_ALWAYS ? kFunctions[value - D3DCMP_NEVER] : GL_ALWAYS;
}

// Ten consecutive blend values, ZERO through INVDESTCOLOR, map in the table's order. Any other
// value falls back to GL_ONE.
GLenum BlendFactor(uint32_t value)
{
    static const GLenum kFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR};
    return value >= D3DBLEND_ZERO && value <= D3DBLEND_INVDESTCOLOR ? kFactors[value - D3DBLEND_ZERO] : GL_ONE;
}

// Any mode other than mirror or clamp repeats.
GLint AddressMode(uint32_t value)
{
    switch (value) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// Anisotropic filtering with Direct3D's default maximum anisotropy of 1 is linear.
GLint MinFilter(uint32_t minFilter, uint32_t mipFilter)
{
    const bool nearest = minFilter == D3DTEXF_POINT || minFilter == D3DTEXF_NONE;
    switch (mipFilter) {
    case D3DTEXF_NONE: return nearest ? GL_NEAREST : GL_LINEAR;
    case D3DTEXF_POINT: return nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    default: return nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    }
}

GLint MagFilter(uint32_t magFilter)
{
    return magFilter == D3DTEXF_POINT || magFilter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

// Only recorded here. ApplyStates sends every render state to OpenGL at once, the next time it
// runs after any change.
void GfxDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    renderStates[state] = value;
    statesDirty = true;
}

// Recorded per stage. ApplySamplers reprograms the sampler objects when any of them changed.
void GfxDevice::SetSamplerState(int sampler, D3DSAMPLERSTATETYPE state, uint32_t value)
{
    samplerStates[sampler][state] = value;
    samplersDirty = true;
}

void GfxDevice::SetTextureStageState(int stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value)
{
    if (stage == 0)  // the fixed pipeline here has one stage
        stageStates[state] = value;
}

// Kept on the device only; nothing reaches OpenGL here.
void GfxDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix)
{
    transforms[state] = matrix;
}

void GfxDevice::SetViewport(const D3DVIEWPORT9& value)
{
    viewport = value;
    statesDirty = true;
}

void GfxDevice::SetScissorRect(const RECT& rect)
{
    scissor = rect;
    statesDirty = true;
}

void GfxDevice::SetTexture(int stage, GfxTexture* texture)
{
    stageTextures[stage] = texture;
}

// Setting target 0 resets the viewport to the full surface with depth 0 to 1, as Direct3D does.
void GfxDevice::SetRenderTarget(int index, GfxSurface* surface)
{
    renderTargets[index] = surface;
    targetsDirty = true;
    if (index == 0 && surface != nullptr)
        SetViewport({0, 0, surface->width, surface->height, 0.0f, 1.0f});
}

void GfxDevice::SetDepthStencilSurface(GfxSurface* surface)
{
    depthSurface = surface;
    targetsDirty = true;
}

// There is a single stream, so the stream number is ignored.
void GfxDevice::SetStreamSource(int, GfxVertexBuffer* buffer, unsigned offset, unsigned stride)
{
    stream = buffer;
    streamOffset = offset;
    streamStride = stride;
}

void GfxDevice::SetVertexDeclaration(GfxVertexDeclaration* value)
{
    declaration = value;
}

// Only XYZ and TEX1 are recognised. Position takes 12 bytes (three floats), so the texture
// coordinate sits at offset 12 when XYZ is set and at 0 otherwise. The stride still comes from
// SetStreamSource.
void GfxDevice::SetFVF(uint32_t fvf)
{
    fvfDeclaration.elements.clear();
    uint16_t offset = 0;
    if (fvf & D3DFVF_XYZ) {
        fvfDeclaration.elements.push_back({0, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION});
        offset += 12;
    }
    if (fvf & D3DFVF_TEX1)
        fvfDeclaration.elements.push_back({0, offset, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD});
    declaration = &fvfDeclaration;
    appliedLayout.clear();  // the same object may now describe another layout
}

// drawFramebuffer is bound on every call, since other code such as CreateTexture binds
// fillFramebuffer. The attachments are redone only when targetsDirty is set.
void GfxDevice::BindTargets()
{
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    if (!targetsDirty)
        return;
    GLenum buffers[kMaxRenderTargets];
    for (int i = 0; i < kMaxRenderTargets; ++i) {
        const GfxSurface* target = renderTargets[i];
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, target ? target->texture : 0,
                               target ? target->level : 0);
        // Unset slots get GL_NONE, so the fragment outputs meant for them are dropped.
        buffers[i] = target ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    glDrawBuffers(kMaxRenderTargets, buffers);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthSurface ? depthSurface->renderbuffer : 0);
    targetsDirty = false;
    statesDirty = true;  // depth testing depends on whether a depth buffer is bound
}

void GfxDevice::ApplyStates()
{
    if (!statesDirty)
        return;
    const uint32_t* rs = renderStates;
    // Depth testing needs both ZENABLE and a bound depth surface.
    if (rs[D3DRS_ZENABLE] && depthSurface != nullptr) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        // Rows run from the top, which mirrors the winding Direct3D sees.
        glEnable(GL_CULL_FACE);
        glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
    glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                     : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                                             : GL_FILL);
    for (int i = 0; i < kMaxRenderTargets; ++i) {
        // Bits 1, 2, 4 and 8 of the mask enable red, green, blue and alpha. Target i reads the
        // state stored at COLORWRITEENABLE + i.
        const uint32_t mask = rs[D3DRS_COLORWRITEENABLE + i];
        // The fixed pipeline writes render target 0 only.
        const bool written = effectProgram != nullptr || i == 0;
        glColorMaski(static_cast<GLuint>(i), written && (mask & 1), written && (mask & 2), written && (mask & 4),
                     written && (mask & 8));
    }
    glViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    // MinZ and MaxZ are clamped to 0..1 before reaching OpenGL.
    glDepthRange(std::clamp(viewport.MinZ, 0.0f, 1.0f), std::clamp(viewport.MaxZ, 0.0f, 1.0f));
    if (rs[D3DRS_SCISSORTESTENABLE]) {
        // Target rows run from the top here too.
        glEnable(GL_SCISSOR_TEST);
        // An inverted rectangle gives a zero size rather than a negative one. For example, left 10
        // and right 5 give a width of 0.
        glScissor(scissor.left, scissor.top, std::max(0, scissor.right - scissor.left),
                  std::max(0, scissor.bottom - scissor.top));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    statesDirty = false;
}

// Builds a sampler object for an effect's @sampler line. Passing no mip filter means it never
// blends or picks mip levels. The caller owns the object; GfxEffect deletes it in its destructor.
unsigned GfxDevice::MakeSampler(D3DTEXTUREADDRESS address, D3DTEXTUREFILTERTYPE filter)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(address));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(address));
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilter(filter, D3DTEXF_NONE));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, MagFilter(filter));
    return sampler;
}

// Reprograms the sampler object of every stage, not only the one that changed, and binds it to the
// texture unit of the same number. Effect textures start above these units.
void GfxDevice::ApplySamplers()
{
    if (!samplersDirty)
        return;
    for (int i = 0; i < kMaxStages; ++i) {
        const uint32_t* s = samplerStates[i];
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, AddressMode(s[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, AddressMode(s[D3DSAMP_ADDRESSV]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_R, AddressMode(s[D3DSAMP_ADDRESSW]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, MinFilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER]));
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, MagFilter(s[D3DSAMP_MAGFILTER]));
        glBindSampler(static_cast<GLuint>(i), samplers[i]);
    }
    samplersDirty = false;
}

// Nothing is redone when the stream, base, stride and each element's offset, type and usage match
// the last layout applied. The attribute location is the element's usage value. baseBytes is added
// to every offset, so a base of 64 with a texture coordinate at offset 12 reads from byte 76.
void GfxDevice::ApplyVertexLayout(unsigned baseBytes)
{
    const std::vector<D3DVERTEXELEMENT9>& elements = declaration->elements;
    const bool same = appliedStream == stream && appliedBase == baseBytes && appliedStride == streamStride &&
                      appliedLayout.size() == elements.size() &&
                      std::equal(elements.begin(), elements.end(), appliedLayout.begin(),
                                 [](const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b) {
                                     return a.offset == b.offset && a.type == b.type && a.usage == b.usage;
                                 });
    if (same)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, stream->id);
    bool present[kDeclUsageCount] = {};
    for (const D3DVERTEXELEMENT9& element : elements) {
        const GLuint location = static_cast<GLuint>(element.usage);
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(baseBytes + element.offset));
        const GLsizei stride = static_cast<GLsizei>(streamStride);
        glEnableVertexAttribArray(location);
        switch (element.type) {
        case D3DDECLTYPE_FLOAT2: glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, stride, offset); break;
        case D3DDECLTYPE_FLOAT3: glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride, offset); break;
        // Passing GL_BGRA as the size reads four bytes in blue, green, red, alpha memory order and
        // hands them to the shader as RGBA scaled to 0..1. That matches D3DCOLOR's byte order in
        // memory.
        case D3DDECLTYPE_D3DCOLOR: glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset); break;
        case D3DDECLTYPE_UNUSED: break;
        }
        present[element.usage] = true;
    }
    // Locations the new layout does not use are disabled, so arrays left from an earlier layout do
    // not feed the shader.
    for (int usage = 0; usage < kDeclUsageCount; ++usage)
        if (!present[usage])
            glDisableVertexAttribArray(static_cast<GLuint>(usage));
    // This constant applies only while the colour location's array is disabled.
    glVertexAttrib4f(D3DDECLUSAGE_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);  // no colour: white, as Direct3D
    // Recorded so the next call can compare against it and skip the work.
    appliedLayout = elements;
    appliedStream = stream;
    appliedBase = baseBytes;
    appliedStride = streamStride;
}

// Passing null only records the return to the fixed pipeline; no program is unbound here.
void GfxDevice::UseEffectProgram(const GlProgram* program)
{
    if ((effectProgram == nullptr) != (program == nullptr))
        statesDirty = true;  // colour masks differ between the fixed pipeline and effects
    effectProgram = program;
    if (program != nullptr)
        glUseProgram(program->Id());
}

// Tells whether every fragment whose alpha is at most maxAlpha fails the alpha test. Only the low
// byte of the reference counts. With GREATER and a reference of 128, maxAlpha 128 gives true and
// 200 gives false. Functions not listed answer false.
bool GfxDevice::AlphaTestDiscardsUpTo(uint32_t maxAlpha) const
{
    if (renderStates[D3DRS_ALPHATESTENABLE] == 0)
        return false;
    const uint32_t reference = renderStates[D3DRS_ALPHAREF] & 0xFF;
    switch (renderStates[D3DRS_ALPHAFUNC]) {
    case D3DCMP_NEVER: return true;
    case D3DCMP_GREATER: return maxAlpha <= reference;
    case D3DCMP_GREATEREQUAL: return maxAlpha < reference;
    default: return false;
    }
}

bool GfxDevice::BlendingKeepsOpaque() const
{
    // Source alpha 1 over anything is the source.
    return renderStates[D3DRS_ALPHABLENDENABLE] == 0 ||
           (renderStates[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA && renderStates[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA);
}
