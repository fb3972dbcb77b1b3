// GfxDevice: drawing from the stream, clear, colour fill and the fonts' text quads.
#include "platform/gfx/device.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/gl_program.h"

namespace {

// D3DCOLOR packs ARGB with one byte each, so 0x80FF0000 becomes red 1, green 0, blue 0 and alpha
// 128/255, about 0.502.
void ColourToFloats(D3DCOLOR colour, float* rgba)
{
    rgba[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
}

}  // namespace

bool GfxDevice::BeginScene()
{
    // A scene needs no work here, so this always succeeds; so does EndScene.
    return true;
}

bool GfxDevice::EndScene()
{
    return true;
}

// Targets, states and samplers are applied, and only the first vertexBytes of the stream are
// uploaded, before a program is chosen and fed its uniforms.
void GfxDevice::PrepareDraw(size_t vertexBytes)
{
    BindTargets();
    ApplyStates();
    ApplySamplers();
    stream->Upload(vertexBytes);

    const GlProgram& program = effectProgram ? *effectProgram : *fixedProgram;
    glUseProgram(program.Id());
    const bool alphaTest = renderStates[D3DRS_ALPHATESTENABLE] != 0;
    // With the alpha test off, the comparison sent is ALWAYS, so every fragment passes whatever
    // D3DRS_ALPHAFUNC holds.
    glUniform1i(program.alphaFuncLocation, alphaTest ? static_cast<GLint>(renderStates[D3DRS_ALPHAFUNC]) : static_cast<GLint>(D3DCMP_ALWAYS));
    // Only the low byte of the reference counts, so 0x1FF acts as 255.
    glUniform1f(program.alphaRefLocation, static_cast<float>(renderStates[D3DRS_ALPHAREF] & 0xFF));
    // Direct3D 9's rasteriser: pixel centres on whole coordinates of the viewport.
    glUniform2f(program.halfPixelLocation, 1.0f / static_cast<float>(viewport.Width),
                1.0f / static_cast<float>(viewport.Height));
    // An effect pass gets only the alpha and pixel-centre uniforms; its matrices and textures are
    // its own to set.
    if (effectProgram != nullptr)
        return;

    D3DXMATRIX worldView;
    D3DXMATRIX worldViewProj;
    // Row-vector order, as in D3DX: WORLD first, then VIEW, then PROJECTION.
    D3DXMatrixMultiply(&worldView, &transforms[D3DTS_WORLD], &transforms[D3DTS_VIEW]);
    D3DXMatrixMultiply(&worldViewProj, &worldView, &transforms[D3DTS_PROJECTION]);
    glUniformMatrix4fv(fixedProgram->Location("fxWorldViewProj"), 1, GL_FALSE, worldViewProj.Data());
    // The fixed pipeline reads stage 0 alone; with no texture bound, the shader reads white.
    GfxTexture* texture = stageTextures[0];
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
    glUniform1i(fixedProgram->Location("fxStage0"), 0);
    glUniform1i(fixedProgram->Location("fxHasTexture"), texture != nullptr);
    glUniform3i(fixedProgram->Location("fxColourStage"), static_cast<GLint>(stageStates[D3DTSS_COLOROP]),
                static_cast<GLint>(stageStates[D3DTSS_COLORARG1]), static_cast<GLint>(stageStates[D3DTSS_COLORARG2]));
    glUniform3i(fixedProgram->Location("fxAlphaStage"), static_cast<GLint>(stageStates[D3DTSS_ALPHAOP]),
                static_cast<GLint>(stageStates[D3DTSS_ALPHAARG1]), static_cast<GLint>(stageStates[D3DTSS_ALPHAARG2]));
}

void GfxDevice::Record(unsigned firstVertex, unsigned vertices, unsigned primitives)
{
    if (!recording)
        return;
    // A draw that is skipped later (no primitives, no stream or no layout) is still recorded.
    DrawRecord record{vertices, primitives, stageTextures[0], effectProgram != nullptr, {}};
    if (stream != nullptr) {
        const std::vector<uint8_t>& bytes = stream->shadow;
        // The byte range is clamped to the stream's shadow copy. At offset 0 and stride 24, first
        // vertex 10 and 4 vertices take bytes 240 to 336, or fewer if the shadow is shorter.
        const size_t begin = std::min(bytes.size(), streamOffset + static_cast<size_t>(firstVertex) * streamStride);
        const size_t end = std::min(bytes.size(), begin + static_cast<size_t>(vertices) * streamStride);
        record.vertexBytes.assign(bytes.begin() + static_cast<ptrdiff_t>(begin), bytes.begin() + static_cast<ptrdiff_t>(end));
    }
    draws.push_back(std::move(record));
}

void GfxDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, unsigned minIndex, unsigned numVertices,
                                     unsigned startIndex, unsigned primitiveCount)
{
    Record(static_cast<unsigned>(baseVertex) + minIndex, numVertices, primitiveCount);
    if (primitiveCount == 0 || stream == nullptr || indices == nullptr || declaration == nullptr)
        return;
    // Uploads the stream only up to the last vertex the draw may touch: offset 0, base 0, minIndex
    // 0, 4 vertices and stride 32 upload 128 bytes.
    const size_t vertexBytes =
        streamOffset + (static_cast<size_t>(baseVertex) + minIndex + numVertices) * streamStride;
    PrepareDraw(vertexBytes);
    ApplyVertexLayout(streamOffset);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->id);
    // Only triangle strips are told apart; every other type draws as a triangle list. Two
    // triangles take 4 indices as a strip and 6 as a list.
    const GLenum mode = type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    const GLsizei count = static_cast<GLsizei>(type == D3DPT_TRIANGLESTRIP ? primitiveCount + 2 : primitiveCount * 3);
    // Indices are 16-bit, so startIndex x 2 is the byte offset. baseVertex is added to each index
    // fetched.
    glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * 2), baseVertex);
}

