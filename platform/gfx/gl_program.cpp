/*
 * Build wraps each shader between a prelude and an epilogue, compiles both shaders, links them and
 * records the program's active uniforms, which Location then finds by bare name. The preludes
 * declare the fixed inputs, outputs and fx uniforms and rename the shader's main to fxMain with a
 * macro. The epilogues undo the macro and add the real main, which calls fxMain and then converts
 * clip space or applies the alpha test. A #line directive between prelude and source keeps
 * compiler messages on the effect file's own line numbers.
 */
#include "platform/gfx/gl_program.h"

namespace {

// Fixed attribute locations 0..5 let vertex data be bound by number without asking the linked
// program. In the epilogue, a viewport 800 wide gives fxHalfPixel.x = 1/800, and since clip space
// spans 2 units over 800 pixels, a shift of w/800 is half a pixel.
const char* const kVertexPrelude =
    "#version 330 core\n"
    "layout(location = 0) in vec3 inPosition;\n"
    "layout(location = 1) in vec3 inNormal;\n"
    "layout(location = 2) in vec3 inTangent;\n"
    "layout(location = 3) in vec3 inBinormal;\n"
    "layout(location = 4) in vec2 inTexCoord;\n"
    "layout(location = 5) in vec4 inColor;\n"
    "uniform vec2 fxHalfPixel;\n"
    "#define main fxMain\n";

// Direct3D clip space to OpenGL's: y flipped so row 0 of every target is the top row,
// z from 0..1 to -1..1. Direct3D 9 puts pixel centres on whole screen coordinates and
// OpenGL half a pixel further on, so the picture moves half a pixel right and down
// (fxHalfPixel: one over the viewport's size; zero leaves OpenGL's rule).
const char* const kVertexEpilogue =
    "\n#undef main\n"
    "void main()\n"
    "{\n"
    "    fxMain();\n"
    "    gl_Position = vec4(gl_Position.x + fxHalfPixel.x * gl_Position.w,\n"
    "                       -gl_Position.y + fxHalfPixel.y * gl_Position.w,\n"
    "                       2.0 * gl_Position.z - gl_Position.w, gl_Position.w);\n"
    "}\n";

const char* const kFragmentPrelude =
    "#version 330 core\n"
    "layout(location = 0) out vec4 fxTarget0;\n"
    "layout(location = 1) out vec4 fxTarget1;\n"
    "layout(location = 2) out vec4 fxTarget2;\n"
    "layout(location = 3) out vec4 fxTarget3;\n"
    "uniform int fxAlphaFunc;\n"
    "uniform float fxAlphaRef;\n"
    "#define main fxMain\n";

// The alpha test compares target 0's alpha, as a byte, with the reference; the function
// codes are those of D3DCMPFUNC (8 always, which is also what a disabled test uses).
const char* const kFragmentEpilogue =
    "\n#undef main\n"
    "bool fxAlphaPasses(float alpha)\n"
    "{\n"
    "    float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);\n"
    "    switch (fxAlphaFunc) {\n"
    "    case 1: return false;\n"
    "    case 2: return a < fxAlphaRef;\n"
    "    case 3: return a == fxAlphaRef;\n"
    "    case 4: return a <= fxAlphaRef;\n"
    "    case 5: return a > fxAlphaRef;\n"
    "    case 6: return a != fxAlphaRef;\n"
    "    case 7: return a >= fxAlphaRef;\n"
    "    default: return true;\n"
    "    }\n"
    "}\n"
    "void main()\n"
    "{\n"
    "    fxMain();\n"
    "    if (!fxAlphaPasses(fxTarget0.a))\n"
    "        discard;\n"
    "}\n";

// Returns 0 on failure, with the log in error, after deleting the failed shader object.
GLuint Compile(GLenum stage, const std::string& source, std::string* error)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so &log[0] is valid when the driver reports no log; c_str() then
    // cuts at the log's terminating NUL.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
    *error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.c_str());
    glDeleteShader(shader);
    return 0;
}

// #line N numbers the following line, the source's first, as N; the epilogue's leading newline
// keeps #undef off a last line that has no newline.
std::string Wrap(const char* prelude, const std::string& source, int firstLine, const char* epilogue)
{
    return std::string(prelude) + "#line " + std::to_string(firstLine) + "\n" + source + epilogue;
}

}  // namespace

GlProgram::~GlProgram()
{
    if (id != 0)
        glDeleteProgram(id);
}

bool GlProgram::Build(const std::string& vertexSource, int vertexFirstLine, const std::string& fragmentSource,
                      int fragmentFirstLine, std::string* error)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, Wrap(kVertexPrelude, vertexSource, vertexFirstLine, kVertexEpilogue), error);
    if (vertex == 0)
        return false;
    const GLuint fragment =
        Compile(GL_FRAGMENT_SHADER, Wrap(kFragmentPrelude, fragmentSource, fragmentFirstLine, kFragmentEpilogue), error);
    // The vertex shader is deleted here so a failed fragment compile leaves no shader behind.
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Attached shaders may be deleted once linked; the program keeps what it needs.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
        *error = "link: " + std::string(log.c_str());
        // id goes back to 0 so the destructor does not delete the program a second time.
        glDeleteProgram(id);
        id = 0;
        return false;
    }

    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GlUniform uniform;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &uniform.size, &uniform.type, name);
        uniform.name = name;
        // Arrays are reported as "name[0]"; parameters are looked up by the bare name.
        const size_t bracket = uniform.name.find('[');
        if (bracket != std::string::npos)
            uniform.name.erase(bracket);
        // Asked with the reported name, such as "weights[0]", which gives the location of the
        // array's first element.
        uniform.location = glGetUniformLocation(id, name);
        uniforms.push_back(uniform);
    }
    // These may be -1 if the linker drops a uniform, and glUniform calls with location -1 are
    // ignored.
    alphaFuncLocation = glGetUniformLocation(id, "fxAlphaFunc");
    alphaRefLocation = glGetUniformLocation(id, "fxAlphaRef");
    halfPixelLocation = glGetUniformLocation(id, "fxHalfPixel");
    return true;
}

GLint GlProgram::Location(const std::string& name) const
{
    // Linear search by bare name; the first match wins.
    for (const GlUniform& uniform : uniforms)
        if (uniform.name == name)
            return uniform.location;
    return -1;
}
