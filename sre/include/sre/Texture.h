/*
 * Gathers pixel data or a depth format together with sampling settings, then turns them into one
 * OpenGL texture object. A chain of calls on the builder from create() fills a map of pending
 * images keyed by GL target, and build() sends them to the GPU and returns the shared texture.
 * From then on the texture's size and settings can be read but not set from outside. Both stages
 * make GL calls, so the renderer's context has to exist throughout.
 */
#pragma once

#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sre {

// One OpenGL texture: a 2D image, a cube map or a depth/stencil buffer. Made only through
// TextureBuilder; owns its GL name.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    enum class Wrap { Repeat = 0, ClampToEdge = 1, ClampToBorder = 2, MirroredRepeat = 3 };
    // Linear: stored with an sRGB internal format, so sampling yields linear values.
    enum class SamplerColorspace { Linear = 0, Gamma = 1 };
    // None marks a colour texture, and isDepthTexture() tests for nothing else.
    enum class DepthPrecision {
        I16 = 0,
        I24 = 1,
        I32 = 2,
        F32 = 3,
        I24_STENCIL8 = 4,
        F32_STENCIL8 = 5,
        STENCIL8 = 6,
        None = 7
    };
    // The same order as GL's consecutive face enums: GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3 is the
    // NEGATIVE_Y face, as NegativeY = 3 is here.
    enum class CubemapSide {
        PositiveX = 0,
        NegativeX = 1,
        PositiveY = 2,
        NegativeY = 3,
        PositiveZ = 4,
        NegativeZ = 5
    };

    class TextureBuilder {
      public:
        ~TextureBuilder();
        // A copy would leave two builders holding one GL name.
        TextureBuilder(const TextureBuilder&) = delete;
        TextureBuilder& operator=(const TextureBuilder&) = delete;

        // Loads the image, flipped so that its first row is the texture's bottom row.
        TextureBuilder& withFile(std::string_view fileName);
        // Sets one face per call; GL samples a cube map properly only when all six faces are
        // present, square and equal in size.
        TextureBuilder& withFileCubemap(std::string fileName, CubemapSide side);
        // No length is passed, so the buffer needs at least width * height * 3 bytes: 24 for a 4
        // by 2 image.
        TextureBuilder& withRGBData(const char* data, int width, int height);
        TextureBuilder& withRGBAData(const char* data, int width, int height);
        TextureBuilder& withWhiteData(int width = 2, int height = 2);
        TextureBuilder& withWhiteCubemapData(int width = 2, int height = 2);
        TextureBuilder& withDepth(int width, int height, DepthPrecision precision);
        TextureBuilder& withGenerateMipmaps(bool enable);
        TextureBuilder& withFilterSampling(bool enable);
        TextureBuilder& withWrapUV(Wrap wrap);
        TextureBuilder& withSamplerColorspace(SamplerColorspace samplerColorspace);
        TextureBuilder& withName(std::string name);
        TextureBuilder& withDumpDebug();

        // Uploads the definitions; the builder's GL name passes to the texture.
        std::shared_ptr<Texture> build();

      private:
        TextureBuilder();

        struct TextureDefinition {
            int width = 0;
            int height = 0;
            bool transparent = false;
            int bytesPerPixel = 0;
            GLenum format = 0;
            std::string resourcename;
            std::vector<char> data;
        };

        void addColorDefinition(GLenum target, const char* data, int width, int height,
                                int bytesPerPixel, std::string resourcename);
        void upload(GLenum target, const TextureDefinition& definition);

        DepthPrecision depthPrecision = DepthPrecision::None;
        std::string name;
        bool transparent = false;
        bool generateMipmaps = false;
        bool filterSampling = true;
        Wrap wrap = Wrap::Repeat;
        bool dumpDebug = false;
        // With sRGB storage a byte of 128 is sampled as about 0.22 instead of 0.50, so images
        // holding plain numbers, not colours, need Gamma.
        SamplerColorspace samplerColorspace = SamplerColorspace::Linear;
        GLenum target = 0;
        GLuint textureId = 0;
        // Keyed by image target, which for a cube map is the single face, whereas the texture
        // itself is bound as GL_TEXTURE_CUBE_MAP.
        std::map<GLenum, TextureDefinition> textureDefinitions;

        friend class Texture;
    };

    // Returns by value although copying is deleted, which works only by constructing the builder
    // directly in the caller.
    static TextureBuilder create();

    static std::shared_ptr<Texture> getWhiteTexture();
    static std::shared_ptr<Texture> getSphereTexture();
    static std::shared_ptr<Texture> getDefaultCubemapTexture();

    // Let go of the last pointer while the context still exists, because GL can delete the name
    // only then.
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isFilterSampling() const { return filterSampling; }
    Wrap getWrapUV() const { return wrap; }
    bool isCubemap() const { return target == GL_TEXTURE_CUBE_MAP; }
    bool isMipmapped() const { return mipmapped; }
    bool isTransparent() const { return transparent; }
    SamplerColorspace getSamplerColorSpace() const { return samplerColorspace; }
    const std::string& getName() const { return name; }
    // Estimated bytes on the GPU.
    int getDataSize() const;
    // Also true for STENCIL8, which has no depth bits.
    bool isDepthTexture() const { return depthPrecision != DepthPrecision::None; }
    DepthPrecision getDepthPrecision() const { return depthPrecision; }
    // The texture keeps ownership: don't delete the name or use it after the texture is gone.
    GLuint getNativeTextureId() const { return textureId; }

    // Level 0 as RGBA bytes, bottom row first, rows without padding.
    std::vector<char> getRawImage();
    // Needed after level 0 changes, since GL leaves the smaller levels with their old contents.
    void ReGenerateMipmaps();

  private:
    // Takes no sampler, transparency or depth arguments, so those fields hold their defaults until
    // set afterwards.
    Texture(GLuint textureId, int width, int height, GLenum target, std::string name);

    // GL keeps these parameters in the texture object, so the fields must change with them or the
    // getters report stale values.
    void updateTextureSampler(bool filterSampling, Wrap wrap);
    void invokeGenerateMipmap();
    static GLenum getFormat(int channels);
    static std::vector<char> loadImageFromFile(const std::string& fileName, GLenum& format,
                                               bool& transparent, int& width, int& height,
                                               int& bytesPerPixel, bool flip);
    // Drops the default textures while the context that owns them still exists.
    static void releaseDefaults();

    int width;
    int height;
    GLenum target;
    bool mipmapped = false;
    bool transparent = false;
    DepthPrecision depthPrecision = DepthPrecision::None;
    std::string name;
    SamplerColorspace samplerColorspace = SamplerColorspace::Linear;
    bool filterSampling = true;
    Wrap wrap = Wrap::Repeat;
    GLuint textureId;

    friend class Framebuffer;
    friend class Renderer;
};

}  // namespace sre