void GfxDevice::DrawPrimitive(D3DPRIMITIVETYPE type, unsigned startVertex, unsigned primitiveCount)
{
    // The count is worked out before Record, so the record holds vertices rather than indices.
    const unsigned count = type == D3DPT_TRIANGLESTRIP ? primitiveCount + 2 : primitiveCount * 3;
    Record(startVertex, count, primitiveCount);
    if (primitiveCount == 0 || stream == nullptr || declaration == nullptr)
        return;
    // No index buffer is needed here. The upload runs through vertex startVertex + count, and
    // glDrawArrays starts at startVertex within the layout that begins at streamOffset.
    PrepareDraw(streamOffset + (static_cast<size_t>(startVertex) + count) * streamStride);
    ApplyVertexLayout(streamOffset);
    glDrawArrays(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, static_cast<GLint>(startVertex),
                 static_cast<GLsizei>(count));
}

// The stencil value is ignored. Masks and scissor are forced open so a clear reaches every channel
// and the whole target, as on Direct3D. statesDirty makes the next draw apply the device's
// settings again, even when nothing was cleared.
void GfxDevice::Clear(uint32_t flags, D3DCOLOR colour, float z, uint32_t)
{
    BindTargets();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float rgba[4];
        ColourToFloats(colour, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        for (int i = 0; i < kMaxRenderTargets; ++i)
            glColorMaski(static_cast<GLuint>(i), GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Depth is cleared only while a depth surface is bound.
    if ((flags & D3DCLEAR_ZBUFFER) && depthSurface != nullptr) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    if (mask != 0)
        glClear(mask);
    statesDirty = true;
}

bool GfxDevice::ColorFill(GfxSurface* surface, D3DCOLOR colour)
{
    if (surface == nullptr || surface->texture == 0)
        return false;
    // Works through its own framebuffer at the surface's level, independent of the bound targets.
    // Draw buffers belong to each framebuffer, so drawFramebuffer's list is untouched.
    glBindFramebuffer(GL_FRAMEBUFFER, fillFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture, surface->level);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    float rgba[4];
    ColourToFloats(colour, rgba);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearBufferfv(GL_COLOR, 0, rgba);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    statesDirty = true;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return true;
}

void GfxDevice::DrawTextQuads(GfxTexture* atlas, const std::vector<float>& corners, D3DCOLOR colour, const int* clip)
{
    // An empty list draws nothing and changes no state.
    if (corners.empty())
        return;
    BindTargets();
    const GfxSurface* target = renderTargets[0];
    // Text ignores the device's viewport and always covers the whole of target 0, which is the
    // only target it writes to, with depth, culling and wireframe off.
    glViewport(0, 0, target->width, target->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (int i = 0; i < kMaxRenderTargets; ++i)
        glColorMaski(static_cast<GLuint>(i), i == 0, i == 0, i == 0, i == 0);
    if (clip != nullptr) {
        glEnable(GL_SCISSOR_TEST);
        // The clip is read as left, top, right, bottom; an inverted clip such as {10, 20, 5, 40}
        // gets width 0 and shows nothing.
        glScissor(clip[0], clip[1], std::max(0, clip[2] - clip[0]), std::max(0, clip[3] - clip[1]));
    }
    glUseProgram(textProgram->Id());
    glUniform2f(textProgram->Location("fxTargetSize"), static_cast<float>(target->width), static_cast<float>(target->height));
    float rgba[4];
    ColourToFloats(colour, rgba);
    glUniform4fv(textProgram->Location("fxTextColour"), 1, rgba);
    glUniform1i(textProgram->Location("fxAtlas"), 0);
    // The alpha test is turned off for text.
    glUniform1i(textProgram->alphaFuncLocation, D3DCMP_ALWAYS);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas->id);
    // Unbinding sampler unit 0 lets the atlas' own texture parameters apply instead of stage 0's
    // sampler states.
    glBindSampler(0, 0);

    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
    // Every attribute is disabled first so that none left from the stream is read. Each corner is
    // 16 bytes, with position at offset 0 and texture coordinate at offset 8.
    for (int usage = 0; usage < kDeclUsageCount; ++usage)
        glDisableVertexAttribArray(static_cast<GLuint>(usage));
    glEnableVertexAttribArray(D3DDECLUSAGE_POSITION);
    glVertexAttribPointer(D3DDECLUSAGE_POSITION, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(D3DDECLUSAGE_TEXCOORD);
    glVertexAttribPointer(D3DDECLUSAGE_TEXCOORD, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    // Four floats per corner: one quad of 24 floats draws 6 corners.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 4));

    // Everything the draw touched is set again by the next ordinary draw.
    glDisable(GL_SCISSOR_TEST);
    // Restores stage 0's sampler. Clearing appliedLayout and appliedStream makes ApplyVertexLayout
    // rebind the stream, statesDirty restores blending, depth and culling, and an active effect
    // pass gets its program back.
    glBindSampler(0, samplers[0]);
    appliedLayout.clear();
    appliedStream = nullptr;
    statesDirty = true;
    if (effectProgram != nullptr)
        glUseProgram(effectProgram->Id());
}
