/*
 * Builds GLSL programs, records their uniforms and attributes, and applies their render state. A
 * ShaderBuilder collects stage sources and state; its build hands the sources to Shader::build,
 * which runs compileShader (load, precompile, compile) for each stage, links, and then reads the
 * locations back from the new program. bind must come before setLights, because uniform uploads go
 * to the program in use. createMaterial derives variants with extra defines from a base shader,
 * and the getters at the end share lazily built shaders through one static table. A Renderer has
 * to exist before a Shader is constructed.
 */
#include "sre/Shader.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"
#include "sre/Resource.h"
#include "sre/ShaderSource.h"
#include "sre/WorldLights.h"

namespace sre {

namespace {

// Shader::build uses this index both to attach the program's block and to bind the buffer range;
// the two must agree or the block reads from the wrong binding.
constexpr GLuint kGlobalUniformBindingPoint = 1;
// Room for 49 characters plus the terminator. GL cuts longer names to fit, so uniform and
// attribute names, including the "[0]" that GL adds to arrays, should stay within that.
constexpr int kUniformNameBufferSize = 50;
// Larger than the name buffer, so strncmp runs to the terminator and compares whole names:
// "g_model" does not match "g_model_it".
constexpr std::size_t kGlobalNameCompareLength = 64;

// Every successful build takes the next value; meshes key their vertex-array set-up by it.
int32_t buildCounter = 1;

// The values index builtIns, so kBuiltInCount must stay last to give the table its size.
enum BuiltIn {
    kStandardPBR,
    kStandardBlinnPhong,
    kStandardPhong,
    kUnlit,
    kUnlitWithAlpha,
    kSkybox,
    kSkyboxProcedural,
    kUnlitSprite,
    kStandardParticles,
    kShadow,
    kBlit,
    kBuiltInCount
};

// Holds strong references: a built-in stays alive after its last user is gone, until
// releaseBuiltIns clears the slot.
std::shared_ptr<Shader> builtIns[kBuiltInCount];

// The vertex stage the three standard shaders share.
constexpr const char* kStandardVertex = "standard_pbr_vert.glsl";

// Maps a GL uniform type to the engine's own. The array size matters for mat4 alone: mat4[1] is
// Mat4 and mat4[30] is Mat4Array, while a vec4 array is still Vec4 and its length is kept in
// Uniform::arraySize.
UniformType classify(GLenum type, GLint arraySize) {
    switch (type) {
        case GL_INT:
            return UniformType::Int;
        case GL_FLOAT:
            return UniformType::Float;
        case GL_FLOAT_MAT3:
            return UniformType::Mat3;
        case GL_FLOAT_MAT4:
            return arraySize > 1 ? UniformType::Mat4Array : UniformType::Mat4;
        case GL_FLOAT_VEC3:
            return UniformType::Vec3;
        case GL_FLOAT_VEC4:
            return UniformType::Vec4;
        case GL_INT_VEC4:
            return UniformType::IVec4;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
            return UniformType::Texture;
        case GL_SAMPLER_CUBE:
            return UniformType::TextureCube;
        default:
            return UniformType::Invalid;
    }
}

// Takes the raw GL enum stored in ShaderAttribute, not a UniformType. Types outside the list give
// an empty string, which leaves the type blank in validateMesh's message.
const char* glslTypeName(int type) {
    switch (type) {
        case GL_FLOAT:
            return "float";
        case GL_FLOAT_VEC2:
            return "vec2";
        case GL_FLOAT_VEC3:
            return "vec3";
        case GL_FLOAT_VEC4:
            return "vec4";
        case GL_INT_VEC4:
            return "ivec4";
        default:
            return "";
    }
}

std::string stageText(GLenum type) {
    switch (type) {
        case GL_FRAGMENT_SHADER:
            return "Fragment shader";
        case GL_VERTEX_SHADER:
            return "Vertex shader";
        case GL_GEOMETRY_SHADER:
            return "Geometry shader";
        case GL_TESS_EVALUATION_SHADER:
            return "Tessellation eval shader";
        case GL_TESS_CONTROL_SHADER:
            return "Tessellation control shader";
        default:
            return "Unknown error type: " + std::to_string(type);
    }
}

// Reports the driver's log whether or not compilation worked, so the errors vector can hold
// warnings from a successful build. Callers must judge success by the returned status, not by an
// empty vector.
void logCurrentCompileInfo(GLuint shader, GLenum type, std::vector<std::string>& errors,
                           const std::string& source, const std::string& resourceName,
                           bool compiled) {
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // The length counts the terminating null, so 1 means an empty log.
    if (logLength <= 1) return;
    std::vector<char> buffer(static_cast<std::size_t>(logLength) + 1, 0);
    glGetShaderInfoLog(shader, logLength, nullptr, buffer.data());
    const std::string log(buffer.data());
    const std::string stage = stageText(type);
    if (compiled) {
        SRE_LOG_WARNING("Shader compile warning in %s (%s): %s", resourceName.c_str(),
                        stage.c_str(), log.c_str());
    } else {
        SRE_LOG_ERROR("Shader compile error in %s (%s): %s", resourceName.c_str(), stage.c_str(),
                      log.c_str());
    }
    // The stage is appended as its decimal GL enum: a vertex shader log ends in "##35633". Code
    // that shows these entries can split them at "##".
    errors.push_back(log + "##" + std::to_string(type));
    // The source here is the text after includes and defines were inserted, so line numbers in the
    // driver's log refer to it. Printing stops after the first frames, which keeps repeated failed
    // rebuilds from flooding the console.
    if (!compiled && Renderer::instance->getRenderStats().frame <= 1) {
        std::cout << source << std::endl;
    }
}

bool linkProgram(GLuint program, std::vector<std::string>& errors) {
    // Output bindings take effect at link time, so this has to precede glLinkProgram.
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return true;
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 1) {
        std::vector<char> buffer(static_cast<std::size_t>(logLength) + 1, 0);
        glGetProgramInfoLog(program, logLength, nullptr, buffer.data());
        const std::string log(buffer.data());
        errors.push_back(log);
        SRE_LOG_ERROR("Shader linker error: %s", log.c_str());
    }
    return false;
}

// Builds a built-in on first request and returns the same object afterwards, so a change made to
// it through update() reaches everyone who uses it. A failed build leaves the slot null; the
// caller gets null and the next request tries again. configure may be null when the default state
// is enough.
std::shared_ptr<Shader> cachedBuiltIn(BuiltIn slot, const char* vertex, const char* fragment,
                                      const char* name, void (*configure)(Shader::ShaderBuilder&)) {
    if (!builtIns[slot]) {
        Shader::ShaderBuilder builder = Shader::create();
        builder.withSourceResource(vertex, ShaderType::Vertex)
            .withSourceResource(fragment, ShaderType::Fragment)
            .withName(name);
        if (configure != nullptr) configure(builder);
        builtIns[slot] = builder.build();
    }
    return builtIns[slot];
}

}  // namespace

