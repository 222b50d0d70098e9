/*
 * Checks the renderer with a real window and OpenGL context: writing captured frames to image
 * files, the properties of the context, and the per-frame statistics. Drawing goes through
 * drawOneFrame, which runs a callback as one frame and returns that frame's statistics. Captured
 * frames stay with the window until writeCapturedImages stores them as numbered files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Drawing.h"
#include "KitWindow.h"
#include "TempDir.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace {

TEST(CaptureTest, NothingCapturedWritesNothing) {
    TempDir dir;
    KitWindow window;
    testing::internal::CaptureStdout();
    window->writeCapturedImages("capture");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The empty directory matters as much as the silent output, as a file could be written without
    // a message.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(CaptureTest, FramesKeepTheSizeTheyHadAndAreWrittenUpright) {
    TempDir dir;
    KitWindow window({{200, 100}, /*hidden=*/true, false});
    const auto captureOne = [&window]() {
        drawOneFrame(window, [&window]() {
            sre::RenderPass pass = sre::RenderPass::create()
                                       .withCamera(pixelCamera())
                                       .withClearColor(true, sre::Color(0, 0, 0, 1))
                                       .withGUI(false)
                                       .build();
            // A red bottom row and a green top row.
            const glm::vec2 size = pass.frameSize();
            // The half offsets put the lines on pixel centres: y = 0.5 is the middle of the bottom
            // row, and at a height of 100 the top row is at 99.5.
            pass.drawLines({{0, 0.5f, 0}, {size.x, 0.5f, 0}}, sre::Color(1, 0, 0, 1));
            pass.drawLines({{0, size.y - 0.5f, 0}, {size.x, size.y - 0.5f, 0}},
                           sre::Color(0, 1, 0, 1));
            pass.finish();
            window->captureFrame(&pass, true);
        });
    };
    captureOne();
    // Resizing between the captures shows that an image keeps the size of its own frame and does
    // not take the window's size at the time of writing.
    window->setWindowSize({150, 120});
    captureOne();
    ASSERT_EQ(window->numCapturedImages(), 2);

    // A render handler that writes again while a write runs is turned away.
    int renders = 0;
    // The write draws a frame for each image and so calls this handler, which tries to start a
    // second write inside the first.
    window->renderHandler = [&]() {
        ++renders;
        window->writeCapturedImages("nested");
    };
    testing::internal::CaptureStdout();
    window->writeCapturedImages("capture");
    // The message appears once although three writes were asked for, the outer one and two nested
    // ones.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing images to filesystem...\n");
    EXPECT_EQ(renders, 2) << "one frame drawn per image";
    EXPECT_FALSE(std::filesystem::exists("nested1.png"));

    const Image first = Image::load("capture1.png");
    const Image second = Image::load("capture2.png");
    ASSERT_EQ(glm::ivec2(first.width, first.height), glm::ivec2(200, 100));
    ASSERT_EQ(glm::ivec2(second.width, second.height), glm::ivec2(150, 120));
    // Image rows count from the top while the camera's y counts from the bottom, so the green line
    // at y = 99.5 is row 0 and the red one at y = 0.5 is row 99.
    EXPECT_EQ(first.at(10, 0), glm::ivec4(0, 255, 0, 255)) << "the top row first";
    EXPECT_EQ(first.at(10, 99), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(second.at(10, 119), glm::ivec4(255, 0, 0, 255));
}

TEST(RendererTest, TheContextIsCoreOpenGLWithTheKitsUniformBuffer) {
    for (int lights : {4, 8}) {
        KitWindow window({{64, 64}, true, false, lights});
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
        const sre::RendererCapabilities& caps = sre::rendererCapabilities;
        // The version has to be at least 3.3; the minor number counts only when the major one is
        // exactly 3.
        EXPECT_TRUE(caps.glMajorVersion > 3 ||
                    (caps.glMajorVersion == 3 && caps.glMinorVersion >= 3));
        EXPECT_TRUE(caps.framebufferSrgb);
        EXPECT_TRUE(caps.textureSamplerSrgb);
        EXPECT_TRUE(caps.fboDepthAttachment);
        EXPECT_FALSE(caps.glVendorText.empty());
        EXPECT_FALSE(sre::hasSRGBExtension());
        EXPECT_TRUE(sre::listGLExtensions().empty());
        EXPECT_EQ(sre::Renderer::instance->getMaxSceneLights(), lights);
        // Building a shader binds the per-pass block at binding point 1.
        ASSERT_NE(sre::Shader::getUnlit(), nullptr);
        GLint blockSize = 0;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_SIZE, 1, &blockSize);
        // The block has a fixed part of 176 bytes and 32 for each possible light: 304 bytes for 4
        // lights and 432 for 8. A change to the block's layout has to be repeated here.
        EXPECT_EQ(blockSize, 176 + 32 * lights);
        EXPECT_FLOAT_EQ(window->getDisplayScale(), 1.0f);
    }
}

TEST(RendererTest, TheLastFramesStatisticsRollOverAtEverySwap) {
    KitWindow window;
    std::shared_ptr<sre::Mesh> quad = sre::Mesh::create().withQuad(1).build();
    auto material = sre::Shader::getUnlit()->createMaterial({});
    const sre::RenderStats stats = drawOneFrame(window, [&]() {
        sre::RenderPass pass = sre::RenderPass::create().withGUI(false).build();
        pass.draw(quad, glm::mat4(1), material);
        pass.draw(quad, glm::mat4(1), material);
    });
    // Two draws of the same mesh and material count as two calls; they are not merged into one.
    EXPECT_EQ(stats.drawCalls, 2u);
    const uint32_t frame = stats.frame;
    // A frame that draws nothing still advances the frame number, and its count starts from 0
    // again instead of adding to the 2 before.
    const sre::RenderStats idle = drawOneFrame(window, []() {});
    EXPECT_EQ(idle.drawCalls, 0u);
    EXPECT_EQ(idle.frame, frame + 1);
}

}  // namespace
