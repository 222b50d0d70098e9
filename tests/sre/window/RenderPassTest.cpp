/*
 * Checks what render passes leave behind by running frames in a 320 by 240 window and reading back
 * pixels, GL state and draw statistics. A typical test builds its resources, then hands
 * drawOneFrame a lambda that builds a RenderPass, draws, finishes it and copies pixels into
 * locals; the expectations follow after the frame. The order inside the lambda matters, because an
 * open pass refuses reads and a finished one refuses draws. The lighting tests share litQuadPixel,
 * which reduces a lit quad to one pixel, and encoded, which turns a computed intensity into the
 * expected byte. The last tests attach colour, multisample and depth targets to framebuffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Drawing.h"
#include "KitWindow.h"
#include "LogCapture.h"
#include "sre/Framebuffer.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/Shader.h"
#include "sre/Texture.h"
#include "sre/WorldLights.h"

namespace {

using sre::Color;
using sre::RenderPass;

// The byte an sRGB framebuffer stores for a linear intensity.
int encoded(float linear) {
    // The sRGB curve is linear near black and a power function above it. For 0.5 the second branch
    // gives 1.055 * 0.749 - 0.055 = 0.735, which is stored as 188; 0.2 becomes 124.
    const float c =
        linear < 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(c * 255));
}

// Alpha is left out of the comparison. The tolerance absorbs rounding on the way through the
// shader and the framebuffer, and a failure prints the whole pixel.
void expectGrey(const glm::ivec4& pixel, int value, int tolerance) {
    EXPECT_NEAR(pixel.r, value, tolerance) << describe(pixel);
    EXPECT_NEAR(pixel.g, value, tolerance) << describe(pixel);
    EXPECT_NEAR(pixel.b, value, tolerance) << describe(pixel);
}

// The test framework constructs a new fixture object for each test, so GL state and statistics
// start from a new window object rather than from the previous test's.
class RenderPassTest : public testing::Test {
  protected:
    // Built before the test body runs and destroyed after the body's locals, so the meshes,
    // textures and framebuffers a test holds are released while the window still exists.
    KitWindow window;
};

// A clear colour is given as an encoded value: 0.5 must read back as 0.5 * 255 = 127.5, rounded to
// 128. Had it been taken as a linear intensity, the framebuffer would have stored 188.
TEST_F(RenderPassTest, ClearsConvertTheColourForTheSrgbFramebuffer) {
    glm::ivec4 plain;
    glm::ivec4 grey;
    std::vector<Color> asFloats;
    drawOneFrame(window, [&]() {
        // A pass built without options clears to opaque black, which the first expectation relies
        // on.
        RenderPass defaults = RenderPass::create().build();
        defaults.finish();
        plain = screenPixel(defaults, 5, 5);
        RenderPass pass =
            RenderPass::create().withClearColor(true, Color(0.5f, 0.5f, 0.5f, 1)).build();
        pass.finish();
        grey = screenPixel(pass, 5, 5);
        // Asks for a block two pixels wide and one high, so two colours come back; the second is
        // checked to show that the whole row was filled.
        asFloats = pass.readPixels(5, 5, 2, 1, true);
    });
    EXPECT_EQ(plain, glm::ivec4(0, 0, 0, 255));
    expectGrey(grey, 128, 1);
    ASSERT_EQ(asFloats.size(), 2u);
    EXPECT_NEAR(asFloats[1].r, 0.5f, 0.01f);
}

// The first pass paints the window red and the second clears blue through a camera that covers the
// right half. A clear ignores the GL viewport and obeys the scissor box, so both have to be set
// for the left half to stay red.
TEST_F(RenderPassTest, TheCameraViewportLimitsClearAndDrawing) {
    glm::ivec4 left;
    glm::ivec4 right;
    GLint viewport[4];
    GLint scissor[4];
    drawOneFrame(window, [&]() {
        RenderPass whole =
            RenderPass::create().withClearColor(true, Color(1, 0, 0, 1)).withGUI(false).build();
        whole.finish();
        sre::Camera camera;
        // Offset and size are fractions of the window: 0.5 * 320 puts the left edge at pixel 160
        // with a width of 160, while the height stays at the full 240.
        camera.setViewport({0.5f, 0}, {0.5f, 1});
        RenderPass half = RenderPass::create()
                              .withCamera(camera)
                              .withClearColor(true, Color(0, 0, 1, 1))
                              .withGUI(false)
                              .build();
        half.finish();
        // Read after finish, when the pass has applied its state, and before another pass can
        // replace it.
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        // Column 100 lies left of the edge at 160 and must keep the first pass's red; column 200
        // lies inside the viewport and must be blue.
        left = screenPixel(half, 100, 100);
        right = screenPixel(half, 200, 100);
    });
    EXPECT_EQ(glm::ivec4(viewport[0], viewport[1], viewport[2], viewport[3]),
              glm::ivec4(160, 0, 160, 240));
    EXPECT_EQ(glm::ivec4(scissor[0], scissor[1], scissor[2], scissor[3]),
              glm::ivec4(160, 0, 160, 240));
    EXPECT_EQ(left, glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(right, glm::ivec4(0, 0, 255, 255));
}

// The clear colour is red and the sky has no red in it, so any red in the centre pixel would mean
// that the sky did not cover it. The sky's green of 0.5 comes back as 128, which shows that
// material colours are converted like clear colours.
TEST_F(RenderPassTest, ASkyboxReplacesTheColourClearAndIsDrawnFirst) {
    auto sky = std::make_shared<sre::Skybox>();
    sky->mesh = sre::Mesh::create().withCube(1).build();
    // Seen from inside, the cube's faces are back faces: a two-sided variant draws them.
    sky->material = sre::Shader::getSkybox()->createMaterial({{"S_TWO_SIDED", "1"}});
    sky->material->setColor(Color(0, 0.5f, 0, 1));
    sky->material->set("tex", sre::Texture::getDefaultCubemapTexture());
    sre::Camera camera;
    camera.setPerspectiveProjection(60, 0.1f, 10);
    glm::ivec4 pixel;
    drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create()
                              .withClearColor(true, Color(1, 0, 0, 1))
                              .withSkybox(sky)
                              .withCamera(camera)
                              .withGUI(false)
                              .build();
        pass.finish();
        pixel = screenPixel(pass, 160, 120);
    });
    EXPECT_EQ(pixel.r, 0) << describe(pixel);
    EXPECT_NEAR(pixel.g, 128, 1) << describe(pixel);
    EXPECT_EQ(pixel.b, 0) << describe(pixel);
}

// Counts state changes rather than pixels. The passes are not finished by hand; they run when the
// lambda's scope ends, which is still early enough for their draws to be in the returned
// statistics.
TEST_F(RenderPassTest, ShaderMaterialAndMeshBindsAreCachedWithinAPass) {
    std::shared_ptr<sre::Mesh> mesh = sre::Mesh::create().withQuad(0.5f).build();
    auto first = sre::Shader::getUnlit()->createMaterial({});
    auto second = sre::Shader::getUnlit()->createMaterial({});
    const sre::RenderStats repeated = drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create().withGUI(false).build();
        // Three draws with identical mesh and material need one bind of shader, material and mesh.
        for (int i = 0; i < 3; ++i) pass.draw(mesh, glm::mat4(1), first);
    });
    EXPECT_EQ(repeated.drawCalls, 3u);
    EXPECT_EQ(repeated.stateChangesShader, 1u);
    EXPECT_EQ(repeated.stateChangesMaterial, 1u);
    EXPECT_EQ(repeated.stateChangesMesh, 1u);
    // Switching first, second, first changes the material three times. Both materials come from
    // the same unlit shader without constants, so the shader is still bound once.
    const sre::RenderStats alternating = drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create().withGUI(false).build();
        pass.draw(mesh, glm::mat4(1), first);
        pass.draw(mesh, glm::mat4(1), second);
        pass.draw(mesh, glm::mat4(1), first);
    });
    EXPECT_EQ(alternating.stateChangesMaterial, 3u);
    EXPECT_EQ(alternating.stateChangesMesh, 3u) << "a new material always rebinds the mesh";
    EXPECT_EQ(alternating.stateChangesShader, 1u);
}

// The destructor has to execute a pass that nobody finished, otherwise its clear would be lost
// without notice.
TEST_F(RenderPassTest, APassThatIsNotFinishedRunsWhenItGoesAway) {
    glm::ivec4 pixel;
    drawOneFrame(window, [&]() {
        { RenderPass pass = RenderPass::create().withClearColor(true, Color(0, 1, 0, 1)).build(); }
        // The inner braces have already destroyed the green pass here. The reader turns off both
        // clears so that it can finish, and thereby allow reads, without wiping the colour under
        // test.
        RenderPass reader =
            RenderPass::create().withClearColor(false).withClearDepth(false).build();
        reader.finish();
        pixel = screenPixel(reader, 10, 10);
    });
    EXPECT_EQ(pixel, glm::ivec4(0, 255, 0, 255));
}

// Covers both sides of the finished flag. The expected texts contain the asserted conditions word
// for word, so rewording a condition in the pass means changing them here too.
TEST_F(RenderPassTest, AFinishedPassRefusesDrawsAndAnOpenOneRefusesReads) {
    LogCapture capture;
    std::shared_ptr<sre::Mesh> mesh = sre::Mesh::create().withQuad(1).build();
    auto material = sre::Shader::getUnlit()->createMaterial({});
    drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create().withGUI(false).build();
        // Only one stderr capture may be active at a time, so each one is collected before the
        // next begins.
        testing::internal::CaptureStderr();
        EXPECT_THROW(pass.readRawPixels(0, 0), std::runtime_error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "assertion `mIsFinished' failed");
        // An empty sprite batch pointer is accepted and ignored; an exception here would fail the
        // test.
        pass.draw(std::shared_ptr<sre::SpriteBatch>(), glm::mat4(1));
        // The pass is still open at this point, so the exception comes from giving two materials
        // for this one quad and not from the finished check.
        EXPECT_THROW(pass.draw(mesh, glm::mat4(1), {material, material}), std::runtime_error);
        pass.finish();
        testing::internal::CaptureStderr();
        EXPECT_THROW(pass.draw(mesh, glm::mat4(1), material), std::runtime_error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "assertion `!mIsFinished && \"RenderPass is finished. Can no longer be "
                  "modified.\"' failed");
    });
}

TEST_F(RenderPassTest, LinesBlitsAndSpriteBatchesAreDrawn) {
    // Sixteen bytes make 2 by 2 texels of four channels. Alpha is 128 as well, yet the blitted
    // pixel must read 128 and not a darkened value, so the blit copies colour without blending.
    const std::vector<char> grey(4 * 4, static_cast<char>(128));
    std::shared_ptr<sre::Texture> texture =
        sre::Texture::create().withRGBAData(grey.data(), 2, 2).build();
    auto batch = std::make_shared<sre::SpriteBatch>();
    batch->meshes = {sre::Mesh::create().withQuad(0.1f).build(),
                     sre::Mesh::create().withQuad(0.2f).build()};
    batch->materials = {sre::Shader::getUnlit()->createMaterial({}),
                        sre::Shader::getUnlit()->createMaterial({})};
    glm::ivec4 blitted;
    glm::ivec4 onLine;
    const sre::RenderStats stats = drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create().withCamera(pixelCamera()).withGUI(false).build();
        // Drawn first because it covers the window; the line then has to pass in front of it to be
        // seen.
        pass.blit(texture);
        // In front of the blitted quad, which lies at depth 0.5.
        pass.drawLines({{0, 100.5f, -0.5f}, {320, 100.5f, -0.5f}}, Color(0, 1, 1, 1));
        // Moved to (-5, -5), away from both sampled pixels, so the batch shows up in the draw
        // count and not in the colours.
        pass.draw(batch, glm::translate(glm::mat4(1), {-5, -5, 0}));
        pass.finish();
        blitted = screenPixel(pass, 200, 200);
        // A line at y = 100.5 runs through the centre of pixel row 100, which is the row sampled
        // here.
        onLine = screenPixel(pass, 200, 100);
    });
    expectGrey(blitted, 128, 1);
    EXPECT_EQ(onLine, glm::ivec4(0, 255, 255, 255));
    // One call for the blit, one for the line and one for each of the batch's two meshes.
    EXPECT_EQ(stats.drawCalls, 4u);
}

// A white quad facing +z fills the view; the camera looks at it along -z from (0, 0, 5).
glm::ivec4 litQuadPixel(KitWindow& window, sre::WorldLights* lights,
                        std::shared_ptr<sre::Shader> shader = sre::Shader::getStandardBlinnPhong(),
                        Color specularity = Color(0, 0, 0, 0)) {
    // Size 10 is far more than the camera's half height of 1 needs, so the centre pixel lies well
    // inside the quad.
    std::shared_ptr<sre::Mesh> quad = sre::Mesh::create().withQuad(10).build();
    auto material = shader->createMaterial({});
    // The default has black RGB, which removes the highlight and leaves the diffuse and ambient
    // light to be measured alone.
    material->setSpecularity(specularity);
    sre::Camera camera;
    camera.lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    // With an orthographic projection the quad's distance does not affect its size, and z = 0 is 5
    // units from the camera, between the planes at 0.1 and 10.
    camera.setOrthographicProjection(1, 0.1f, 10);
    glm::ivec4 pixel;
    drawOneFrame(window, [&]() {
        RenderPass pass =
            RenderPass::create().withCamera(camera).withWorldLights(lights).withGUI(false).build();
        pass.draw(quad, glm::mat4(1), material);
        pass.finish();
        pixel = screenPixel(pass, 160, 120);
    });
    return pixel;
}

// Runs the same quad under three light setups. The expected values are the plain intensities with
// no ambient added, since ambient acts as a lower limit and not as a sum.
TEST_F(RenderPassTest, SceneLightsReachTheLitShaders) {
    sre::WorldLights lights;
    sre::Light directional;
    directional.lightType = sre::LightType::Directional;
    // The direction points from the surface towards the light: (0, 0, 1) equals the quad's normal,
    // so the cosine is 1 and the full 0.5 arrives, stored as 188.
    directional.direction = {0, 0, 1};
    directional.color = {0.5f, 0.5f, 0.5f};
    lights.addLight(directional);
    expectGrey(litQuadPixel(window, &lights), encoded(0.5f), 1);

    // A point light at half its range from the lit point: attenuation 0.5 ^ 1.5.
    lights.clear();
    sre::Light point;
    point.lightType = sre::LightType::Point;
    // The lit point is at z = 0, so the distance is 2 out of a range of 4. The factor 0.5 ^ 1.5 =
    // 0.354 is stored as 160; the light keeps its default colour, which the expectation takes as
    // full intensity.
    point.position = {0, 0, 2};
    point.range = 4;
    lights.addLight(point);
    expectGrey(litQuadPixel(window, &lights), encoded(std::pow(0.5f, 1.5f)), 1);

    // No light: the ambient colour is the floor.
    lights.clear();
    sre::Light none;
    // A light of type None occupies a place in the list but must contribute nothing, leaving 0.2,
    // stored as 124.
    none.lightType = sre::LightType::None;
    lights.addLight(none);
    expectGrey(litQuadPixel(window, &lights), encoded(0.2f), 1);
}

// A black light 30 degrees off the normal leaves only the highlight: Blinn-Phong takes the angle
// between normal and half vector (15 degrees), Phong the angle between view and reflected light
// (30 degrees), each raised to the exponent in the specularity's alpha.
TEST_F(RenderPassTest, SpecularHighlightsFollowThePhongAndBlinnPhongAngles) {
    sre::WorldLights lights;
    // Without this the ambient floor would brighten the pixel and hide the pure highlight value.
    lights.setAmbientLight({0, 0, 0});
    sre::Light tilted;
    tilted.lightType = sre::LightType::Directional;
    const float angle = glm::radians(30.0f);
    // Sine and cosine of one angle give a unit vector, tilted from the normal towards +y.
    tilted.direction = {0, std::sin(angle), std::cos(angle)};
    tilted.color = {0, 0, 0};
    lights.addLight(tilted);
    const float exponent = 10;
    const Color white(1, 1, 1, exponent);
    // The view runs along the normal, so the half vector lies at half the tilt. Blinn-Phong gives
    // cos(15°) ^ 10 = 0.707, stored as 219; Phong gives cos(30°) ^ 10 = 0.237, stored as 134. The
    // gap is far wider than the tolerance, so swapped formulas would be noticed.
    expectGrey(litQuadPixel(window, &lights, sre::Shader::getStandardBlinnPhong(), white),
               encoded(std::pow(std::cos(angle / 2), exponent)), 1);
    expectGrey(litQuadPixel(window, &lights, sre::Shader::getStandardPhong(), white),
               encoded(std::pow(std::cos(angle), exponent)), 1);
}

// A white dielectric of perceptual roughness 0.5 (alpha 0.25) lit and seen along its normal: the
// Fresnel term is the base reflectance 0.04, the GGX distribution 1 / (pi alpha^2) at n.h = 1, the
// Smith terms 2x / (x + sqrt(alpha^2 + (1 - alpha^2) x^2)) at n.l = 1 and n.v = 1.0001, and the
// Lambertian part keeps (1 - 0.04)^2 of the white. The highlight adds about ten steps of 255.
TEST_F(RenderPassTest, TheMetallicRoughnessShaderFollowsItsReflectanceModel) {
    sre::WorldLights lights;
    lights.setAmbientLight({0, 0, 0});
    sre::Light head;
    head.lightType = sre::LightType::Directional;
    head.direction = {0, 0, 1};
    head.color = {1, 1, 1};
    lights.addLight(head);
    std::shared_ptr<sre::Mesh> quad = sre::Mesh::create().withQuad(10).build();
    auto material = sre::Shader::getStandardPBR()->createMaterial({});
    // The first component is the metallic part, here 0, and the second the perceptual roughness.
    material->setMetallicRoughness({0, 0.5f});
    sre::Camera camera;
    camera.lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    camera.setOrthographicProjection(1, 0.1f, 10);
    glm::ivec4 pixel;
    drawOneFrame(window, [&]() {
        RenderPass pass =
            RenderPass::create().withCamera(camera).withWorldLights(&lights).withGUI(false).build();
        pass.draw(quad, glm::mat4(1), material);
        pass.finish();
        pixel = screenPixel(pass, 160, 120);
    });
    const float pi = 3.14159265f;
    // Alpha is the roughness squared, 0.25, and the formulas below need alpha squared, 0.0625.
    const float a2 = 0.25f * 0.25f;
    const auto smith = [a2](float x) { return 2 * x / (x + std::sqrt(a2 + (1 - a2) * x * x)); };
    const float nDotV = 1.0001f;
    const float fresnel = 0.04f;
    const float distribution = 1 / (pi * a2);
    // The two factors have the same value here but different origins: one is the light not
    // reflected by the Fresnel term, the other the share of base colour left after the base
    // reflectance.
    const float diffuse = (1 - fresnel) * (1 - 0.04f) / pi;
    // Both Smith terms come out at practically 1, so this is about 0.04 * 5.09 / 4 = 0.051. Added
    // to the diffuse 0.293 it gives 0.344.
    const float specular = fresnel * smith(1) * smith(nDotV) * distribution / (4 * nDotV);
    expectGrey(pixel, encoded(diffuse + specular), 1);
}

// With a half height of 3 and an aspect of 4/3 the half width is 4, so the window shows x from 96
// to 104 and y from 47 to 53. Screen coordinates start at the lower left corner.
TEST_F(RenderPassTest, TheMapCameraTurnsWindowCornersIntoWorldCorners) {
    auto camera = sre::FPS_Camera::create()
                      .withPosition({100, 50, 10})
                      .withDirection({0, 0, -1})
                      .withUpDirection({0, 1, 0})
                      .withWorldHalfHeight(3)
                      .build();
    const float aspect = 320.0f / 240.0f;
    const auto lowerLeft = camera->screenPointToRay({0, 0});
    const auto upperRight = camera->screenPointToRay({320, 240});
    EXPECT_NEAR(lowerLeft[0].x, 100 - aspect * 3, 1e-3f);
    EXPECT_NEAR(lowerLeft[0].y, 50 - 3, 1e-3f);
    // Element 0 is the ray's origin, which lies 0.1 in front of the camera at z = 10 and not at
    // the camera itself; element 1 is the direction.
    EXPECT_NEAR(lowerLeft[0].z, 9.9f, 1e-3f);
    EXPECT_NEAR(upperRight[0].x, 100 + aspect * 3, 1e-3f);
    EXPECT_NEAR(upperRight[0].y, 50 + 3, 1e-3f);
    EXPECT_NEAR(lowerLeft[1].z, -1, 1e-5f);
}

// The pass must take its size from the framebuffer, 64 by 32, instead of the window. It is left
// unfinished, so it runs at the end of the lambda, before the texture is read.
TEST_F(RenderPassTest, AFramebufferWithATextureReceivesThePass) {
    std::shared_ptr<sre::Texture> target =
        sre::Texture::create().withRGBAData(nullptr, 64, 32).build();
    std::shared_ptr<sre::Framebuffer> framebuffer =
        sre::Framebuffer::create().withColorTexture(target).build();
    EXPECT_EQ(framebuffer->getName(), "Framebuffer");
    glm::vec2 size;
    drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create()
                              .withFramebuffer(framebuffer)
                              .withClearColor(true, Color(1, 1, 0, 1))
                              .withGUI(false)
                              .build();
        size = pass.frameSize();
    });
    EXPECT_EQ(size, glm::vec2(64, 32));
    const std::vector<char> image = target->getRawImage();
    // Plain char may be signed, in which case a byte of 255 would compare as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(image[0]), 255);
    EXPECT_EQ(static_cast<unsigned char>(image[1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(image[2]), 0);
}

// First checks how the framebuffer was set up through direct GL queries, then renders into it and
// resolves the samples into the window.
TEST_F(RenderPassTest, AMultisampleFramebufferIsCopiedToTheWindow) {
    GLuint multisample = 0;
    glEnable(GL_MULTISAMPLE);
    glGenTextures(1, &multisample);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisample);
    // Same size as the window, because a blit from a multisample source requires source and
    // destination rectangles of equal size.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_SRGB8, 320, 240, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    std::shared_ptr<sre::Framebuffer> framebuffer =
        sre::Framebuffer::create()
            .withMultisampleTexture(multisample, 320, 240)
            .withName("Canvas")
            .build();
    EXPECT_EQ(framebuffer->getName(), "Canvas");

    // The draw buffer and attachment queries below report on the framebuffer bound at that moment.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->getNativeFramebufferId());
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    GLint depthKind = 0;
    GLint depthName = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthKind);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depthName);
    GLint samples = 0;
    // The sample count belongs to the renderbuffer object, so it has to be bound by the name just
    // queried. It must match the colour texture's 4 samples, or the framebuffer would be
    // incomplete.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(depthName));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(depthKind, GL_RENDERBUFFER);
    EXPECT_EQ(samples, 4);

    glm::ivec4 onLine;
    glm::ivec4 background;
    drawOneFrame(window, [&]() {
        RenderPass pass = RenderPass::create()
                              .withFramebuffer(framebuffer)
                              .withCamera(pixelCamera())
                              .withClearColor(true, Color(0, 0, 1, 1))
                              .withGUI(false)
                              .build();
        // The line runs through the centre of pixel row 30. On the border between two rows it
        // could share their samples with the background and resolve to a mix of red and blue.
        pass.drawLines({{0, 30.5f, 0}, {320, 30.5f, 0}}, Color(1, 0, 0, 1));
        pass.finish();
        // The blit averages the samples of each pixel. It comes after finish, when the pass has
        // drawn, and binding GL_FRAMEBUFFER afterwards resets the read and draw targets together.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer->getNativeFramebufferId());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, 320, 240, 0, 0, 320, 240, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        onLine = screenPixel(pass, 10, 30);
        background = screenPixel(pass, 10, 100);
    });
    EXPECT_EQ(onLine, glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(background, glm::ivec4(0, 0, 255, 255));
    // The test generated this texture through GL itself, so it also deletes it.
    glDeleteTextures(1, &multisample);
}

// Without a colour texture the read buffer is set to none, yet a renderbuffer still occupies the
// first colour attachment.
TEST_F(RenderPassTest, ADepthOnlyFramebufferReadsNoColour) {
    auto depth =
        sre::Texture::create().withDepth(16, 16, sre::Texture::DepthPrecision::I24).build();
    auto framebuffer = sre::Framebuffer::create().withDepthTexture(depth).build();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->getNativeFramebufferId());
    // Starts at -1 because GL_NONE is 0: a query that wrote nothing could otherwise pass for the
    // right answer.
    GLint readBuffer = -1;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    GLint colorKind = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &colorKind);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(readBuffer, GL_NONE);
    EXPECT_EQ(colorKind, GL_RENDERBUFFER);
}

// The builder checks its textures as they are added, so the first two failures come before build
// is reached. The setters of a finished framebuffer make checks of their own.
TEST_F(RenderPassTest, FramebufferMisuseFailsItsChecks) {
    LogCapture capture;
    auto small = sre::Texture::create().withRGBAData(nullptr, 8, 8).build();
    auto large = sre::Texture::create().withRGBAData(nullptr, 16, 8).build();
    auto depth = sre::Texture::create().withDepth(8, 8, sre::Texture::DepthPrecision::I24).build();
    testing::internal::CaptureStderr();
    // The sizes 8 by 8 and 16 by 8 differ, and attachments of one framebuffer must agree.
    EXPECT_THROW(sre::Framebuffer::create().withColorTexture(small).withColorTexture(large),
                 std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "assertion `this->size == s' failed");
    EXPECT_THROW(sre::Framebuffer::create().withColorTexture(depth), std::runtime_error);
    auto framebuffer =
        sre::Framebuffer::create().withColorTexture(small).withDepthTexture(depth).build();
    // The framebuffer was built with one colour texture, so index 0 is valid and index 1 is
    // refused. The next call is refused because a colour texture cannot serve as depth.
    EXPECT_THROW(framebuffer->setColorTexture(small, 1), std::runtime_error);
    EXPECT_THROW(framebuffer->setDepthTexture(small), std::runtime_error);
    EXPECT_EQ(capture.count(sre::LogType::Error), 0) << "the complete framebuffer is not reported";
}

}  // namespace