// An unknown value is logged and then treated as a vertex stage, so the caller still receives a
// valid GL enum.
GLenum to_id(ShaderType type) {
    switch (type) {
        case ShaderType::Vertex:
            return GL_VERTEX_SHADER;
        case ShaderType::Fragment:
            return GL_FRAGMENT_SHADER;
        case ShaderType::Geometry:
            return GL_GEOMETRY_SHADER;
        case ShaderType::TessellationControl:
            return GL_TESS_CONTROL_SHADER;
        case ShaderType::TessellationEvaluation:
            return GL_TESS_EVALUATION_SHADER;
        default:
            SRE_LOG_ERROR("Invalid shader type. Was %d", static_cast<int>(type));
            return GL_VERTEX_SHADER;
    }
}

const char* uniformTypeName(UniformType type) {
    switch (type) {
        case UniformType::Int:
            return "int";
        case UniformType::Float:
            return "float";
        case UniformType::Mat3:
            return "mat3";
        case UniformType::Mat4Array:
        case UniformType::Mat4:
            return "mat4";
        case UniformType::Vec3:
            return "vec3";
        case UniformType::Vec4:
            return "vec4";
        case UniformType::Texture:
            return "texture";
        case UniformType::TextureCube:
            return "textureCube";
        default:
            return "invalid";
    }
}

// Builder.

Shader::ShaderBuilder::ShaderBuilder(Shader* shader)
    : shaderSources(shader->shaderSources),
      depthTest(shader->depthTest),
      depthWrite(shader->depthWrite),
      offset(shader->offset),
      name(shader->name),
      updateShader(shader),
      blend(shader->blend) {}

