/*
 * Turns an effect file's text into linked OpenGL programs and serves a Direct3D-style effect
 * interface over them. ParseSource sorts the '@' directive lines and shader bodies into a
 * GfxEffectSource. Create then runs, in order, MakeOwnSamplers, LinkTechniques,
 * NumberDeviceSamplers and BindSamplerUnits, and any step's failure becomes a "name:line: reason"
 * message. Each sampler uniform gets the texture unit kFirstEffectUnit plus its index in samplers;
 * that entry either owns a sampler object or borrows a device stage's sampler. Values set by name
 * are stored, and Upload sends them to the current pass's program on every BeginPass.
 */
#include "platform/gfx/effect.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_program.h"
#include "platform/text_reader.h"

namespace {

// Effect textures sit above the device's own texture stages.
constexpr int kFirstEffectUnit = GfxDevice::kMaxStages;

// firstLine is the file line where the shader's body begins. LinkPass uses it in a #line directive
// so compiler messages point at lines of the file.
struct ShaderText {
    bool vertex = true;
    std::string text;
    int firstLine = 1;
};

bool ParseAddress(const std::string& word, D3DTEXTUREADDRESS* address)
{
    if (word == "wrap")
        *address = D3DTADDRESS_WRAP;
    else if (word == "clamp")
        *address = D3DTADDRESS_CLAMP;
    else if (word == "mirror")
        *address = D3DTADDRESS_MIRROR;
    else
        return false;
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Past the word at at if the text has it there, else npos.
size_t After(const std::string& text, size_t at, const char* word)
{
    const size_t length = std::strlen(word);
    return text.compare(at, length, word) == 0 ? at + length : std::string::npos;
}

size_t SkipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

// The sampler uniforms of the file's text in the order they are declared: the device
// stages their states come from, as Direct3D numbers an effect's sampler registers. A
// declaration is "uniform", blanks, "sampler2D", blanks and the name, found anywhere in
// the text. Scanned in one pass: the text comes from outside, and a backtracking matcher
// would recurse once a character on a long run.
std::vector<std::string> SamplerDeclarations(const std::string& text)
{
    std::vector<std::string> names;
    for (size_t at = text.find("uniform"); at != std::string::npos; at = text.find("uniform", at + 1)) {
        const size_t type = SkipBlanks(text, at + std::strlen("uniform"));
        // At least one blank must separate "uniform" from the type.
        if (type == at + std::strlen("uniform"))
            continue;
        const size_t afterType = After(text, type, "sampler2D");
        if (afterType == std::string::npos)
            continue;
        const size_t name = SkipBlanks(text, afterType);
        size_t end = name;
        while (end < text.size() && IsWordCharacter(text[end]))
            ++end;
        // A name must follow at least one blank and must not be empty. For example, "uniform
        // sampler2DArray t" stops with name at the 'A', equal to afterType, and is skipped.
        if (name == afterType || end == name)
            continue;
        const std::string found = text.substr(name, end - name);
        // A repeated declaration keeps its first position. So "uniform sampler2D a; uniform
        // sampler2D b;" numbers a as stage 0 and b as stage 1, even if a is declared again later.
        if (std::find(names.begin(), names.end(), found) == names.end())
            names.push_back(found);
        // The search resumes after the name; the loop's own step adds the 1.
        at = end - 1;
    }
    return names;
}

bool ParseFilter(const std::string& word, D3DTEXTUREFILTERTYPE* filter)
{
    if (word == "point")
        *filter = D3DTEXF_POINT;
    else if (word == "linear")
        *filter = D3DTEXF_LINEAR;
    else
        return false;
    return true;
}

struct SamplerLine {
    std::string name;
    D3DTEXTUREADDRESS address;
    D3DTEXTUREFILTERTYPE filter;
};

struct PassLine {
    std::string vertex, fragment;
    int line;
};

struct TechniqueLines {
    std::string name;
    std::vector<PassLine> passes;
};

}  // namespace

// An effect file's text sorted by its directives, before anything is made of it.
struct GfxEffectSource {
    std::map<std::string, ShaderText> shaders;
    std::vector<TechniqueLines> techniques;
    std::vector<SamplerLine> samplers;
    std::string common;
    int commonLine = 1;
};

// Where and why an effect file was refused.
struct GfxEffectFailure {
    int line = 1;
    std::string reason;
};

namespace {

// Always returns false, so callers can record a failure and return in one statement.
bool Fail(GfxEffectFailure* failure, int line, const std::string& reason)
{
    *failure = {line, reason};
    return false;
}

// One line starting with '@'. body is where the shader text lines after it go, if any.
bool ParseDirective(const std::string& line, int number, GfxEffectSource* source, std::string** body,
                    GfxEffectFailure* failure)
{
    const std::vector<std::string> words = SplitWords(line);
    const std::string& directive = words[0];
    *body = nullptr;
    if (directive == "@common" && words.size() == 1) {
        *body = &source->common;
        source->commonLine = number + 1;
    } else if (directive == "@shader" && words.size() == 3) {
        if (words[2] != "vertex" && words[2] != "fragment")
            return Fail(failure, number, "a shader is vertex or fragment, not " + words[2]);
        if (source->shaders.count(words[1]) != 0)
            return Fail(failure, number, "shader " + words[1] + " defined twice");
        ShaderText& shader = source->shaders[words[1]];
        shader.vertex = words[2] == "vertex";
        shader.firstLine = number + 1;
        *body = &shader.text;
    } else if (directive == "@technique" && words.size() == 2) {
        for (const TechniqueLines& technique : source->techniques)
            if (technique.name == words[1])
                return Fail(failure, number, "technique " + words[1] + " defined twice");
        source->techniques.push_back({words[1], {}});
    } else if (directive == "@pass" && words.size() == 4) {
        if (source->techniques.empty())
            return Fail(failure, number, "pass outside a technique");
        std::vector<PassLine>& passes = source->techniques.back().passes;
        // Passes must be numbered 0, 1, 2 and so on in order within their technique. A first pass
        // written "@pass 1" fails with "expected pass 0".
        if (words[1] != std::to_string(passes.size()))
            return Fail(failure, number, "expected pass " + std::to_string(passes.size()));
        passes.push_back({words[2], words[3], number});
    } else if (directive == "@sampler" && words.size() == 4) {
        SamplerLine sampler;
        sampler.name = words[1];
        if (!ParseAddress(words[2], &sampler.address) || !ParseFilter(words[3], &sampler.filter))
            return Fail(failure, number, "bad sampler: " + line);
        source->samplers.push_back(sampler);
    } else {
        return Fail(failure, number, "unknown or malformed directive: " + line);
    }
    return true;
}

bool ParseSource(const std::string& text, GfxEffectSource* source, GfxEffectFailure* failure)
{
    std::string* body = nullptr;  // where shader text lines go
    std::istringstream stream(text);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        if (!line.empty() && line[0] == '@') {
            if (!ParseDirective(line, number, source, &body, failure))
                return false;
        } else if (body != nullptr) {
            *body += line + "\n";
        } else if (SplitWords(line).size() > 0 && line.compare(line.find_first_not_of(" \t"), 2, "//") != 0) {
            return Fail(failure, number, "text outside a shader");
        }
    }
    if (source->techniques.empty())
        return Fail(failure, 1, "no technique");
    return true;
}

// The pass's two shaders, each behind the file's common text, compiled and linked.
std::unique_ptr<GlProgram> LinkPass(const GfxEffectSource& source, const PassLine& pass, const std::string& label,
                                    GfxEffectFailure* failure)
{
    const auto vertex = source.shaders.find(pass.vertex);
    const auto fragment = source.shaders.find(pass.fragment);
    if (vertex == source.shaders.end() || !vertex->second.vertex) {
        Fail(failure, pass.line, "no vertex shader " + pass.vertex);
        return nullptr;
    }
    if (fragment == source.shaders.end() || fragment->second.vertex) {
        Fail(failure, pass.line, "no fragment shader " + pass.fragment);
        return nullptr;
    }
    const std::string prefix = "#line " + std::to_string(source.commonLine) + "\n" + source.common;
    auto program = std::make_unique<GlProgram>();
    std::string reason;
    if (!program->Build(prefix + "#line " + std::to_string(vertex->second.firstLine) + "\n" + vertex->second.text,
                        source.commonLine, prefix + "#line " + std::to_string(fragment->second.firstLine) + "\n" +
                                               fragment->second.text,
                        source.commonLine, &reason)) {
        Fail(failure, pass.line, label + ": " + reason);
        return nullptr;
    }
    return program;
}

}  // namespace

