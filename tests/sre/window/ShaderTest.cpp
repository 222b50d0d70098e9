/*
 * Checks how shaders are built, specialised, rebuilt and inspected. Sources come either from named
 * resources or, through shaderFromMemory, from text a test supplies, and a build reports through
 * three channels: the returned pointer, a list of errors and the log. These can disagree, since a
 * shader may be built although errors were listed or logged, so the tests look at them separately.
 * Text placed in TextResourceStore is shared static state, which the fixture resets after each
 * test.
 */
#include <gtest/gtest.h>

#include "KitWindow.h"
#include "LogCapture.h"
#include "MemoryShader.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/Resource.h"
#include "sre/Shader.h"

namespace {

using sre::ResourceSource;
using sre::Shader;
using sre::ShaderType;
using sre::TextResourceStore;

// The window is a member so that it exists before a test body compiles its first shader and
// outlives the body's locals.
class ShaderTest : public testing::Test {
  protected:
    // Without the reset, sources set by one test would still be found by later tests in the same
    // process.
    void TearDown() override { TextResourceStore::reset(); }

    KitWindow window;
};

// A vertex stage for tests that vary the fragment stage. The camera and model matrices come from
// the include, because a g_ uniform declared by hand is refused, and the include follows #version,
// which GLSL requires to come first.
const std::string kVertex =
    "#version 330\nin vec3 position;\n#pragma include \"global_uniforms_incl.glsl\"\n"
    "void main() { gl_Position = g_projection * g_view * g_model * vec4(position, 1.0); }\n";

// Calls each getter twice to show that the shader is built once and then shared, which means that
// a change made to a built-in shader reaches all its users.
TEST_F(ShaderTest, EveryBuiltInShaderBuildsAndIsCached) {
    LogCapture capture;
    using Getter = std::shared_ptr<Shader> (*)();
    // Two entries carry the name "Unlit", so a name does not identify a built-in shader; the
    // comparison after the loop makes sure that they are different objects.
    const struct {
        Getter get;
        const char* name;
    } builtIns[] = {
        {Shader::getStandardPBR, "Standard"},
        {Shader::getStandardBlinnPhong, "StandardBlinnPhong"},
        {Shader::getStandardPhong, "StandardPhong"},
        {Shader::getUnlit, "Unlit"},
        {Shader::getUnlitWithAlpha, "Unlit"},
        {Shader::getSkybox, "Skybox"},
        {Shader::getSkyboxProcedural, "Skybox Procedural"},
        {Shader::getUnlitSprite, "Unlit Sprite"},
        {Shader::getStandardParticles, "Standard Particles"},
        {Shader::getShadow, "Shadow"},
        {Shader::getBlit, "Blit"},
    };
    for (const auto& builtIn : builtIns) {
        std::shared_ptr<Shader> shader = builtIn.get();
        // Stops the test on null, because the next line uses the pointer.
        ASSERT_NE(shader, nullptr) << builtIn.name;
        EXPECT_EQ(shader->getName(), builtIn.name);
        EXPECT_EQ(builtIn.get(), shader) << "the same object on every call";
    }
    EXPECT_EQ(capture.count(sre::LogType::Error), 0);
    EXPECT_NE(Shader::getUnlit(), Shader::getUnlitWithAlpha());
    EXPECT_EQ(Shader::getUnlitWithAlpha()->getBlend(), sre::BlendType::Alpha);
    EXPECT_EQ(Shader::getUnlit()->getBlend(), sre::BlendType::Off);
    EXPECT_FALSE(Shader::getSkybox()->isDepthWrite());
    EXPECT_FALSE(Shader::getUnlitSprite()->isDepthTest());
    EXPECT_EQ(Shader::getStandardParticles()->getBlend(), sre::BlendType::Additive);
    EXPECT_EQ(Shader::getShadow()->getOffset(), glm::vec2(2.5f, 10.0f));
    // The shadow shader writes no colour channel.
    EXPECT_EQ(Shader::getShadow()->getColorWrite(), glm::bvec4(false));
}

// Seven sets of constants on three lit shaders make 21 materials, each of which needs a variant
// that compiles.
TEST_F(ShaderTest, TheDebugShadersAndEverySpecialisationOfTheLitShadersCompile) {
    LogCapture capture;
    for (const char* kind : {"debug_normal", "debug_uv", "debug_tangent"}) {
        std::vector<std::string> errors;
        std::shared_ptr<Shader> shader =
            Shader::create()
                .withSourceResource(std::string(kind) + "_vert.glsl", ShaderType::Vertex)
                .withSourceResource(std::string(kind) + "_frag.glsl", ShaderType::Fragment)
                .build(errors);
        EXPECT_NE(shader, nullptr) << kind;
    }
    const std::map<std::string, std::string> variants[] = {
        {{"S_VERTEX_COLOR", "1"}},
        {{"S_NORMALMAP", "1"}},
        {{"S_NORMALMAP", "1"}, {"S_TANGENTS", "1"}},
        {{"S_SHADOW", "1"}},
        {{"S_TWO_SIDED", "1"}},
        {{"S_METALROUGHNESSMAP", "1"}, {"S_EMISSIVEMAP", "1"}, {"S_OCCLUSIONMAP", "1"}},
        {{"S_NO_BASECOLORMAP", "1"}},
    };
    for (auto get :
         {Shader::getStandardPhong, Shader::getStandardBlinnPhong, Shader::getStandardPBR}) {
        for (const auto& constants : variants) {
            std::shared_ptr<sre::Material> material = get()->createMaterial(constants);
            // A variant that fails to compile falls back to the plain shader, so the material
            // alone proves nothing. Comparing the constants shows that the requested variant is
            // really in use, and the message names the combination that was not.
            EXPECT_EQ(material->getShader()->getCurrentSpecializationConstants(), constants)
                << get()->getName() << " " << constants.begin()->first;
        }
    }
    EXPECT_EQ(capture.count(sre::LogType::Error), 0);
    EXPECT_FALSE(capture.containsPrefix(sre::LogType::Warning, "Cannot create specialized shader"));
}

TEST_F(ShaderTest, AStageThatFailsToCompileIsReportedAndBuildsNothing) {
    LogCapture capture;
    std::vector<std::string> errors;
    // The capture surrounds just the build, since the precompiled source goes to standard output
    // and not to the log.
    testing::internal::CaptureStdout();
    std::shared_ptr<Shader> shader = shaderFromMemory(
        kVertex, "#version 330\nout vec4 fragColor;\nvoid main() { oops }\n", errors);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shader, nullptr);
    // Must stop here on a different count: the next line reads element 0 and counts back seven
    // characters from its end.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(errors[0].size() - 7), "##35632");
    EXPECT_TRUE(capture.containsPrefix(
        sre::LogType::Error, "Shader compile error in test_frag.glsl (Fragment shader): "));
    EXPECT_NE(printed.find("void main() { oops }"), std::string::npos)
        << "the precompiled text is shown during the first frames";
}

