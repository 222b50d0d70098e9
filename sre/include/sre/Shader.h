#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sre {

class Material;
class Mesh;
class WorldLights;

enum class ShaderType {
    Vertex = 0,
    Fragment = 1,
    Geometry = 2,
    TessellationControl = 3,
    TessellationEvaluation = 4
};

// The GL stage enum of a stage; an unknown value is reported and treated as a vertex stage.
GLenum to_id(ShaderType type);

enum class BlendType { Off = 0, Alpha = 1, Additive = 2 };

// Any value other than Back and None culls front faces.
enum class CullFace { Front = 0, Back = 1, None = 2 };

enum class UniformType {
    Int = 0,
    Float = 1,
    Mat3 = 2,
    Mat4Array = 3,
    Mat4 = 4,
    Vec3 = 5,
    Vec4 = 6,
    IVec4 = 7,
    Texture = 8,
    TextureCube = 9,
    Invalid = 10
};

// The name used in messages ("mat4", "texture", ...).
const char* uniformTypeName(UniformType type);

// GL enums stored directly; func 0x0208 (one past GL_ALWAYS) switches the stencil test off.
struct Stencil {
    uint32_t func = GL_ALWAYS + 1;
    uint16_t ref = 0;
    uint16_t mask = 0;
    uint32_t fail = GL_KEEP;
    uint32_t zfail = GL_KEEP;
    uint32_t zpass = GL_KEEP;
};

struct Uniform {
    std::string name;  // without any array suffix
    int32_t id = -1;   // location; -1 when the uniform does not exist
    UniformType type = UniformType::Invalid;
    int32_t arraySize = -1;
};

// An active vertex attribute of a linked program.
struct ShaderAttribute {
    int32_t position = 0;  // glGetAttribLocation
    int32_t type = 0;      // GL type enum
    int32_t arraySize = 0;
};

// A GPU program with the render state applied whenever it is used. Made only through
// ShaderBuilder; stage texts are named by resource and fetched and preprocessed at build time.
class Shader : public std::enable_shared_from_this<Shader> {
  public:
    class ShaderBuilder {
      public:
        ShaderBuilder(const ShaderBuilder&) = default;
        ShaderBuilder& operator=(const ShaderBuilder&) = default;

        ShaderBuilder& withSourceResource(const std::string& resourceName, ShaderType type);
        // Reads the file now and registers its text in the memory store under the file name.
        ShaderBuilder& withSourceFile(const std::string& fileName, ShaderType type);
        // Withdrawn: logs an error and changes nothing.
        ShaderBuilder& withSourceString(const std::string& source, ShaderType type);
        ShaderBuilder& withDepthTest(bool enable);
        ShaderBuilder& withDepthWrite(bool enable);
        ShaderBuilder& withColorWrite(glm::bvec4 enable);
        ShaderBuilder& withBlend(BlendType blendType);
        ShaderBuilder& withCullFace(CullFace cullFace);
        ShaderBuilder& withStencil(Stencil stencil);
        ShaderBuilder& withName(const std::string& name);
        ShaderBuilder& withOffset(float factor, float units);

        // Compiler warnings and errors and linker errors are appended to errors; an empty
        // pointer when the build failed (a rebuilt shader is returned unchanged).
        std::shared_ptr<Shader> build(std::vector<std::string>& errors);
        std::shared_ptr<Shader> build();

      private:
        ShaderBuilder() = default;
        explicit ShaderBuilder(Shader* shader);

        std::map<ShaderType, std::string> shaderSources;
        std::map<std::string, std::string> specializationConstants;
        bool depthTest = true;
        bool depthWrite = true;
        glm::bvec4 colorWrite = glm::bvec4(true, true, true, true);
        glm::vec2 offset = glm::vec2(0, 0);
        CullFace cullFace = CullFace::Back;
        std::string name;
        Shader* updateShader = nullptr;
        BlendType blend = BlendType::Off;
        Stencil stencil;

        friend class Shader;
    };

    static ShaderBuilder create();
    // A builder that rebuilds this shader.
    ShaderBuilder update();