// On any failure the half-built effect is destroyed, which deletes the sampler objects
// MakeOwnSamplers made. failure's default line of 1 is used when a step gives no line of its own.
std::unique_ptr<GfxEffect> GfxEffect::Create(GfxDevice* device, const std::string& text, const std::string& name,
                                             std::string* error)
{
    GfxEffectSource source;
    GfxEffectFailure failure;
    std::unique_ptr<GfxEffect> effect(new GfxEffect(device));
    if (ParseSource(text, &source, &failure)) {
        effect->MakeOwnSamplers(source);
        // NumberDeviceSamplers runs after MakeOwnSamplers, so a name that has a @sampler line is
        // already found by SamplerUnit and keeps its own sampler.
        if (effect->LinkTechniques(source, &failure) && effect->NumberDeviceSamplers(text, &failure)) {
            effect->BindSamplerUnits();
            return effect;
        }
    }
    *error = name + ":" + std::to_string(failure.line) + ": " + failure.reason;
    return nullptr;
}

// The samplers of the @sampler lines, with their own states.
void GfxEffect::MakeOwnSamplers(const GfxEffectSource& source)
{
    for (const SamplerLine& line : source.samplers)
        samplers.push_back({line.name, device->MakeSampler(line.address, line.filter), 0});
}

bool GfxEffect::LinkTechniques(const GfxEffectSource& source, GfxEffectFailure* failure)
{
    for (const TechniqueLines& technique : source.techniques) {
        if (technique.passes.empty())
            return Fail(failure, 1, "technique " + technique.name + " has no pass");
        TechniqueEntry entry;
        entry.name = technique.name;
        for (const PassLine& pass : technique.passes) {
            const std::string label = technique.name + " pass " + std::to_string(entry.passes.size());
            std::unique_ptr<GlProgram> program = LinkPass(source, pass, label, failure);
            if (!program)
                return false;
            entry.passes.push_back({std::move(program)});
        }
        techniques.push_back(std::move(entry));
    }
    return true;
}

