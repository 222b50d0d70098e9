/*
 * Builds OpenGL framebuffer objects from textures and keeps their attachments current. A builder
 * collects colour textures, an optional depth texture or a multisample texture, and build() turns
 * them into GL attachments, adding renderbuffers where no texture was given. Later texture swaps
 * are only stored and marked dirty; the next bind() attaches them. Every live framebuffer is also
 * listed in Renderer::instance, which must therefore exist before one is built. Building, binding
 * and deleting issue GL calls, so they need a current context.
 */
#include "sre/Framebuffer.h"

#include <algorithm>
#include <cstdio>

#include "sre/Log.h"
#include "sre/Renderer.h"
#include "sre/Texture.h"

namespace sre {

namespace {

// Sample count of the depth renderbuffer that accompanies a multisample texture. GL requires all
// attachments to have the same number of samples, so the texture handed to
// withMultisampleTexture() must have been created with 4 too, or the framebuffer is incomplete.
constexpr int kMultisampleSamples = 4;

// Separates contexts with a single colour attachment and no glDrawBuffers or glReadBuffer in the
// core API from all others. Desktop GL gives false whatever its version.
bool isGles2OrOlder() {
    return rendererCapabilities.usesGles && rendererCapabilities.glMajorVersion <= 2;
}

}  // namespace

Framebuffer::FramebufferBuilder Framebuffer::create() {
    return FramebufferBuilder();
}

// The first texture sets the size and each later one must equal it: after a 512 by 512 colour
// texture, a 256 by 256 depth texture trips the assertion. It has to run before the texture is
// stored, because the empty list is what marks the first one.
void Framebuffer::FramebufferBuilder::setSize(glm::ivec2 textureSize) {
    if (textures.empty() && !depthTexture) {
        size = textureSize;
    } else {
        const glm::ivec2 s = textureSize;
        SRE_LOG_ASSERT(this->size == s);
    }
}

Framebuffer::FramebufferBuilder& Framebuffer::FramebufferBuilder::withColorTexture(
    std::shared_ptr<Texture> texture) {
    SRE_LOG_ASSERT(!texture->isDepthTexture());
    setSize(glm::ivec2(texture->getWidth(), texture->getHeight()));
    textures.push_back(std::move(texture));
    return *this;
}

Framebuffer::FramebufferBuilder& Framebuffer::FramebufferBuilder::withDepthTexture(
    std::shared_ptr<Texture> texture) {
    SRE_LOG_ASSERT(texture->isDepthTexture());
    setSize(glm::ivec2(texture->getWidth(), texture->getHeight()));
    depthTexture = std::move(texture);
    return *this;
}

// Takes a raw GL texture name, so width and height must come from the caller. The builder and the
// framebuffer only store the name; the destructor here does not delete it.
Framebuffer::FramebufferBuilder& Framebuffer::FramebufferBuilder::withMultisampleTexture(
    GLuint textureName, int width, int height) {
    multisampleTexture = textureName;
    size = glm::ivec2(width, height);
    return *this;
}

Framebuffer::FramebufferBuilder& Framebuffer::FramebufferBuilder::withName(std::string newName) {
    name = std::move(newName);
    return *this;
}

// Creates the GL object, attaches everything, checks completeness and then hands the textures to
// the framebuffer, whose shared pointers keep them alive while attached. The default framebuffer
// is bound on return, not the one that was bound before.
std::shared_ptr<Framebuffer> Framebuffer::FramebufferBuilder::build() {
    if (name.empty()) name = "Framebuffer";
    std::shared_ptr<Framebuffer> framebuffer(new Framebuffer(name));
    framebuffer->size = size;

    glEnable(GL_MULTISAMPLE);
    glGenFramebuffers(1, &framebuffer->framebufferId);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->framebufferId);
    std::vector<GLenum> drawBuffers;
    if (multisampleTexture != 0) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               multisampleTexture, 0);
        drawBuffers.push_back(GL_COLOR_ATTACHMENT0);
    }
    // The position in the list is the attachment number: two textures land on GL_COLOR_ATTACHMENT0
    // and GL_COLOR_ATTACHMENT1, and both are entered in drawBuffers.
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D,
                               textures[i]->getNativeTextureId(), 0);
        drawBuffers.push_back(attachment);
    }
    // With no colour target given, a renderbuffer of the same size fills attachment 0. It is not
    // added to drawBuffers, so below drawing to colour is switched off and the read buffer is
    // GL_NONE.
    if (textures.empty() && multisampleTexture == 0) {
        glGenRenderbuffers(1, &framebuffer->colorRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, framebuffer->colorRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  framebuffer->colorRenderbuffer);
    }
    if (depthTexture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                               depthTexture->getNativeTextureId(), 0);
    } else {
        glGenRenderbuffers(1, &framebuffer->renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, framebuffer->renderbuffer);
        // Desktop GL accepts the unsized format and picks the precision itself. GLES needs a sized
        // one: 24 bits from version 3 on, 16 bits for version 2, which has no 24 bit format in its
        // core.
        GLenum depthFormat = GL_DEPTH_COMPONENT;
        if (rendererCapabilities.usesGles) {
            depthFormat = rendererCapabilities.glMajorVersion > 2 ? GL_DEPTH_COMPONENT24
                                                                  : GL_DEPTH_COMPONENT16;
        }
        if (multisampleTexture != 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, kMultisampleSamples, depthFormat,
                                             size.x, size.y);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size.x, size.y);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  framebuffer->renderbuffer);
    }
    // A new framebuffer object draws to attachment 0 only, so without this call the outputs for
    // further colour textures would be lost. The setting is stored in the object and need not be
    // repeated in bind().
    if (!isGles2OrOlder()) {
        glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
        glReadBuffer(drawBuffers.empty() ? GL_NONE : GL_COLOR_ATTACHMENT0);
    }
    // Must come before the unbinding below, since the check looks at whichever framebuffer is
    // bound.
    checkStatus();
    framebuffer->textures = textures;
    framebuffer->multisampleTexture = multisampleTexture;
    framebuffer->depthTexture = depthTexture;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

