/*
 * Checks how a material stores named uniform values for its shader and what remains of them when
 * the shader changes. Colours go in as sRGB, are kept linear and are converted back on reading,
 * while `get` with a vec4 shows the stored value itself. Some tests use the built-in shaders,
 * others compile sources held in the text resource store, which is shared and so is reset after
 * each test.
 */
#include <gtest/gtest.h>

#include "KitWindow.h"
#include "LogCapture.h"
#include "MemoryShader.h"
#include "sre/Material.h"
#include "sre/Resource.h"
#include "sre/Shader.h"
#include "sre/Texture.h"

namespace {

using sre::Color;

// Colours pass through the sRGB encoding on the way back, which is exact only to rounding.
void expectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    // Alpha is not encoded, so it has to match exactly.
    EXPECT_EQ(actual.a, expected.a);
}

class MaterialTest : public testing::Test {
  protected:
    // Runs before the window is destroyed, and after failed assertions too, so sources set by one
    // test don't reach the next.
    void TearDown() override { sre::TextResourceStore::reset(); }
    KitWindow window;
};

TEST_F(MaterialTest, ANewUnlitMaterialIsWhiteWithTheWhiteTexture) {
    std::shared_ptr<sre::Material> material = sre::Shader::getUnlit()->createMaterial({});
    EXPECT_EQ(material->getName(), "Undefined material");
    expectColorNear(material->getColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(material->getTexture(), sre::Texture::getWhiteTexture());
    EXPECT_EQ(material->get<glm::vec4>("color"), glm::vec4(1, 1, 1, 1));
}

TEST_F(MaterialTest, ColoursAreStoredLinearAndReadBackAsGiven) {
    std::shared_ptr<sre::Material> material = sre::Shader::getUnlit()->createMaterial({});
    EXPECT_TRUE(material->setColor(Color(0.5f, 0.5f, 0.5f, 1)));
    const glm::vec4 stored = material->get<glm::vec4>("color");
    // The sRGB decoding of 0.5 is (0.5 + 0.055) / 1.055 to the power 2.4, about 0.2140.
    EXPECT_NEAR(stored.r, 0.2140f, 1e-4f);
    EXPECT_NEAR(stored.g, 0.2140f, 1e-4f);
    EXPECT_EQ(stored.a, 1);
    const Color back = material->getColor();
    EXPECT_NEAR(back.r, 0.5f, 1e-3f);
    EXPECT_NEAR(back.b, 0.5f, 1e-3f);
}

TEST_F(MaterialTest, SettersAcceptNamesTheShaderLacks) {
    std::shared_ptr<sre::Material> material = sre::Shader::getBlit()->createMaterial({});
    // A setter's true does not tell that the shader has the uniform; a later read of a missing
    // colour gives all zeros.
    EXPECT_TRUE(material->set("nothing_here", 3.0f));
    EXPECT_TRUE(material->setColor(Color(1, 0, 0, 1)));
    EXPECT_EQ(material->getColor(), Color(0, 0, 0, 0)) << "the blit shader has no colour";
    std::shared_ptr<sre::Material> pbr = sre::Shader::getStandardPBR()->createMaterial({});
    EXPECT_TRUE(pbr->setMetallicRoughness({0.3f, 0.7f}));
    // The pair fills the first two components of a vec4 and the rest are 0.
    EXPECT_EQ(pbr->get<glm::vec4>("metallicRoughness"), glm::vec4(0.3f, 0.7f, 0, 0));
    EXPECT_EQ(pbr->getMetallicRoughness(), glm::vec2(0.3f, 0.7f));
    EXPECT_EQ(pbr->getMetallicRoughnessTexture(), nullptr) << "no map without S_METALROUGHNESSMAP";
}

TEST_F(MaterialTest, ARebuiltShaderKeepsTheValuesThatStillFit) {
    const std::string vertex =
        "#version 330\nin vec3 position;\nin vec4 uv;\nout vec2 vUV;\n"
        "#pragma include \"global_uniforms_incl.glsl\"\n"
        "void main() { vUV = uv.xy; gl_Position = g_projection * g_view * g_model * "
        "vec4(position, 1.0); }\n";
    std::shared_ptr<sre::Shader> shader = shaderFromMemory(
        vertex,
        "#version 330\nin vec2 vUV;\nout vec4 fragColor;\nuniform vec4 color;\nuniform sampler2D "
        "tex;\nvoid main() { fragColor = color * texture(tex, vUV); }\n");
    ASSERT_NE(shader, nullptr);
    std::shared_ptr<sre::Material> material = shader->createMaterial({});
    std::shared_ptr<sre::Texture> sphere = sre::Texture::getSphereTexture();
    material->setTexture(sphere);
    material->setColor(Color(0, 1, 0, 1));

    // The new source keeps `tex` and replaces `color` with `tint`. So the sphere texture survives,
    // `tint` starts at white rather than the green set before, and `color` reads as zeros.
    sre::TextResourceStore::set(
        kMemoryFragment,
        "#version 330\nin vec2 vUV;\nout vec4 fragColor;\nuniform vec4 tint;\nuniform sampler2D "
        "tex;\nvoid main() { fragColor = tint * texture(tex, vUV); }\n");
    ASSERT_EQ(shader->update().build(), shader);
    // The rebuild returns the same shader object, so the material is given it again to lay its
    // values out anew.
    material->setShader(shader);
    EXPECT_EQ(material->getTexture(), sphere);
    expectColorNear(material->get<Color>("tint"), Color(1, 1, 1, 1));
    EXPECT_EQ(material->getColor(), Color(0, 0, 0, 0));
}

TEST_F(MaterialTest, UnsupportedUniformTypesAreReportedAtLayout) {
    // Both uniforms take part in the position, as a linker may drop uniforms that have no effect,
    // and then there would be nothing to report.
    std::shared_ptr<sre::Shader> shader = shaderFromMemory(
        "#version 330\nin vec3 position;\nuniform vec3 offset;\nuniform int steps;\n"
        "void main() { gl_Position = vec4(position + offset * float(steps), 1.0); }\n",
        "#version 330\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n");
    ASSERT_NE(shader, nullptr);
    // Started after the shader is built, so the messages checked come from `createMaterial`, one
    // for each uniform.
    LogCapture capture;
    shader->createMaterial({});
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "'offset' Unsupported uniform type: 5. Only Vec4, Texture, "
                                 "TextureCube and Float is supported."));
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "'steps' Unsupported uniform type: 0. Only Vec4, Texture, "
                                 "TextureCube and Float is supported."));
}

}  // namespace