// Every sampler uniform gets its unit once; samplers without a line of their own read
// with the device's states of the stage their declaration numbers.
bool GfxEffect::NumberDeviceSamplers(const std::string& text, GfxEffectFailure* failure)
{
    const std::vector<std::string> declared = SamplerDeclarations(text);
    for (const TechniqueEntry& technique : techniques)
        for (const Pass& pass : technique.passes)
            for (const GlUniform& uniform : pass.program->Uniforms()) {
                if (uniform.type != GL_SAMPLER_2D || SamplerUnit(uniform.name) >= 0)
                    continue;
                // stage is the uniform's position among the text's declarations. A position at
                // kMaxStages or beyond has no device stage to borrow.
                const auto stage = std::find(declared.begin(), declared.end(), uniform.name) - declared.begin();
                if (stage >= GfxDevice::kMaxStages)
                    return Fail(failure, 1,
                                "sampler " + uniform.name + " has no device stage; give it a @sampler line");
                // A sampler stored with sampler object 0 borrows the device sampler of its stage
                // at upload time.
                samplers.push_back({uniform.name, 0, static_cast<int>(stage)});
            }
    return true;
}

// Each pass's sampler uniforms name their texture units once, at load.
void GfxEffect::BindSamplerUnits()
{
    for (const TechniqueEntry& technique : techniques)
        for (const Pass& pass : technique.passes) {
            glUseProgram(pass.program->Id());
            for (const GlUniform& uniform : pass.program->Uniforms())
                if (uniform.type == GL_SAMPLER_2D)
                    glUniform1i(uniform.location, kFirstEffectUnit + SamplerUnit(uniform.name));
        }
    glUseProgram(0);
}

GfxEffect::GfxEffect(GfxDevice* device) : device(device) {}

// Only owned sampler objects are deleted. Borrowed entries hold 0, and the device keeps its stage
// samplers.
GfxEffect::~GfxEffect()
{
    for (const Sampler& sampler : samplers)
        if (sampler.sampler != 0)
            glDeleteSamplers(1, &sampler.sampler);
}

