#pragma once
// Effects: named techniques of numbered passes, each pass a GLSL vertex and fragment
// shader, with parameters set by name (the uniforms of the shaders). The text format:
//
//   // a comment (outside shader text)
//   @sampler albedo clamp linear     its own states: address wrap|clamp|mirror,
//                                    filter point|linear, from the first level only
//   (a sampler without a line reads with the device's sampler states, as Direct3D 9
//   effects do: the first sampler2D declared in the file with stage 0's, the next with
//   stage 1's, and so on)
//   @common                          GLSL put in front of every shader of the file
//   ...
//   @shader SpriteVertex vertex      a named shader: vertex or fragment
//   ...
//   @technique LitSprite
//   @pass 0 SpriteVertex LitFragment passes numbered from 0 in order
//
// Shaders follow the conventions of gl_program.h. Matrices arrive so that
// `matrix * vec4(position, 1.0)` is Direct3D's row vector times the matrix. The first
// technique of the file is in force when it is loaded.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/math.h"
#include "platform/gfx/types.h"

class GfxDevice;
class GfxTexture;
class GlProgram;
struct GfxEffectFailure;
struct GfxEffectSource;

class GfxEffect {
public:
    // Effect files above this size are refused unread: the larger shipped one, post.fx,
    // is 6 KB.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Parses and compiles every pass. Null with "name:line: reason" in error.
    static std::unique_ptr<GfxEffect> Create(GfxDevice* device, const std::string& text, const std::string& name,
                                             std::string* error);
    ~GfxEffect();

    bool SetTechnique(const std::string& technique);
    // The number of passes of a technique; 0 when the effect has none of that name.
    unsigned PassCount(const std::string& technique) const;
    const std::string& Technique() const { return techniques[current].name; }
    // Starts the technique in force; passes receives its number of passes.
    bool Begin(unsigned* passes, unsigned flags);
    // Draws until EndPass run this pass's shaders with the parameters set so far.
    bool BeginPass(unsigned pass);
    bool EndPass();
    bool End();
    bool OnResetDevice() { return true; }

    // False when no shader of the effect has a parameter of that name.
    bool SetMatrix(const std::string& name, const D3DXMATRIX& matrix);
    bool SetFloat(const std::string& name, float value);
    bool SetValue(const std::string& name, const void* data, size_t bytes);
    bool SetTexture(const std::string& name, GfxTexture* texture);
    bool HasParameter(const std::string& name) const;

private:
    struct Pass {
        std::unique_ptr<GlProgram> program;
    };
    struct TechniqueEntry {
        std::string name;
        std::vector<Pass> passes;
    };
    struct Parameter {
        std::vector<float> floats;
        GfxTexture* texture = nullptr;
    };
    struct Sampler {
        std::string name;
        unsigned sampler = 0;  // its own states, or 0: the device's
        int stage = 0;         // whose device states it reads without its own
    };

    explicit GfxEffect(GfxDevice* device);
    // The steps of Create after the file is parsed, in order; each false one refuses it.
    void MakeOwnSamplers(const GfxEffectSource& source);
    bool LinkTechniques(const GfxEffectSource& source, GfxEffectFailure* failure);
    bool NumberDeviceSamplers(const std::string& text, GfxEffectFailure* failure);
    void BindSamplerUnits();
    void Upload(const GlProgram& program);
    int SamplerUnit(const std::string& name) const;

    GfxDevice* device;
    std::vector<TechniqueEntry> techniques;
    std::vector<Sampler> samplers;
    std::map<std::string, Parameter> parameters;
    size_t current = 0;
};