Shader::ShaderBuilder Shader::create() {
    return ShaderBuilder();
}

// The returned builder keeps a raw pointer to this shader, so the shader must outlive it. Building
// relinks this same object in place, and existing holders of the shader see the result.
Shader::ShaderBuilder Shader::update() {
    return ShaderBuilder(this);
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withSourceResource(const std::string& resourceName,
                                                                 ShaderType type) {
    // Each stage has one source; naming a second resource for the same stage replaces the first.
    // Nothing is loaded until build, so a wrong name shows up there.
    shaderSources[type] = resourceName;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withSourceFile(const std::string& fileName,
                                                             ShaderType type) {
    // The text is registered under the file name, and that same name becomes the stage's source,
    // so compileShader can look it up like a resource. The file is read at this call.
    TextResourceStore::set(fileName, TextResourceStore::loadText(fileName, ResourceSource::All));
    shaderSources[type] = fileName;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withSourceString(const std::string&, ShaderType) {
    // The builder is left unchanged, so the stage keeps whatever source it had before.
    SRE_LOG_ERROR("Shader::ShaderBuilder::withSourceString() no longer supported");
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withDepthTest(bool enable) {
    depthTest = enable;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withDepthWrite(bool enable) {
    depthWrite = enable;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withColorWrite(glm::bvec4 enable) {
    colorWrite = enable;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withBlend(BlendType blendType) {
    blend = blendType;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withCullFace(CullFace face) {
    cullFace = face;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withStencil(Stencil newStencil) {
    stencil = newStencil;
    return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withName(const std::string& shaderName) {
    name = shaderName;
    return *this;
}

// Passing zero for both values makes bind switch polygon offset off; one non-zero value is enough
// to switch it on.
Shader::ShaderBuilder& Shader::ShaderBuilder::withOffset(float factor, float units) {
    offset = glm::vec2(factor, units);
    return *this;
}

std::shared_ptr<Shader> Shader::ShaderBuilder::build() {
    std::vector<std::string> errors;
    return build(errors);
}

// Creates a shader or rebuilds an existing one. State is copied to the target after the program
// has linked, so a failed update returns the existing shader with its previous program and
// settings, whereas a failed creation returns null. For an update, a non-null result therefore
// does not mean that the new sources were accepted.
std::shared_ptr<Shader> Shader::ShaderBuilder::build(std::vector<std::string>& errors) {
    std::shared_ptr<Shader> target;
    if (updateShader != nullptr) {
        // Requires that the shader is already owned by a shared_ptr; otherwise shared_from_this
        // throws.
        target = updateShader->shared_from_this();
    } else {
        if (name.empty()) name = "Unnamed shader";
        target = std::shared_ptr<Shader>(new Shader());
        // Must be set before the build, because precompile turns these constants into defines. An
        // update leaves the target's own constants in place.
        target->specializationConstants = specializationConstants;
    }
    if (!target->build(shaderSources, errors)) {
        return updateShader != nullptr ? target : nullptr;
    }
    target->depthTest = depthTest;
    target->depthWrite = depthWrite;
    target->blend = blend;
    target->name = name;
    target->offset = offset;
    target->shaderSources = shaderSources;
    // An update takes a new id as well, since relinking can move attribute locations and
    // vertex-array set-up made for the old program may no longer fit.
    target->shaderUniqueId = buildCounter++;
    target->stencil = stencil;
    target->colorWrite = colorWrite;
    target->cullFace = cullFace;
    return target;
}

// Shader.

Shader::Shader() {
    if (Renderer::instance == nullptr) {
        SRE_LOG_FATAL("Cannot instantiate sre::Shader before sre::Renderer is created.");
    }
    Renderer::instance->renderStats.shaderCount++;
    // The renderer stores a raw pointer, which the destructor has to remove so that the list does
    // not dangle.
    Renderer::instance->shaders.push_back(this);
}

Shader::~Shader() {
    Renderer* renderer = Renderer::instance;
    // Once the renderer is gone there are no counters or list to update, and the GL delete is
    // skipped too.
    if (renderer == nullptr) return;
    renderer->renderStats.shaderCount--;
    auto& live = renderer->shaders;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    glDeleteProgram(shaderProgramId);
}

// Builds into a fresh program and keeps the old one until the link succeeds. Each failure path
// deletes the new program and restores the old id, so a shader that worked before the call can
// still be bound after it.
bool Shader::build(std::map<ShaderType, std::string> sources, std::vector<std::string>& errors) {
    const GLuint oldProgram = shaderProgramId;
    shaderProgramId = glCreateProgram();
    SRE_LOG_ASSERT(shaderProgramId != 0);

    std::vector<GLuint> stages;
    // Relies on the ShaderType values running without gaps from 0 to TessellationEvaluation. A
    // stage type added after that one would be skipped unless this bound moves. Stages without a
    // source are simply left out.
    for (int stage = 0; stage <= static_cast<int>(ShaderType::TessellationEvaluation); ++stage) {
        auto source = sources.find(static_cast<ShaderType>(stage));
        if (source == sources.end()) continue;
        GLuint stageShader = 0;
        const bool compiled =
            compileShader(source->second, to_id(source->first), stageShader, errors);
        // Recorded before the status check, so the clean-up below also deletes the stage that
        // failed.
        stages.push_back(stageShader);
        if (!compiled) {
            for (GLuint made : stages) glDeleteShader(made);
            glDeleteProgram(shaderProgramId);
            shaderProgramId = oldProgram;
            return false;
        }
        glAttachShader(shaderProgramId, stageShader);
    }
    const bool linked = linkProgram(shaderProgramId, errors);
    // The stages are still attached, so GL only marks them here and frees them together with the
    // program.
    for (GLuint made : stages) glDeleteShader(made);
    if (!linked) {
        glDeleteProgram(shaderProgramId);
        shaderProgramId = oldProgram;
        return false;
    }
    if (oldProgram != 0) glDeleteProgram(oldProgram);

    Renderer* renderer = Renderer::instance;
    // A non-zero buffer means that global uniforms are shared between programs through a uniform
    // block. The block's binding is program state that a link resets, so it is set again after
    // every build. A program that does not declare the block gets GL_INVALID_INDEX and is left
    // alone.
    if (renderer->globalUniformBuffer != 0) {
        glUseProgram(shaderProgramId);
        const GLuint index = glGetUniformBlockIndex(shaderProgramId, "g_global_uniforms");
        if (index != GL_INVALID_INDEX) {
            glUniformBlockBinding(shaderProgramId, index, kGlobalUniformBindingPoint);
            glBindBufferRange(GL_UNIFORM_BUFFER, kGlobalUniformBindingPoint,
                              renderer->globalUniformBuffer, 0, renderer->globalUniformBufferSize);
        }
    }
    // Has to follow the link: locations belong to the new program, and those of the old one may
    // differ.
    updateUniformsAndAttributes();
    return true;
}

// Writes the new GL shader to the out parameter even when compilation fails, so the caller must
// delete it in either case.
bool Shader::compileShader(const std::string& resourceName, GLenum type, GLuint& shader,
                           std::vector<std::string>& errors) {
    std::string source = TextResourceStore::loadText(resourceName, ResourceSource::All);
    source = precompile(source, errors, type);
    shader = glCreateShader(type);
    const char* text = source.c_str();
    // With an explicit length GL does not search for a terminator.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    const bool compiled = status == GL_TRUE;
    logCurrentCompileInfo(shader, type, errors, source, resourceName, compiled);
    return compiled;
}

// Includes are expanded first so that the later steps see the complete text, and the GLES
// translation comes last so that it also covers the inserted defines. The target is GLSL ES 300
// for a GL major version above 2, otherwise 100.
std::string Shader::precompile(std::string source, std::vector<std::string>& errors,
                               uint32_t shaderType) {
    source = insertIncludes(source, errors, shaderType);
    source = insertPreprocessorDefines(source, specializationConstants, shaderType);
    if (rendererCapabilities.usesGles) {
        source = translateToGLSLES(source, shaderType == GL_VERTEX_SHADER,
                                   rendererCapabilities.glMajorVersion > 2 ? 300 : 100);
    }
    return source;
}

std::string Shader::insertPreprocessorDefines(std::string source,
                                              const std::map<std::string, std::string>& constants,
                                              uint32_t shaderType) {
    // The sre:: prefix is needed: this member has the same name as the free function and would
    // hide it.
    return sre::insertPreprocessorDefines(source, constants, shaderType,
                                          Renderer::instance->getMaxSceneLights(),
                                          rendererCapabilities);
}

// Rebuilds everything the shader knows about its linked program. Names starting with "g_" are
// engine globals and go to globalUniformLocations; other uniforms go to the public list. A "g_"
// name that is missing from the table below is dropped without a message, so material uniforms
// must not use that prefix.
void Shader::updateUniformsAndAttributes() {
    // Resetting first ensures that a global which the new program no longer uses does not keep its
    // old location.
    globalUniformLocations = GlobalUniformLocations{};
    // A new vector replaces the old one instead of clearing it, so code that still holds the
    // previous pointer keeps an unchanged list.
    uniforms = std::make_shared<std::vector<Uniform>>();
    Renderer* renderer = Renderer::instance;
    const bool hasBlock =
        renderer->globalUniformBuffer != 0 &&
        glGetUniformBlockIndex(shaderProgramId, "g_global_uniforms") != GL_INVALID_INDEX;

    struct GlobalUniform {
        const char* name;
        // Points into globalUniformLocations, so a match in the loop below writes directly to the
        // shader's field.
        int32_t* location;
        UniformType required;
        // When set, the array length must equal the renderer's maximum number of scene lights,
        // because setLights uploads exactly that many elements.
        bool checksArraySize;
    };
    GlobalUniformLocations& g = globalUniformLocations;
    const GlobalUniform globals[] = {
        {"g_model", &g.g_model, UniformType::Mat4, false},
        {"g_view", &g.g_view, UniformType::Mat4, false},
        {"g_projection", &g.g_projection, UniformType::Mat4, false},
        {"g_model_it", &g.g_model_it, UniformType::Mat3, false},
        {"g_model_view_it", &g.g_model_view_it, UniformType::Mat3, false},
        {"g_viewport", &g.g_viewport, UniformType::Vec4, false},
        {"g_ambientLight", &g.g_ambientLight, UniformType::Vec4, false},
        {"g_lightPosType", &g.g_lightPosType, UniformType::Vec4, true},
        {"g_lightColorRange", &g.g_lightColorRange, UniformType::Vec4, true},
        {"g_cameraPos", &g.g_cameraPos, UniformType::Vec4, false},
    };

    GLint uniformCount = 0;
    glGetProgramiv(shaderProgramId, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint i = 0; i < uniformCount; ++i) {
        char nameBuffer[kUniformNameBufferSize];
        GLsizei nameLength = 0;
        GLint arraySize = 0;
        GLenum glType = 0;
        glGetActiveUniform(shaderProgramId, static_cast<GLuint>(i), kUniformNameBufferSize,
                           &nameLength, &arraySize, &glType, nameBuffer);
        UniformType type = classify(glType, arraySize);
        if (type == UniformType::Invalid) {
            SRE_LOG_ERROR("Unsupported shader type %s name %s", std::to_string(glType).c_str(),
                          nameBuffer);
        }
        // GL reports an array as "g_lightPosType[0]". Cutting at the bracket gives
        // "g_lightPosType", which is what the table comparison and later lookups by name expect.
        char* bracket = std::strchr(nameBuffer, '[');
        if (bracket != nullptr) *bracket = '\0';
        const GLint location = glGetUniformLocation(shaderProgramId, nameBuffer);

        if (std::strncmp(nameBuffer, "g_", 2) == 0) {
            // The model matrix and the matrices derived from it change with each object, so they
            // stay ordinary uniforms even when the other globals come from the shared buffer.
            const bool perDraw =
                std::strncmp(nameBuffer, "g_model_it", kGlobalNameCompareLength) == 0 ||
                std::strncmp(nameBuffer, "g_model_view_it", kGlobalNameCompareLength) == 0 ||
                std::strncmp(nameBuffer, "g_model", kGlobalNameCompareLength) == 0;
            // Members of a uniform block are also listed as active uniforms but have no location
            // of their own, so they are skipped here. Without the block, the shader has declared
            // the global as a loose uniform that the buffer cannot fill, hence the error.
            if (renderer->globalUniformBuffer != 0 && !perDraw) {
                if (!hasBlock) {
                    SRE_LOG_ERROR("global uniform %s must be loaded using #pragma include %s",
                                  nameBuffer, "\"global_uniforms_incl.glsl\"");
                }
                continue;
            }
            for (const GlobalUniform& global : globals) {
                if (std::strcmp(nameBuffer, global.name) != 0) continue;
                // With a maximum of 4 lights, vec4[4] passes and vec4[3] does not. After a
                // mismatch the location keeps its reset value and the build itself still succeeds.
                const bool sizeFits =
                    !global.checksArraySize || arraySize == renderer->getMaxSceneLights();
                if (type == global.required && sizeFits) {
                    *global.location = location;
                } else if (global.checksArraySize) {
                    SRE_LOG_ERROR(
                        "Invalid %s uniform type. Expected vec4[Renderer::maxSceneLights] - was "
                        "%s[%i].",
                        global.name, uniformTypeName(type), arraySize);
                } else if (global.location == &g.g_cameraPos) {
                    SRE_LOG_ERROR("Invalid g_cameraPos uniform type. Expected vec4 - was %s[%i].",
                                  uniformTypeName(type), arraySize);
                } else {
                    SRE_LOG_ERROR("Invalid %s uniform type. Expected %s - was %s.", global.name,
                                  uniformTypeName(global.required), uniformTypeName(type));
                }
            }
            continue;
        }
        // Uniforms of an unsupported type are listed too, marked Invalid, after the error above
        // has been logged.
        uniforms->push_back({nameBuffer, location, type, arraySize});
    }

    attributes.clear();
    GLint attributeCount = 0;
    glGetProgramiv(shaderProgramId, GL_ACTIVE_ATTRIBUTES, &attributeCount);
    for (GLint i = 0; i < attributeCount; ++i) {
        char nameBuffer[kUniformNameBufferSize];
        GLsizei nameLength = 0;
        GLint arraySize = 0;
        GLenum glType = 0;
        glGetActiveAttrib(shaderProgramId, static_cast<GLuint>(i), kUniformNameBufferSize,
                          &nameLength, &arraySize, &glType, nameBuffer);
        const GLint location = glGetAttribLocation(shaderProgramId, nameBuffer);
        // Stores the raw GL type enum, unlike uniforms, which are converted to UniformType.
        attributes[nameBuffer] = {location, static_cast<int32_t>(glType), arraySize};
    }
}

// Sets both the on and the off case of each state, so that nothing carries over from the shader
// bound before. The depth, colour and stencil masks set here also limit glClear, so code that
// clears afterwards must first restore the masks it needs.
void Shader::bind() {
    glUseProgram(shaderProgramId);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // GL_ALWAYS is the highest of GL's comparison constants, so one above it is no valid function
    // and serves as the mark for "no stencil".
    if (stencil.func == GL_ALWAYS + 1) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0);
    } else {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(stencil.func, stencil.ref, stencil.mask);
        glStencilOp(stencil.fail, stencil.zfail, stencil.zpass);
        glStencilMask(0xFFFF);
    }
    if (cullFace == CullFace::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cullFace == CullFace::Back ? GL_BACK : GL_FRONT);
    }
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    glColorMask(colorWrite.r, colorWrite.g, colorWrite.b, colorWrite.a);
    switch (blend) {
        case BlendType::Off:
            glDisable(GL_BLEND);
            break;
        case BlendType::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendType::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        default:
            // The blend state of the previously bound shader stays in force in this case.
            SRE_LOG_ERROR("Invalid blend value - was %i", static_cast<int>(blend));
            break;
    }
    if (offset.x == 0 && offset.y == 0) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
    } else {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        glPolygonOffset(offset.x, offset.y);
    }
}

// Uploads the lights to the program in use, so bind must have been called on this shader. Returns
// false when there are no lights to read, after sending zeros so that values from an earlier scene
// do not linger. If globals come from the shared buffer, the light locations were not filled in
// and this method does not supply the lights.
bool Shader::setLights(WorldLights* worldLights) {
    const int n = Renderer::instance->getMaxSceneLights();
    if (worldLights == nullptr) {
        const std::vector<glm::vec4> zeros(static_cast<std::size_t>(n), glm::vec4(0.0f));
        glUniform4f(globalUniformLocations.g_ambientLight, 0, 0, 0, 0);
        glUniform4fv(globalUniformLocations.g_lightPosType, n, &zeros[0].x);
        glUniform4fv(globalUniformLocations.g_lightColorRange, n, &zeros[0].x);
        return false;
    }
    if (globalUniformLocations.g_ambientLight != -1) {
        glUniform4fv(globalUniformLocations.g_ambientLight, 1, &worldLights->ambientLight.x);
    }
    // Both arrays are needed to describe a light, so a program that uses just one of them receives
    // neither.
    if (globalUniformLocations.g_lightPosType != -1 &&
        globalUniformLocations.g_lightColorRange != -1) {
        std::vector<glm::vec4> positionType(static_cast<std::size_t>(n));
        std::vector<glm::vec4> colorRange(static_cast<std::size_t>(n));
        // Fills all n slots, whatever the number of lights in use, because the shader's arrays
        // have exactly that length.
        for (int i = 0; i < n; ++i) {
            lightUniformValues(worldLights->getLight(i), positionType[i], colorRange[i]);
        }
        glUniform4fv(globalUniformLocations.g_lightPosType, n, &positionType[0].x);
        glUniform4fv(globalUniformLocations.g_lightColorRange, n, &colorRange[0].x);
    }
    return true;
}

// Searches by name and returns a copy. An unknown name gives location -1, which GL's upload calls
// ignore, and type Invalid.
Uniform Shader::getUniform(const std::string& uniformName) const {
    if (uniforms) {
        for (const Uniform& uniform : *uniforms) {
            if (uniform.name == uniformName) return uniform;
        }
    }
    return Uniform{"", -1, UniformType::Invalid, -1};
}

std::pair<int, int> Shader::getAttibuteType(const std::string& attributeName) {
    const ShaderAttribute& attribute = attributes[attributeName];
    return {attribute.type, attribute.arraySize};
}

std::vector<std::string> Shader::getAttributeNames() const {
    std::vector<std::string> names;
    for (const auto& entry : attributes) names.push_back(entry.first);
    return names;
}

std::vector<std::string> Shader::getUniformNames() const {
    std::vector<std::string> names;
    if (uniforms) {
        for (const Uniform& uniform : *uniforms) names.push_back(uniform.name);
    }
    return names;
}

// Checks that the mesh has each attribute the program uses; types are not compared. All missing
// names are collected instead of stopping at the first, and they are appended to info, so the
// caller should pass an empty string if it wants this result alone.
bool Shader::validateMesh(Mesh* mesh, std::string& info) {
    bool valid = true;
    for (const auto& [attributeName, attribute] : attributes) {
        if (mesh->getType(attributeName).first == -1) {
            valid = false;
            info += "Cannot find vertex attribute '" + attributeName + "' in mesh of type " +
                    glslTypeName(attribute.type) + "\n";
        }
    }
    return valid;
}

std::set<std::string> Shader::getAllSpecializationConstants() {
    if (parent) return parent->getAllSpecializationConstants();
    return scanSpecializationConstants(shaderSources);
}

// Returns a material on this shader or on a variant compiled with the requested constants. A
// variant passes the request to its parent, so constants do not add up: asking a variant built
// with A for B gives a shader with B alone.
std::shared_ptr<Material> Shader::createMaterial(
    std::map<std::string, std::string> requestedConstants) {
    if (parent) return parent->createMaterial(std::move(requestedConstants));
    if (requestedConstants.empty()) {
        return std::shared_ptr<Material>(new Material(shared_from_this()));
    }
    // The list holds weak references, so it does not keep a variant alive; expired entries fail to
    // lock and are passed over. Reuse needs the same keys and the same values.
    for (const std::weak_ptr<Shader>& weak : specializations) {
        std::shared_ptr<Shader> variant = weak.lock();
        if (variant && variant->specializationConstants == requestedConstants) {
            return std::shared_ptr<Material>(new Material(variant));
        }
    }
    ShaderBuilder builder = create();
    builder.depthTest = depthTest;
    builder.depthWrite = depthWrite;
    builder.blend = blend;
    builder.name = name;
    builder.offset = offset;
    builder.shaderSources = shaderSources;
    // Two-sided surfaces need their back faces drawn, so this constant changes the render state as
    // well as the shader text.
    builder.cullFace = requestedConstants.count("S_TWO_SIDED") > 0 ? CullFace::None : cullFace;
    builder.specializationConstants = requestedConstants;
    std::shared_ptr<Shader> variant = builder.build();
    // The caller still gets a usable material. The failure is not remembered, so the same request
    // compiles again next time.
    if (!variant) {
        SRE_LOG_WARNING("Cannot create specialized shader. Using shader without specialization.");
        return std::shared_ptr<Material>(new Material(shared_from_this()));
    }
    // The variant owns its parent while the parent refers back weakly, which avoids an ownership
    // cycle.
    variant->parent = shared_from_this();
    specializations.push_back(variant);
    return std::shared_ptr<Material>(new Material(variant));
}

std::shared_ptr<Shader> Shader::getStandardPBR() {
    return cachedBuiltIn(kStandardPBR, kStandardVertex, "standard_pbr_frag.glsl", "Standard",
                         nullptr);
}

std::shared_ptr<Shader> Shader::getStandardBlinnPhong() {
    return cachedBuiltIn(kStandardBlinnPhong, kStandardVertex, "standard_blinn_phong_frag.glsl",
                         "StandardBlinnPhong", nullptr);
}

std::shared_ptr<Shader> Shader::getStandardPhong() {
    return cachedBuiltIn(kStandardPhong, kStandardVertex, "standard_phong_frag.glsl",
                         "StandardPhong", nullptr);
}

std::shared_ptr<Shader> Shader::getUnlit() {
    return cachedBuiltIn(kUnlit, "unlit_vert.glsl", "unlit_frag.glsl", "Unlit", nullptr);
}

// Uses the same sources as getUnlit, but blending is part of the shader's state, so it needs an
// object and a slot of its own.
std::shared_ptr<Shader> Shader::getUnlitWithAlpha() {
    return cachedBuiltIn(kUnlitWithAlpha, "unlit_vert.glsl", "unlit_frag.glsl", "Unlit",
                         [](ShaderBuilder& b) { b.withBlend(BlendType::Alpha); });
}

// The sky leaves the depth buffer untouched, so geometry drawn later is not hidden by it.
std::shared_ptr<Shader> Shader::getSkybox() {
    return cachedBuiltIn(kSkybox, "skybox_vert.glsl", "skybox_frag.glsl", "Skybox",
                         [](ShaderBuilder& b) { b.withDepthWrite(false); });
}

std::shared_ptr<Shader> Shader::getSkyboxProcedural() {
    return cachedBuiltIn(kSkyboxProcedural, "skybox_proc_vert.glsl", "skybox_proc_frag.glsl",
                         "Skybox Procedural", [](ShaderBuilder& b) { b.withDepthWrite(false); });
}

// With the depth test off, overlapping sprites are layered by the order in which they are drawn.
std::shared_ptr<Shader> Shader::getUnlitSprite() {
    return cachedBuiltIn(
        kUnlitSprite, "sprite_vert.glsl", "sprite_frag.glsl", "Unlit Sprite",
        [](ShaderBuilder& b) { b.withBlend(BlendType::Alpha).withDepthTest(false); });
}

// Additive blending gives the same sum in any order, and without depth writes particles do not
// hide one another.
std::shared_ptr<Shader> Shader::getStandardParticles() {
    return cachedBuiltIn(
        kStandardParticles, "particles_vert.glsl", "particles_frag.glsl", "Standard Particles",
        [](ShaderBuilder& b) { b.withBlend(BlendType::Additive).withDepthWrite(false); });
}

std::shared_ptr<Shader> Shader::getShadow() {
    return cachedBuiltIn(kShadow, "shadow_vert.glsl", "shadow_frag.glsl", "Shadow",
                         [](ShaderBuilder& b) {
                             // With a depth attachment the depth buffer holds the result and
                             // colour writes are turned off; without one they stay on. This is
                             // decided when the shader is first built, so the capabilities must be
                             // known by then.
                             const bool c = !rendererCapabilities.fboDepthAttachment;
                             // The offset pushes the stored depth slightly away from the light,
                             // which reduces surfaces shadowing themselves.
                             b.withOffset(2.5f, 10.0f).withColorWrite(glm::bvec4(c, c, c, c));
                         });
}

std::shared_ptr<Shader> Shader::getBlit() {
    return cachedBuiltIn(kBlit, "blit_vert.glsl", "blit_frag.glsl", "Blit", nullptr);
}

// Drops the table's references; a shader that is still held elsewhere lives on, and a later getter
// builds a new one. Call it while the renderer still exists, because the destructor deletes the GL
// program only then.
void Shader::releaseBuiltIns() {
    for (std::shared_ptr<Shader>& shader : builtIns) shader.reset();
}

}  // namespace sre