// The index returned is also the unit offset from kFirstEffectUnit. -1 means the name has no
// sampler entry.
int GfxEffect::SamplerUnit(const std::string& name) const
{
    for (size_t i = 0; i < samplers.size(); ++i)
        if (samplers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// An unknown name leaves the current technique unchanged.
bool GfxEffect::SetTechnique(const std::string& technique)
{
    for (size_t i = 0; i < techniques.size(); ++i)
        if (techniques[i].name == technique) {
            current = i;
            return true;
        }
    return false;
}

unsigned GfxEffect::PassCount(const std::string& technique) const
{
    for (const TechniqueEntry& entry : techniques)
        if (entry.name == technique)
            return static_cast<unsigned>(entry.passes.size());
    return 0;
}

// The flags are ignored. The count is that of the current technique, which is index 0 until
// SetTechnique changes it.
bool GfxEffect::Begin(unsigned* passes, unsigned)
{
    *passes = static_cast<unsigned>(techniques[current].passes.size());
    return true;
}

// The device is switched to the pass's program before Upload, because glUniform calls act on the
// program in use.
bool GfxEffect::BeginPass(unsigned pass)
{
    if (pass >= techniques[current].passes.size())
        return false;
    const GlProgram* program = techniques[current].passes[pass].program.get();
    device->UseEffectProgram(program);
    Upload(*program);
    return true;
}

// Returns the device to the fixed pipeline, which also marks its states dirty for the colour
// masks.
bool GfxEffect::EndPass()
{
    device->UseEffectProgram(nullptr);
    return true;
}

bool GfxEffect::End()
{
    return true;
}

// A name counts if it is an active uniform of any pass's program in any technique.
bool GfxEffect::HasParameter(const std::string& name) const
{
    for (const TechniqueEntry& technique : techniques)
        for (const Pass& pass : technique.passes)
            if (pass.program->Location(name) >= 0)
                return true;
    return false;
}

bool GfxEffect::SetMatrix(const std::string& name, const D3DXMATRIX& matrix)
{
    return SetValue(name, matrix.Data(), sizeof matrix);
}

bool GfxEffect::SetFloat(const std::string& name, float value)
{
    return SetValue(name, &value, sizeof value);
}

// Values are kept as floats, and trailing bytes short of a whole float are dropped; a 64-byte
// matrix becomes 16 floats. Stored values stay until replaced and are uploaded on every BeginPass.
bool GfxEffect::SetValue(const std::string& name, const void* data, size_t bytes)
{
    if (!HasParameter(name))
        return false;
    Parameter& parameter = parameters[name];
    parameter.floats.resize(bytes / sizeof(float));
    std::memcpy(parameter.floats.data(), data, parameter.floats.size() * sizeof(float));
    return true;
}

bool GfxEffect::SetTexture(const std::string& name, GfxTexture* texture)
{
    if (!HasParameter(name))
        return false;
    parameters[name].texture = texture;
    return true;
}

// Only uniforms with a stored parameter are sent. The element count is the stored floats divided
// by the type's width, capped at the uniform's array size. For example, 9 floats for a vec3 array
// of 2 give min(3, 2) = 2.
void GfxEffect::Upload(const GlProgram& program)
{
    for (const GlUniform& uniform : program.Uniforms()) {
        const auto found = parameters.find(uniform.name);
        if (found == parameters.end())
            continue;
        const Parameter& value = found->second;
        const float* f = value.floats.data();
        const GLsizei n = static_cast<GLsizei>(value.floats.size());
        switch (uniform.type) {
        case GL_FLOAT:
            if (n >= 1)
                glUniform1fv(uniform.location, std::min<GLsizei>(n, uniform.size), f);
            break;
        case GL_FLOAT_VEC2:
            if (n >= 2)
                glUniform2fv(uniform.location, std::min<GLsizei>(n / 2, uniform.size), f);
            break;
        case GL_FLOAT_VEC3:
            if (n >= 3)
                glUniform3fv(uniform.location, std::min<GLsizei>(n / 3, uniform.size), f);
            break;
        case GL_FLOAT_VEC4:
            if (n >= 4)
                glUniform4fv(uniform.location, std::min<GLsizei>(n / 4, uniform.size), f);
            break;
        case GL_FLOAT_MAT4:
            if (n >= 16)
                glUniformMatrix4fv(uniform.location, std::min<GLsizei>(n / 16, uniform.size), GL_FALSE, f);
            break;
        // A sampler parameter with no texture set binds texture 0. Sampler units were numbered at
        // load, so SamplerUnit finds every sampler uniform of a linked pass.
        case GL_SAMPLER_2D: {
            const int index = SamplerUnit(uniform.name);
            glActiveTexture(GL_TEXTURE0 + kFirstEffectUnit + index);
            glBindTexture(GL_TEXTURE_2D, value.texture ? value.texture->id : 0);
            const Sampler& sampler = samplers[index];
            glBindSampler(static_cast<GLuint>(kFirstEffectUnit + index),
                          sampler.sampler != 0 ? sampler.sampler : device->StageSampler(sampler.stage));
            break;
        }
        default:
            break;
        }
    }
}
