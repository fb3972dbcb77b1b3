#include "platform/gfx/effect.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_program.h"

namespace {

// Effect textures sit above the device's own texture stages.
constexpr int kFirstEffectUnit = GfxDevice::kMaxStages;

struct ShaderText {
    bool vertex = true;
    std::string text;
    int firstLine = 1;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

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
        if (type == at + std::strlen("uniform"))
            continue;
        const size_t afterType = After(text, type, "sampler2D");
        if (afterType == std::string::npos)
            continue;
        const size_t name = SkipBlanks(text, afterType);
        size_t end = name;
        while (end < text.size() && IsWordCharacter(text[end]))
            ++end;
        if (name == afterType || end == name)
            continue;
        const std::string found = text.substr(name, end - name);
        if (std::find(names.begin(), names.end(), found) == names.end())
            names.push_back(found);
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

}  // namespace

std::unique_ptr<GfxEffect> GfxEffect::Create(GfxDevice* device, const std::string& text, const std::string& name,
                                             std::string* error)
{
    std::unique_ptr<GfxEffect> effect(new GfxEffect(device));
    std::map<std::string, ShaderText> shaders;
    struct PassText {
        std::string vertex, fragment;
        int line;
    };
    std::vector<std::pair<std::string, std::vector<PassText>>> techniques;
    std::string common;
    int commonLine = 1;
    std::string* body = nullptr;  // where shader text lines go

    auto fail = [&](int line, const std::string& reason) {
        *error = name + ":" + std::to_string(line) + ": " + reason;
        return nullptr;
    };

    std::istringstream stream(text);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        if (line.empty() || line[0] != '@') {
            if (body != nullptr)
                *body += line + "\n";
            else if (Words(line).size() > 0 && line.compare(line.find_first_not_of(" \t"), 2, "//") != 0)
                return fail(number, "text outside a shader");
            continue;
        }
        const std::vector<std::string> words = Words(line);
        const std::string& directive = words[0];
        body = nullptr;
        if (directive == "@common" && words.size() == 1) {
            body = &common;
            commonLine = number + 1;
        } else if (directive == "@shader" && words.size() == 3) {
            if (words[2] != "vertex" && words[2] != "fragment")
                return fail(number, "a shader is vertex or fragment, not " + words[2]);
            if (shaders.count(words[1]) != 0)
                return fail(number, "shader " + words[1] + " defined twice");
            ShaderText& shader = shaders[words[1]];
            shader.vertex = words[2] == "vertex";
            shader.firstLine = number + 1;
            body = &shader.text;
        } else if (directive == "@technique" && words.size() == 2) {
            for (const auto& technique : techniques)
                if (technique.first == words[1])
                    return fail(number, "technique " + words[1] + " defined twice");
            techniques.push_back({words[1], {}});
        } else if (directive == "@pass" && words.size() == 4) {
            if (techniques.empty())
                return fail(number, "pass outside a technique");
            auto& passes = techniques.back().second;
            if (words[1] != std::to_string(passes.size()))
                return fail(number, "expected pass " + std::to_string(passes.size()));
            passes.push_back({words[2], words[3], number});
        } else if (directive == "@sampler" && words.size() == 4) {
            Sampler sampler;
            sampler.name = words[1];
            D3DTEXTUREADDRESS address;
            D3DTEXTUREFILTERTYPE filter;
            if (!ParseAddress(words[2], &address) || !ParseFilter(words[3], &filter))
                return fail(number, "bad sampler: " + line);
            sampler.sampler = device->MakeSampler(address, filter);
            effect->samplers.push_back(sampler);
        } else {
            return fail(number, "unknown or malformed directive: " + line);
        }
    }
    if (techniques.empty())
        return fail(1, "no technique");

    for (const auto& technique : techniques) {
        if (technique.second.empty())
            return fail(1, "technique " + technique.first + " has no pass");
        TechniqueEntry entry;
        entry.name = technique.first;
        for (const PassText& pass : technique.second) {
            const auto vertex = shaders.find(pass.vertex);
            const auto fragment = shaders.find(pass.fragment);
            if (vertex == shaders.end() || !vertex->second.vertex)
                return fail(pass.line, "no vertex shader " + pass.vertex);
            if (fragment == shaders.end() || fragment->second.vertex)
                return fail(pass.line, "no fragment shader " + pass.fragment);
            const std::string prefix = "#line " + std::to_string(commonLine) + "\n" + common;
            auto program = std::make_unique<GlProgram>();
            std::string reason;
            if (!program->Build(prefix + "#line " + std::to_string(vertex->second.firstLine) + "\n" + vertex->second.text,
                                commonLine, prefix + "#line " + std::to_string(fragment->second.firstLine) + "\n" +
                                                fragment->second.text,
                                commonLine, &reason))
                return fail(pass.line, technique.first + " pass " + std::to_string(entry.passes.size()) + ": " + reason);
            entry.passes.push_back({std::move(program)});
        }
        effect->techniques.push_back(std::move(entry));
    }

    // Every sampler uniform gets its unit once; samplers without a line of their own
    // read with the device's states of the stage their declaration numbers.
    const std::vector<std::string> declared = SamplerDeclarations(text);
    for (const TechniqueEntry& technique : effect->techniques)
        for (const Pass& pass : technique.passes)
            for (const GlUniform& uniform : pass.program->Uniforms()) {
                if (uniform.type != GL_SAMPLER_2D || effect->SamplerUnit(uniform.name) >= 0)
                    continue;
                const auto stage = std::find(declared.begin(), declared.end(), uniform.name) - declared.begin();
                if (stage >= GfxDevice::kMaxStages)
                    return fail(1, "sampler " + uniform.name + " has no device stage; give it a @sampler line");
                effect->samplers.push_back({uniform.name, 0, static_cast<int>(stage)});
            }
    for (const TechniqueEntry& technique : effect->techniques)
        for (const Pass& pass : technique.passes) {
            glUseProgram(pass.program->Id());
            for (const GlUniform& uniform : pass.program->Uniforms())
                if (uniform.type == GL_SAMPLER_2D)
                    glUniform1i(uniform.location, kFirstEffectUnit + effect->SamplerUnit(uniform.name));
        }
    glUseProgram(0);
    return effect;
}

GfxEffect::GfxEffect(GfxDevice* device) : device(device) {}

GfxEffect::~GfxEffect()
{
    for (const Sampler& sampler : samplers)
        if (sampler.sampler != 0)
            glDeleteSamplers(1, &sampler.sampler);
}

int GfxEffect::SamplerUnit(const std::string& name) const
{
    for (size_t i = 0; i < samplers.size(); ++i)
        if (samplers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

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

bool GfxEffect::Begin(unsigned* passes, unsigned)
{
    *passes = static_cast<unsigned>(techniques[current].passes.size());
    return true;
}

bool GfxEffect::BeginPass(unsigned pass)
{
    if (pass >= techniques[current].passes.size())
        return false;
    const GlProgram* program = techniques[current].passes[pass].program.get();
    device->UseEffectProgram(program);
    Upload(*program);
    return true;
}

bool GfxEffect::EndPass()
{
    device->UseEffectProgram(nullptr);
    return true;
}

bool GfxEffect::End()
{
    return true;
}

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
