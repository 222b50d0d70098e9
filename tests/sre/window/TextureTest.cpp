/*
 * Checks textures made by the Texture builder, and the shared default ones, for size, name,
 * pixels, byte counts and messages. The fixture gives each test its own temporary directory and
 * window. Pixels come back through getRawImage and are picked out by rawPixel as four-byte RGBA,
 * while a LogCapture made before the build collects what is logged. The renderer's statistics are
 * compared between two drawn frames.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "KitWindow.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "sre/Renderer.h"
#include "sre/Texture.h"

namespace {

using sre::Texture;

class TextureTest : public testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the directory outlives the
    // window and whatever the window still holds.
    TempDir dir;
    KitWindow window;
};

// Row 0 is the first row in memory, which is the bottom of the picture. With width 3, row 1 and
// column 2 the offset is (1 * 3 + 2) * 4 = 20, the last pixel of a 3 x 2 image. The index is not
// checked, so the caller must stay inside the image.
glm::ivec4 rawPixel(const std::vector<char>& image, int width, int row, int column) {
    // Plain char may be signed; without the cast a channel of 252 could read as -4.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(
        &image[(static_cast<std::size_t>(row) * width + column) * 4]);
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(TextureTest, TheDefaultWhiteTextureIsSharedAndUnfiltered) {
    std::shared_ptr<Texture> white = Texture::getWhiteTexture();
    EXPECT_EQ(Texture::getWhiteTexture(), white);
    EXPECT_EQ(white->getWidth(), 2);
    EXPECT_EQ(white->getHeight(), 2);
    EXPECT_FALSE(white->isMipmapped());
    EXPECT_FALSE(white->isFilterSampling());
    EXPECT_EQ(white->getName(), "SRE Default White");
    EXPECT_EQ(white->getRawImage(), std::vector<char>(16, static_cast<char>(255)));
    std::shared_ptr<Texture> cube = Texture::getDefaultCubemapTexture();
    EXPECT_TRUE(cube->isCubemap());
    // 96 bytes equal six faces of 2 x 2 pixels at 4 bytes each.
    EXPECT_EQ(cube->getDataSize(), 96);
}

TEST_F(TextureTest, TheSphereTextureFallsOffFromItsCentre) {
    std::shared_ptr<Texture> sphere = Texture::getSphereTexture();
    ASSERT_EQ(sphere->getWidth(), 128);
    EXPECT_TRUE(sphere->isMipmapped());
    EXPECT_EQ(sphere->getName(), "SRE Default Sphere");
    const std::vector<char> image = sphere->getRawImage();
    EXPECT_EQ(rawPixel(image, 128, 64, 64), glm::ivec4(252, 252, 252, 255));
    // Row 32 lies halfway from the centre to the edge and has about half the brightness; only the
    // colour falls off, since alpha stays 255 even in the corners.
    EXPECT_EQ(rawPixel(image, 128, 32, 64), glm::ivec4(129, 129, 129, 255));
    EXPECT_EQ(rawPixel(image, 128, 0, 0), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(rawPixel(image, 128, 127, 127), glm::ivec4(0, 0, 0, 255));
}

TEST_F(TextureTest, ImagesAreLoadedBottomRowFirstWithTheirChannels) {
    // 3 x 2 pixels, top row first as PNG files hold them.
    const unsigned char grey[] = {10, 20, 30, 40, 50, 60};
    // The last argument is the row stride in bytes: 3 pixels of one channel here, 2 pixels of two
    // channels for the next file.
    stbi_write_png("grey.png", 3, 2, 1, grey, 3);
    const unsigned char greyAlpha[] = {10, 200, 20, 100};
    stbi_write_png("grey_alpha.png", 2, 1, 2, greyAlpha, 4);

    LogCapture capture;
    std::shared_ptr<Texture> g = Texture::create().withFile("grey.png").build();
    EXPECT_EQ(g->getName(), "grey.png");
    EXPECT_FALSE(g->isTransparent());
    const std::vector<char> image = g->getRawImage();
    // The file's second row starts with 40 and becomes row 0. The single grey value is repeated in
    // red, green and blue, and alpha is filled with 255.
    EXPECT_EQ(rawPixel(image, 3, 0, 0), glm::ivec4(40, 40, 40, 255)) << "bottom row first";
    EXPECT_EQ(rawPixel(image, 3, 1, 2), glm::ivec4(30, 30, 30, 255));

    std::shared_ptr<Texture> ga =
        Texture::create().withName("kept").withFile("grey_alpha.png").build();
    // A name given explicitly is not replaced by the file name, which serves as the name only when
    // none was set, as for the first texture.
    EXPECT_EQ(ga->getName(), "kept");
    EXPECT_TRUE(ga->isTransparent());
    const std::vector<char> alpha = ga->getRawImage();
    EXPECT_EQ(rawPixel(alpha, 2, 0, 1), glm::ivec4(20, 20, 20, 100));
    EXPECT_EQ(capture.count(sre::LogType::Error), 0);
}

TEST_F(TextureTest, AFileThatIsNotAnImageIsReportedAndGivesAnEmptyTexture) {
    TempDir::write("basemap.png", "this is a text file, not a picture\n");
    LogCapture capture;
    std::shared_ptr<Texture> texture =
        Texture::create().withFile("basemap.png").withGenerateMipmaps(true).build();
    EXPECT_TRUE(capture.contains(
        sre::LogType::Error, "Cannot load texture from file 'basemap.png'. unknown image type."));
    // A failed load still returns an object, of size 0 x 0, so callers see the failure in the log
    // and the size and not as a null pointer.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 0);
    EXPECT_EQ(texture->getHeight(), 0);
    std::shared_ptr<Texture> missing = Texture::create().withFile("absent.png").build();
    EXPECT_TRUE(capture.containsPrefix(sre::LogType::Error,
                                       "Cannot load texture from file 'absent.png'. "));
    EXPECT_EQ(missing->getWidth(), 0);
}

TEST_F(TextureTest, SizesAndStatisticsFollowTheTextures) {
    const std::vector<char> rgba(100 * 50 * 4, 7);
    std::shared_ptr<Texture> mipmapped =
        Texture::create().withRGBAData(rgba.data(), 100, 50).withGenerateMipmaps(true).build();
    // 100 * 50 * 4 = 20000 bytes, times 4/3 for the mipmaps and cut to a whole number: 26666. This
    // is an estimate; adding up the real levels would give slightly less.
    EXPECT_EQ(mipmapped->getDataSize(), 26666);
    EXPECT_EQ(mipmapped->getName(), "Unnamed Texture");
    std::shared_ptr<Texture> plain = Texture::create().withRGBData(nullptr, 5, 3).build();
    // Counted at 4 bytes per pixel although the data is RGB: 5 * 3 * 4 = 60, not 45. Null data
    // still fixes the size.
    EXPECT_EQ(plain->getDataSize(), 60);
    EXPECT_EQ(plain->getWidth(), 5);

    window->drawFrame();
    const uint32_t count = sre::Renderer::instance->getRenderStats().textureCount;
    const uint32_t bytes = sre::Renderer::instance->getRenderStats().textureBytes;
    // Drops the only reference, so the texture is destroyed here; the plain one stays alive and
    // cancels out of the comparison.
    mipmapped.reset();
    window->drawFrame();
    EXPECT_EQ(sre::Renderer::instance->getRenderStats().textureCount, count - 1);
    EXPECT_EQ(sre::Renderer::instance->getRenderStats().textureBytes, bytes - 26666);
}

TEST_F(TextureTest, A2DDefinitionWinsOverCubeFaces) {
    // The sizes differ so that the width tells which definition was used.
    std::shared_ptr<Texture> texture =
        Texture::create().withWhiteCubemapData(4, 4).withWhiteData(2, 2).build();
    EXPECT_FALSE(texture->isCubemap());
    EXPECT_EQ(texture->getWidth(), 2);
}

TEST_F(TextureTest, DepthTexturesAndMisuseEndWithTheirMessages) {
    std::shared_ptr<Texture> depth =
        Texture::create().withDepth(64, 32, Texture::DepthPrecision::I24).build();
    EXPECT_TRUE(depth->isDepthTexture());
    EXPECT_EQ(depth->getDepthPrecision(), Texture::DepthPrecision::I24);

    LogCapture capture;
    // The assertion text goes to stderr and the builder's message to the log, so two captures are
    // needed. The stderr capture ends when its text is fetched.
    testing::internal::CaptureStderr();
    EXPECT_THROW(depth->getRawImage(), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "assertion `!isDepthTexture()' failed");
    EXPECT_THROW(Texture::create().build(), std::runtime_error);
    EXPECT_TRUE(capture.contains(sre::LogType::Fatal, "Texture contains no data"));
}

}  // namespace
