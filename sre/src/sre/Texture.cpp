/*
 * Builds OpenGL textures from image files, memory or plain sizes, and keeps the renderer's texture
 * statistics in step. The builder's calls store definitions by GL target and note options; nothing
 * reaches the GL until build() uploads them, creates the Texture and hands over the GL name. The
 * constructor and destructor of Texture add and remove the same byte count and list entry in the
 * renderer, so the renderer must exist first and the fields behind the size must not change
 * unnoticed. Three shared default textures are made on first use and held until they are released.
 */
#include "sre/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <iostream>

#include "sre/Log.h"
#include "sre/Renderer.h"

namespace sre {

namespace {

// These pointers keep the default textures alive after callers drop theirs. They have to be
// released while the renderer still exists, because the Texture destructor skips the GL deletion
// once it is gone.
std::shared_ptr<Texture> whiteTexture;
std::shared_ptr<Texture> sphereTexture;
std::shared_ptr<Texture> defaultCubemapTexture;

constexpr int kSphereTextureSize = 128;

GLint wrapMode(Texture::Wrap wrap) {
    switch (wrap) {
        case Texture::Wrap::ClampToEdge:
            return GL_CLAMP_TO_EDGE;
        case Texture::Wrap::ClampToBorder:
            return GL_CLAMP_TO_BORDER;
        case Texture::Wrap::MirroredRepeat:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_REPEAT;
    }
}

// The three values go to glTexImage2D together and must agree: even with no pixels passed, a depth
// internal format is rejected when paired with a colour format.
struct DepthFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// Returns false and leaves the result untouched for a precision without a GL format, which
// includes None.
bool depthFormat(Texture::DepthPrecision precision, DepthFormat& result) {
    switch (precision) {
        case Texture::DepthPrecision::I16:
            result = {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
            return true;
        case Texture::DepthPrecision::I24:
            result = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
            return true;
        case Texture::DepthPrecision::I32:
            result = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
            return true;
        case Texture::DepthPrecision::F32:
            result = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
            return true;
        case Texture::DepthPrecision::I24_STENCIL8:
            result = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
            return true;
        case Texture::DepthPrecision::F32_STENCIL8:
            result = {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV};
            return true;
        case Texture::DepthPrecision::STENCIL8:
            result = {GL_STENCIL_INDEX8, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE};
            return true;
        default:
            return false;
    }
}

}  // namespace

Texture::TextureBuilder::TextureBuilder() {
    if (Renderer::instance == nullptr) {
        SRE_LOG_FATAL("Cannot instantiate sre::Texture before sre::Renderer is created.");
    }
    // Linear makes upload() pick an sRGB internal format, so that the GPU converts to linear
    // values when sampling; Gamma leaves the stored values as they are.
    samplerColorspace = rendererCapabilities.textureSamplerSrgb ? SamplerColorspace::Linear
                                                                : SamplerColorspace::Gamma;
    // The builder owns this name until build() passes it to the Texture. It is created at once, so
    // a GL context must already be current.
    glGenTextures(1, &textureId);
}

// Frees the name of a builder that was never built. After a successful build the id is 0 and the
// Texture owns the name.
Texture::TextureBuilder::~TextureBuilder() {
    if (Renderer::instance != nullptr && textureId != 0) glDeleteTextures(1, &textureId);
}

Texture::TextureBuilder Texture::create() {
    // C++17 constructs the returned builder directly in the caller's object, so no temporary is
    // destroyed here, which would delete the texture name.
    return TextureBuilder();
}

Texture::TextureBuilder& Texture::TextureBuilder::withFile(std::string_view fileName) {
    const std::string file(fileName);
    TextureDefinition definition;
    // These values stay in place when loading fails, because the loader returns before it sets the
    // format and pixel size. The upload then still has a valid format.
    definition.format = GL_RGBA;
    definition.bytesPerPixel = 4;
    // The image is flipped because files store the top row first while OpenGL takes the first row
    // as the bottom.
    definition.data =
        loadImageFromFile(file, definition.format, definition.transparent, definition.width,
                          definition.height, definition.bytesPerPixel, true);
    definition.resourcename = file;
    transparent = definition.transparent;
    textureDefinitions[GL_TEXTURE_2D] = std::move(definition);
    // A name set earlier wins over the file name, and a later withName() replaces either.
    if (name.empty()) name = file;
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withFileCubemap(std::string fileName,
                                                                  CubemapSide side) {
    TextureDefinition definition;
    definition.format = GL_RGBA;
    definition.bytesPerPixel = 4;
    // Cube map faces are not flipped, as OpenGL addresses them from the top left corner.
    definition.data =
        loadImageFromFile(fileName, definition.format, definition.transparent, definition.width,
                          definition.height, definition.bytesPerPixel, false);
    definition.resourcename = fileName;
    // The side is used as an offset from the positive X face, so its enumerators must run from 0
    // to 5 in GL order: +X, -X, +Y, -Y, +Z, -Z.
    textureDefinitions[GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(side)] =
        std::move(definition);
    return *this;
}

// Shared path for images in memory. The pixels are copied, so the caller may free its buffer
// afterwards. Null data leaves the definition empty, which later reserves storage with undefined
// contents. A second call for the same target replaces the first.
void Texture::TextureBuilder::addColorDefinition(GLenum definitionTarget, const char* data,
                                                 int width, int height, int bytesPerPixel,
                                                 std::string resourcename) {
    TextureDefinition definition;
    definition.width = width;
    definition.height = height;
    definition.transparent = transparent;
    definition.bytesPerPixel = bytesPerPixel;
    definition.format = bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    definition.resourcename = std::move(resourcename);
    if (data != nullptr) {
        // The cast comes first so that the whole product is computed as size_t: 40000 x 40000 x 4
        // is 6.4 billion, too large for a 32-bit int.
        definition.data.assign(data,
                               data + static_cast<std::size_t>(width) * height * bytesPerPixel);
    }
    textureDefinitions[definitionTarget] = std::move(definition);
}

Texture::TextureBuilder& Texture::TextureBuilder::withRGBData(const char* data, int width,
                                                              int height) {
    addColorDefinition(GL_TEXTURE_2D, data, width, height, 3, "memory");
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withRGBAData(const char* data, int width,
                                                               int height) {
    addColorDefinition(GL_TEXTURE_2D, data, width, height, 4, "memory");
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withWhiteData(int width, int height) {
    const std::vector<char> white(static_cast<std::size_t>(width) * height * 4,
                                  static_cast<char>(255));
    return withRGBAData(white.data(), width, height);
}

Texture::TextureBuilder& Texture::TextureBuilder::withWhiteCubemapData(int width, int height) {
    const std::vector<char> white(static_cast<std::size_t>(width) * height * 4,
                                  static_cast<char>(255));
    for (GLenum face = 0; face < 6; ++face) {
        addColorDefinition(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, white.data(), width, height, 4,
                           "CubeWhite");
    }
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withDepth(int width, int height,
                                                            DepthPrecision precision) {
    depthPrecision = precision;
    TextureDefinition definition;
    definition.width = width;
    definition.height = height;
    definition.resourcename = "DepthTexture";
    // Uses the same slot as a 2D colour image and so replaces one. The definition carries just the
    // size, since build() takes the format from the precision.
    textureDefinitions[GL_TEXTURE_2D] = std::move(definition);
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withGenerateMipmaps(bool enable) {
    generateMipmaps = enable;
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withFilterSampling(bool enable) {
    filterSampling = enable;
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withWrapUV(Wrap wrapUV) {
    wrap = wrapUV;
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withSamplerColorspace(
    SamplerColorspace colorspace) {
    samplerColorspace = colorspace;
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withName(std::string textureName) {
    name = std::move(textureName);
    return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withDumpDebug() {
    dumpDebug = true;
    return *this;
}

// Writes to whichever texture is bound, so build() must bind the builder's texture before calling
// this.
void Texture::TextureBuilder::upload(GLenum definitionTarget, const TextureDefinition& definition) {
    if (dumpDebug) {
        std::cout << "Width " << definition.width << "\n"
                  << "Height " << definition.height << "\n"
                  << "Transparent " << (definition.transparent ? 1 : 0) << "\n"
                  << "BytesPerPixel " << definition.bytesPerPixel << "\n"
                  << "Format " << definition.format << "\n"
                  << "Resourcename " << definition.resourcename << "\n"
                  << "Data";
        // std::cout is shared with the rest of the program, so its formatting state is saved here
        // and put back after the dump.
        const std::ios_base::fmtflags flags = std::cout.flags();
        const char fill = std::cout.fill();
        const std::streamsize fieldWidth = std::cout.width();
        const std::size_t rowLength =
            static_cast<std::size_t>(definition.width) * definition.bytesPerPixel;
        for (std::size_t i = 0; i < definition.data.size(); ++i) {
            if (rowLength > 0 && i % rowLength == 0) std::cout << "\n";
            // Going through unsigned char prints the byte 0xFF as 255; where char is signed it
            // would print as -1.
            std::cout << std::dec
                      << static_cast<int>(static_cast<unsigned char>(definition.data[i])) << " ";
        }
        std::cout << std::endl;
        std::cout.flags(flags);
        std::cout.fill(fill);
        std::cout.width(fieldWidth);
    }
    GLint internalFormat;
    if (samplerColorspace == SamplerColorspace::Gamma) {
        internalFormat = definition.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    } else {
        internalFormat = definition.bytesPerPixel == 4 ? GL_SRGB_ALPHA : GL_SRGB;
    }
    // The definitions hold tightly packed rows.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    // By default OpenGL expects rows padded to 4 bytes. A 3 pixel wide RGB row has 9 bytes but
    // would be read as 12, which skews the image and runs past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(definitionTarget, 0, internalFormat, definition.width, definition.height, 0,
                 definition.format, GL_UNSIGNED_BYTE,
                 definition.data.empty() ? nullptr : definition.data.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

std::shared_ptr<Texture> Texture::TextureBuilder::build() {
    if (textureId == 0) SRE_LOG_FATAL("Texture has already been built");
    if (name.empty()) name = "Unnamed Texture";
    int width = 0;
    int height = 0;
    if (depthPrecision == DepthPrecision::None) {
        // A 2D definition takes precedence: if one is present, cube map faces are ignored.
        auto planar = textureDefinitions.find(GL_TEXTURE_2D);
        if (planar != textureDefinitions.end()) {
            target = GL_TEXTURE_2D;
            glBindTexture(target, textureId);
            upload(GL_TEXTURE_2D, planar->second);
            width = planar->second.width;
            height = planar->second.height;
        } else {
            for (GLenum face = 0; face < 6; ++face) {
                auto definition = textureDefinitions.find(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
                // Absent faces are skipped, and the size is taken from the last face found. With
                // no face at all the target stays unset, which the check for 0 below catches.
                if (definition == textureDefinitions.end()) continue;
                target = GL_TEXTURE_CUBE_MAP;
                glBindTexture(target, textureId);
                upload(definition->first, definition->second);
                width = definition->second.width;
                height = definition->second.height;
            }
        }
    } else {
        if (rendererCapabilities.usesGles && rendererCapabilities.glMajorVersion <= 2) {
            SRE_LOG_FATAL("Depth texture not supported");
        }
        target = GL_TEXTURE_2D;
        DepthFormat format{};
        if (!depthFormat(depthPrecision, format)) {
            SRE_LOG_ASSERT(false && "Invalid depth/stencil format");
        }
        const TextureDefinition& definition = textureDefinitions[GL_TEXTURE_2D];
        width = definition.width;
        height = definition.height;
        glBindTexture(target, textureId);
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.format,
                     format.type, nullptr);
        // With comparison on, a lookup returns whether the reference depth is less than or equal
        // to the stored one, which is what shadow samplers in GLSL rely on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // A border of 1 is the farthest depth, so with ClampToBorder a lookup outside the map
        // passes for reference depths up to 1.
        const float border[] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    }
    if (target == 0) {
        SRE_LOG_FATAL("Texture contains no data");
        return {};
    }
    std::shared_ptr<Texture> texture(new Texture(textureId, width, height, target, name));
    // The statistics count a mipmapped texture with its mipmaps from the start, so that its
    // destruction gives back what was counted.
    const int sizeBefore = texture->getDataSize();
    texture->mipmapped = generateMipmaps;
    texture->transparent = transparent;
    texture->samplerColorspace = samplerColorspace;
    texture->depthPrecision = depthPrecision;
    texture->wrap = wrap;
    // The constructor has already counted the size without mipmaps, so just the difference is
    // added. A 128 x 128 texture counts 65536 bytes there and 21845 more here if mipmapped.
    const int sizeGrowth = texture->getDataSize() - sizeBefore;
    RenderStats& stats = Renderer::instance->renderStats;
    stats.textureBytes += sizeGrowth;
    stats.textureBytesAllocated += sizeGrowth;
    // A failed image load leaves an empty image, which has no mipmaps to make.
    if (generateMipmaps && width > 0 && height > 0) glGenerateMipmap(target);
    // This reads the mipmapped flag to choose the minification filter, so it has to come after the
    // flag is set.
    texture->updateTextureSampler(filterSampling, wrap);
    // Ownership has moved to the Texture. Clearing the id keeps the builder's destructor from
    // deleting a name that is in use.
    textureId = 0;
    return texture;
}

Texture::Texture(GLuint textureId, int width, int height, GLenum target, std::string name)
    : width(width), height(height), target(target), name(std::move(name)), textureId(textureId) {
    if (Renderer::instance == nullptr) {
        SRE_LOG_FATAL("Cannot instantiate sre::Texture before sre::Renderer is created.");
    }
    RenderStats& stats = Renderer::instance->renderStats;
    stats.textureCount++;
    stats.textureBytes += getDataSize();
    stats.textureBytesAllocated += getDataSize();
    // The renderer stores a plain pointer that does not keep the texture alive, so the destructor
    // has to take it out again.
    Renderer::instance->textures.push_back(this);
}

Texture::~Texture() {
    Renderer* renderer = Renderer::instance;
    // With the renderer gone there are no statistics or list to update, and the GL name is not
    // deleted either.
    if (renderer == nullptr) return;
    RenderStats& stats = renderer->renderStats;
    stats.textureCount--;
    stats.textureBytes -= getDataSize();
    stats.textureBytesDeallocated += getDataSize();
    auto& live = renderer->textures;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    glDeleteTextures(1, &textureId);
}

// An estimate that counts 4 bytes per pixel whatever the real format. Mipmaps add a third, the sum
// of 1/4 + 1/16 and so on, and a cube map has six faces: 2 x 2 without mipmaps gives 16 * 6 = 96.
// The destructor subtracts this value, so changes to its inputs must also go into the statistics.
int Texture::getDataSize() const {
    int size = width * height * 4;
    if (mipmapped) size += static_cast<int>(0.33333334f * static_cast<float>(size));
    if (isCubemap()) size *= 6;
    return size;
}

void Texture::updateTextureSampler(bool filter, Wrap wrapUV) {
    filterSampling = filter;
    wrap = wrapUV;
    glBindTexture(target, textureId);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode(wrapUV));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode(wrapUV));
    if (!filter) {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    } else {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A mipmap filter on a texture without its mipmaps makes it incomplete, and OpenGL's own
        // default is such a filter. The filter is therefore set in both branches.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    }
}

// Acts on the texture currently bound to the target, so the caller has to bind this one first.
void Texture::invokeGenerateMipmap() {
    glGenerateMipmap(target);
}

void Texture::ReGenerateMipmaps() {
    glBindTexture(target, textureId);
    invokeGenerateMipmap();
}

GLenum Texture::getFormat(int channels) {
    switch (channels) {
        case 3:
            return GL_RGB;
        case 4:
            return GL_RGBA;
        case 1:
            SRE_LOG_ERROR("Grayscale image will display incorrectly -- converted to RGB");
            return GL_RGB;
        case 2:
            SRE_LOG_ERROR("Grayscale image with alpha will display incorrectly -- convert to RGBA");
            return GL_RGB;
        default:
            SRE_LOG_ERROR("Unknown image format");
            return GL_RGBA;
    }
}

std::vector<char> Texture::loadImageFromFile(const std::string& fileName, GLenum& format,
                                             bool& transparent, int& width, int& height,
                                             int& bytesPerPixel, bool flip) {
    // The flip setting is global in stb and outlasts the call, so it is set anew for each load.
    stbi_set_flip_vertically_on_load(flip ? 1 : 0);
    int channelsInFile = 0;
    unsigned char* pixels = nullptr;
    int channelsPerPixel = 0;
    // Reads just the image header, to settle the channel count before decoding. One channel is
    // expanded to 3 and two to 4, so grey images arrive as RGB or RGBA.
    if (stbi_info(fileName.c_str(), &width, &height, &channelsInFile) != 0) {
        channelsPerPixel = channelsInFile;
        if (channelsInFile == 1) channelsPerPixel = 3;
        if (channelsInFile == 2) channelsPerPixel = 4;
        pixels = stbi_load(fileName.c_str(), &width, &height, &channelsInFile, channelsPerPixel);
    }
    if (pixels == nullptr) {
        SRE_LOG_ERROR("Cannot load texture from file '%s'. %s.", fileName.c_str(),
                      stbi_failure_reason());
        return {};
    }
    format = getFormat(channelsPerPixel);
    // This tells whether there is an alpha channel, not whether a pixel uses it: a fully opaque
    // RGBA image counts as transparent.
    transparent = channelsPerPixel == 2 || channelsPerPixel == 4;
    bytesPerPixel = channelsPerPixel;
    const std::size_t size = static_cast<std::size_t>(width) * height * bytesPerPixel;
    std::vector<char> data(reinterpret_cast<char*>(pixels), reinterpret_cast<char*>(pixels) + size);
    stbi_image_free(pixels);
    return data;
}

std::vector<char> Texture::getRawImage() {
    SRE_LOG_ASSERT(!isDepthTexture());
    SRE_LOG_ASSERT(!isCubemap());
    std::vector<char> image(static_cast<std::size_t>(width) * height * 4, 0);
    glBindTexture(GL_TEXTURE_2D, textureId);
    GLint previousAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    // The buffer has no room for row padding. With an alignment of 8, a 3 pixel wide row of 12
    // bytes would take 16 and the read would overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    return image;
}

std::shared_ptr<Texture> Texture::getWhiteTexture() {
    if (!whiteTexture) {
        whiteTexture = create()
                           .withWhiteData(2, 2)
                           .withFilterSampling(false)
                           .withName("SRE Default White")
                           .build();
    }
    return whiteTexture;
}

std::shared_ptr<Texture> Texture::getSphereTexture() {
    if (!sphereTexture) {
        const int size = kSphereTextureSize;
        std::vector<char> data(static_cast<std::size_t>(size) * size * 4);
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j) {
                const glm::vec2 p((i + 0.5f) / size, (j + 0.5f) / size);
                // Brightness falls linearly from the centre to 0 at a distance of 0.5. Pixel (64,
                // 64) lies about 0.0055 from the centre, so v is about 0.989 and the shade 252.
                // The corners would go negative and are clamped to black, still with full alpha.
                const float v =
                    glm::clamp(1.0f - 2.0f * glm::length(p - glm::vec2(0.5f)), 0.0f, 1.0f);
                const char shade = static_cast<char>(static_cast<unsigned char>(255 * v));
                char* pixel = &data[(static_cast<std::size_t>(i) * size + j) * 4];
                pixel[0] = shade;
                pixel[1] = shade;
                pixel[2] = shade;
                pixel[3] = static_cast<char>(255);
            }
        }
        sphereTexture = create()
                            .withRGBAData(data.data(), size, size)
                            .withGenerateMipmaps(true)
                            .withName("SRE Default Sphere")
                            .build();
    }
    return sphereTexture;
}

std::shared_ptr<Texture> Texture::getDefaultCubemapTexture() {
    if (!defaultCubemapTexture) {
        defaultCubemapTexture = create()
                                    .withWhiteCubemapData(2, 2)
                                    .withFilterSampling(false)
                                    .withName("SRE Default Cubemap")
                                    .build();
    }
    return defaultCubemapTexture;
}

// Drops just the references held here, so a texture still in use elsewhere lives on. A later
// getter call builds a new one.
void Texture::releaseDefaults() {
    whiteTexture.reset();
    sphereTexture.reset();
    defaultCubemapTexture.reset();
}

}  // namespace sre
