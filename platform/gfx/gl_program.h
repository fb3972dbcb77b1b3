#pragma once
// GLSL programs in Direct3D's conventions. Every vertex shader gets the vertex inputs
// declared for it (inPosition, inNormal, inTangent, inBinormal, inTexCoord, inColor) and
// writes gl_Position in Direct3D clip space (z 0..1); every fragment shader writes
// fxTarget0..fxTarget3 (render targets 0..3). A wrapper around each shader's main turns
// the clip space into OpenGL's, flips y so that image rows run from the top (v = 0 at the
// top, as Direct3D has it), moves the picture onto Direct3D 9's pixel centres when the
// device asks, and applies the device's alpha test with discard.
#include <epoxy/gl.h>

#include <string>
#include <vector>

struct GlUniform {
    std::string name;
    GLint location;
    GLenum type;
    GLint size;
};

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; firstLine numbers the sources' lines for error messages.
    // False with the compiler's message in error.
    bool Build(const std::string& vertexSource, int vertexFirstLine, const std::string& fragmentSource,
               int fragmentFirstLine, std::string* error);

    GLuint Id() const { return id; }
    const std::vector<GlUniform>& Uniforms() const { return uniforms; }
    // -1 when the program has no such active uniform.
    GLint Location(const std::string& name) const;

    // Locations of the alpha-test and pixel-centre uniforms every program carries.
    GLint alphaFuncLocation = -1;
    GLint alphaRefLocation = -1;
    GLint halfPixelLocation = -1;

private:
    GLuint id = 0;
    std::vector<GlUniform> uniforms;
};