// The first half breaks the stored source and rebuilds, and the second checks what successful
// updates do to settings that they do not mention.
TEST_F(ShaderTest, AFailedRebuildKeepsTheWorkingProgram) {
    std::vector<std::string> errors;
    const std::string fragment =
        "#version 330\nout vec4 fragColor;\nuniform vec4 color;\nvoid main() { fragColor = color; "
        "}\n";
    std::shared_ptr<Shader> shader = shaderFromMemory(kVertex, fragment, errors);
    ASSERT_NE(shader, nullptr);
    const sre::Uniform color = shader->getUniform("color");
    EXPECT_EQ(color.type, sre::UniformType::Vec4);

    LogCapture capture;
    // The rebuild reads its source from the store again, so replacing the text is enough to make
    // it fail.
    TextResourceStore::set(kMemoryFragment, "#version 330\nthis does not compile\n");
    std::shared_ptr<Shader> rebuilt =
        shader->update().withColorWrite(glm::bvec4(false)).build(errors);
    // A failed update returns the existing shader and not null, so callers cannot detect the
    // failure from the pointer. The uniform id and the colour mask show that neither the program
    // nor the requested setting was changed.
    EXPECT_EQ(rebuilt, shader);
    EXPECT_EQ(shader->getUniform("color").id, color.id);
    EXPECT_EQ(shader->getColorWrite(), glm::bvec4(true));

    TextResourceStore::set(kMemoryFragment, fragment);
    std::shared_ptr<Shader> original = shaderFromMemory(kVertex, fragment, errors);
    original->update()
        .withColorWrite(glm::bvec4(false))
        .withCullFace(sre::CullFace::None)
        .build(errors);
    EXPECT_EQ(original->getColorWrite(), glm::bvec4(false));
    // This update names depth writing alone. Colour writing and culling, changed by the update
    // before, return to the builder's defaults, so an update has to repeat each setting it wants
    // to keep.
    original->update().withDepthWrite(false).build(errors);
    EXPECT_EQ(original->getColorWrite(), glm::bvec4(true)) << "reset to the builder default";
    EXPECT_EQ(original->getCullFace(), sre::CullFace::Back);
    EXPECT_FALSE(original->isDepthWrite());
}