// Registers the raw pointer with the renderer; the destructor takes it out again, so the list
// holds no dead framebuffers.
Framebuffer::Framebuffer(std::string name) : name(std::move(name)) {
    Renderer::instance->framebuffers.push_back(this);
}

Framebuffer::~Framebuffer() {
    Renderer* renderer = Renderer::instance;
    // Once the renderer is gone there is no list to leave, and the destructor returns before any
    // GL call.
    if (renderer == nullptr) return;
    auto& live = renderer->framebuffers;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (renderbuffer != 0) glDeleteRenderbuffers(1, &renderbuffer);
    if (colorRenderbuffer != 0) glDeleteRenderbuffers(1, &colorRenderbuffer);
    glDeleteFramebuffers(1, &framebufferId);
}

// Attachment calls act on the bound framebuffer, which is why setColorTexture() and
// setDepthTexture() defer them to here. When nothing was swapped, this costs a single GL call.
void Framebuffer::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferId);
    if (!dirty) return;
    if (multisampleTexture != 0) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               multisampleTexture, 0);
    }
    for (std::size_t i = 0; i < textures.size(); ++i) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                               GL_TEXTURE_2D, textures[i]->getNativeTextureId(), 0);
    }
    if (depthTexture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                               depthTexture->getNativeTextureId(), 0);
    }
    dirty = false;
}

void Framebuffer::setColorTexture(std::shared_ptr<Texture> tex, int index) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
    // A texture can only replace an existing one, so the number of attachments and the draw
    // buffers set by build() stay valid. The signed index is compared with an unsigned size; a
    // negative index fails the second test.
    SRE_LOG_ASSERT(textures.size() > index && index >= 0);
#pragma GCC diagnostic pop
    SRE_LOG_ASSERT(!tex->isDepthTexture());
    textures[static_cast<std::size_t>(index)] = std::move(tex);
    dirty = true;
}

// Also works on a framebuffer built without a depth texture: the next bind() puts the texture in
// place of the depth renderbuffer, which stays allocated until the destructor.
void Framebuffer::setDepthTexture(std::shared_ptr<Texture> tex) {
    SRE_LOG_ASSERT(tex->isDepthTexture());
    depthTexture = std::move(tex);
    dirty = true;
}

// The usable count is the smaller of two limits, since a colour output needs both an attachment
// and a draw buffer: 8 attachments and 4 draw buffers give 4. The limits are queried on the first
// call, which needs a current context, and kept for the life of the program.
int Framebuffer::getMaximumColorAttachments() {
    if (isGles2OrOlder()) return 1;
    static const int maximum = [] {
        GLint attachments = 0;
        GLint drawBuffers = 0;
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &attachments);
        glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
        return std::min(attachments, drawBuffers);
    }();
    return maximum;
}

bool Framebuffer::isDepthAttachmentSupported() {
    return !isGles2OrOlder();
}

// Reports an incomplete framebuffer by its status name, or by number for a status not listed. It
// returns nothing, so build() goes on either way.
void Framebuffer::checkStatus() {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return;
    const char* text = nullptr;
    switch (status) {
        case GL_FRAMEBUFFER_UNDEFINED:
            text = "GL_FRAMEBUFFER_UNDEFINED";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            text = "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            text = "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
            text = "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
            text = "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
            break;
        case GL_FRAMEBUFFER_UNSUPPORTED:
            text = "FRAMEBUFFER_UNSUPPORTED";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            text = "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS:
            text = "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
            break;
        default:
            break;
    }
    if (text != nullptr) {
        SRE_LOG_ERROR("Invalid framebuffer: %s", text);
    } else {
        char unknown[50];
        std::snprintf(unknown, sizeof(unknown), "Unknown error code: %i", static_cast<int>(status));
        SRE_LOG_ERROR("Invalid framebuffer: %s", unknown);
    }
}

}  // namespace sre