    // Built-in shaders, built on first use and cached; empty when the build failed.
    static std::shared_ptr<Shader> getStandardPBR();
    static std::shared_ptr<Shader> getStandardBlinnPhong();
    static std::shared_ptr<Shader> getStandardPhong();
    static std::shared_ptr<Shader> getUnlit();
    static std::shared_ptr<Shader> getUnlitWithAlpha();
    static std::shared_ptr<Shader> getSkybox();
    static std::shared_ptr<Shader> getSkyboxProcedural();
    static std::shared_ptr<Shader> getUnlitSprite();
    static std::shared_ptr<Shader> getStandardParticles();
    static std::shared_ptr<Shader> getShadow();
    static std::shared_ptr<Shader> getBlit();

    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    bool isDepthTest() const { return depthTest; }
    bool isDepthWrite() const { return depthWrite; }
    glm::bvec4 getColorWrite() const { return colorWrite; }
    BlendType getBlend() const { return blend; }
    glm::vec2 getOffset() const { return offset; }
    Stencil getStencil() const { return stencil; }
    CullFace getCullFace() const { return cullFace; }
    const std::string& getName() const { return name; }

    Uniform getUniform(const std::string& name) const;
    // (GL type, array size); an unknown name is added as a record of zeros.
    std::pair<int, int> getAttibuteType(const std::string& name);
    std::vector<std::string> getAttributeNames() const;
    std::vector<std::string> getUniformNames() const;

    // True when the mesh supplies every attribute the program reads; lists the missing ones.
    bool validateMesh(Mesh* mesh, std::string& info);

    std::map<std::string, std::string> getCurrentSpecializationConstants() const {
        return specializationConstants;
    }
    // The "S_" names the stage sources test (of the parent for a specialised variant).
    std::set<std::string> getAllSpecializationConstants();

    // A material of this shader, or of its cached variant for the given constants.
    std::shared_ptr<Material> createMaterial(
        std::map<std::string, std::string> specializationConstants = {});

    static std::string translateToGLSLES(std::string source, bool vertexShader, int version);

  private:
    Shader();

    bool build(std::map<ShaderType, std::string> shaderSources, std::vector<std::string>& errors);
    bool compileShader(const std::string& resourceName, GLenum type, GLuint& shader,
                       std::vector<std::string>& errors);
    std::string precompile(std::string source, std::vector<std::string>& errors,
                           uint32_t shaderType);
    std::string insertPreprocessorDefines(std::string source,
                                          const std::map<std::string, std::string>& constants,
                                          uint32_t shaderType);
    void updateUniformsAndAttributes();
    void bind();
    bool setLights(WorldLights* worldLights);

    // Drops the cached built-in shaders while the context that owns their programs still exists.
    static void releaseBuiltIns();

    struct GlobalUniformLocations {
        int32_t g_model = -1;
        int32_t g_view = -1;
        int32_t g_projection = -1;
        int32_t g_model_it = -1;
        int32_t g_model_view_it = -1;
        int32_t g_viewport = -1;
        int32_t g_ambientLight = -1;
        int32_t g_lightPosType = -1;
        int32_t g_lightColorRange = -1;
        int32_t g_cameraPos = -1;
    };

    std::map<std::string, std::string> specializationConstants;
    std::shared_ptr<Shader> parent;
    std::vector<std::weak_ptr<Shader>> specializations;
    GLuint shaderProgramId = 0;
    bool depthTest = true;
    bool depthWrite = true;
    CullFace cullFace = CullFace::Back;
    int32_t shaderUniqueId = 0;
    glm::bvec4 colorWrite = glm::bvec4(true, true, true, true);
    std::string name;
    BlendType blend = BlendType::Off;
    glm::vec2 offset = glm::vec2(0, 0);
    Stencil stencil;
    std::map<ShaderType, std::string> shaderSources;
    std::shared_ptr<std::vector<Uniform>> uniforms;
    std::map<std::string, ShaderAttribute> attributes;
    GlobalUniformLocations globalUniformLocations;

    friend class Material;
    friend class Mesh;
    friend class RenderPass;
    friend class Renderer;
};

}  // namespace sre