// An empty builder returns null instead of throwing.
TEST_F(ShaderTest, ABuilderWithoutSourcesBuildsNothing) {
    std::vector<std::string> errors;
    EXPECT_EQ(Shader::create().build(errors), nullptr);
}

// A missing include does not stop the build, so a caller that tests just the pointer would
// overlook it.
TEST_F(ShaderTest, AMissingIncludeIsListedAmongTheErrors) {
    std::vector<std::string> errors;
    std::shared_ptr<Shader> shader =
        shaderFromMemory(kVertex,
                         "#version 330\nout vec4 fragColor;\n#pragma include \"absent_incl.glsl\"\n"
                         "void main() { fragColor = vec4(1.0); }\n",
                         errors);
    EXPECT_NE(shader, nullptr) << "the unknown pragma is ignored by the compiler";
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "0:3 cannot find include file absent_incl.glsl##35632"),
              errors.end());
}

// Each declared uniform and attribute is used in the shader code, because the linker may drop
// unused ones and they would then not be found. For the same reason the arrays are read at their
// last index, which keeps their full size active.
TEST_F(ShaderTest, UniformsAndAttributesAreDiscoveredAfterLinking) {
    std::vector<std::string> errors;
    std::shared_ptr<Shader> shader = shaderFromMemory(
        "#version 330\nin vec3 position;\nin vec4 uv;\nuniform mat4 bones[3];\nuniform mat4 "
        "single;\n"
        "#pragma include \"global_uniforms_incl.glsl\"\n"
        "void main() { gl_Position = g_projection * g_view * g_model * single * bones[2] * "
        "vec4(position, uv.x); }\n",
        "#version 330\nout vec4 fragColor;\nuniform vec4 colors[4];\nuniform float weight;\n"
        "uniform samplerCube sky;\nvoid main() { fragColor = colors[3] * weight + "
        "texture(sky, vec3(1.0)); }\n",
        errors);
    ASSERT_NE(shader, nullptr);
    const sre::Uniform colors = shader->getUniform("colors");
    // A vec4 array keeps the type Vec4 and shows its length in arraySize, whereas matrices have a
    // separate array type.
    EXPECT_EQ(colors.type, sre::UniformType::Vec4);
    EXPECT_EQ(colors.arraySize, 4);
    EXPECT_EQ(shader->getUniform("bones").type, sre::UniformType::Mat4Array);
    EXPECT_EQ(shader->getUniform("single").type, sre::UniformType::Mat4);
    EXPECT_EQ(shader->getUniform("weight").type, sre::UniformType::Float);
    EXPECT_EQ(shader->getUniform("sky").type, sre::UniformType::TextureCube);
    // A uniform from the shared include is not handed out as one of the shader's own: id and
    // arraySize are -1 and the type is Invalid.
    const sre::Uniform global = shader->getUniform("g_view");
    EXPECT_EQ(global.id, -1);
    EXPECT_EQ(global.type, sre::UniformType::Invalid);
    EXPECT_EQ(global.arraySize, -1);
    EXPECT_EQ(shader->getAttributeNames(), (std::vector<std::string>{"position", "uv"}));
    // The pair holds the GL type and the array size, 1 for a plain attribute. An unknown name
    // gives (0, 0) and no error.
    EXPECT_EQ(shader->getAttibuteType("uv"), std::make_pair(static_cast<int>(GL_FLOAT_VEC4), 1));
    EXPECT_EQ(shader->getAttibuteType("absent"), std::make_pair(0, 0));
}

// The shader is still built, so the log entry is the one sign checked here that g_view was
// declared outside the include.
TEST_F(ShaderTest, AGlobalUniformOutsideTheBlockIsRefused) {
    LogCapture capture;
    std::vector<std::string> errors;
    std::shared_ptr<Shader> shader = shaderFromMemory(
        "#version 330\nin vec3 position;\nuniform mat4 g_view;\n"
        "void main() { gl_Position = g_view * vec4(position, 1.0); }\n",
        "#version 330\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n", errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "global uniform g_view must be loaded using #pragma include "
                                 "\"global_uniforms_incl.glsl\""));
}

// The mesh has a position but no uv, and the text names just the missing attribute together with
// the type the shader expects.
TEST_F(ShaderTest, ValidateMeshListsTheAttributesAMeshLacks) {
    std::shared_ptr<sre::Mesh> positionsOnly =
        sre::Mesh::create().withPositions({{0, 0, 0}}).build();
    std::string info;
    EXPECT_FALSE(Shader::getUnlit()->validateMesh(positionsOnly.get(), info));
    EXPECT_EQ(info, "Cannot find vertex attribute 'uv' in mesh of type vec4\n");
    std::shared_ptr<sre::Mesh> quad = sre::Mesh::create().withQuad(1).build();
    // Emptied so that the check below shows the second call wrote nothing, and not what the first
    // one left.
    info.clear();
    EXPECT_TRUE(Shader::getUnlit()->validateMesh(quad.get(), info));
    EXPECT_EQ(info, "");
}

// Equal constants must lead to the same shader object, whichever member of the family is asked: a
// variant given its own constants returns itself, and an empty set returns the plain shader.
TEST_F(ShaderTest, SpecialisedVariantsAreSharedAndTwoSidedOnesDoNotCull) {
    std::shared_ptr<Shader> phong = Shader::getStandardPhong();
    auto first = phong->createMaterial({{"S_VERTEX_COLOR", "1"}});
    auto second = phong->createMaterial({{"S_VERTEX_COLOR", "1"}});
    EXPECT_EQ(first->getShader(), second->getShader());
    EXPECT_NE(first->getShader(), phong);
    auto viaVariant = first->getShader()->createMaterial({{"S_VERTEX_COLOR", "1"}});
    EXPECT_EQ(viaVariant->getShader(), first->getShader());
    auto twoSided = phong->createMaterial({{"S_TWO_SIDED", "1"}});
    // Culling is turned off on the variant alone; the plain shader keeps culling back faces.
    EXPECT_EQ(twoSided->getShader()->getCullFace(), sre::CullFace::None);
    EXPECT_EQ(phong->getCullFace(), sre::CullFace::Back);
    EXPECT_EQ(phong->createMaterial({})->getShader(), phong);
    // Lists the constants known to the shader, not the one this variant was made with. S_TWO_SIDED
    // is missing from the list although createMaterial accepts it.
    EXPECT_EQ(first->getShader()->getAllSpecializationConstants(),
              (std::set<std::string>{"S_NORMALMAP", "S_SHADOW", "S_TANGENTS", "S_VERTEX_COLOR"}));
}

TEST_F(ShaderTest, AVariantThatFailsFallsBackToThePlainShader) {
    LogCapture capture;
    // The line break inside the value puts an #error directive on a line of its own in the shader
    // source, which forces the compilation to fail.
    auto material = Shader::getUnlit()->createMaterial({{"S_VERTEX_COLOR", "1\n#error broken"}});
    // The material stays usable with the plain shader, and the failure appears as a warning.
    EXPECT_EQ(material->getShader(), Shader::getUnlit());
    EXPECT_TRUE(
        capture.contains(sre::LogType::Warning,
                         "Cannot create specialized shader. Using shader without specialization."));
}

// The call logs an error and does not throw, so old callers continue without a source.
TEST_F(ShaderTest, TheWithdrawnStringSourceOnlyReports) {
    LogCapture capture;
    Shader::create().withSourceString("void main() {}", ShaderType::Vertex);
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "Shader::ShaderBuilder::withSourceString() no longer supported"));
    // The value 9 matches no shader type. The conversion logs it and falls back to the vertex
    // stage, so the returned id alone does not reveal the bad input.
    EXPECT_EQ(sre::to_id(static_cast<ShaderType>(9)), static_cast<GLenum>(GL_VERTEX_SHADER));
    EXPECT_TRUE(capture.contains(sre::LogType::Error, "Invalid shader type. Was 9"));
}

}  // namespace
