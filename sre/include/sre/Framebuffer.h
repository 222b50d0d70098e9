#pragma once

#include <GL/glew.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace sre {

class Texture;

// An off-screen render target: colour textures, an optional multisampled colour texture, and a
// depth texture or depth renderbuffer.
class Framebuffer {
  public:
    class FramebufferBuilder {
      public:
        FramebufferBuilder& withColorTexture(std::shared_ptr<Texture> texture);
        FramebufferBuilder& withDepthTexture(std::shared_ptr<Texture> texture);
        // A multisampled colour texture created by the caller.
        FramebufferBuilder& withMultisampleTexture(GLuint textureName, int width, int height);
        FramebufferBuilder& withName(std::string name);
        std::shared_ptr<Framebuffer> build();

      private:
        FramebufferBuilder() = default;
        void setSize(glm::ivec2 textureSize);

        std::vector<std::shared_ptr<Texture>> textures;
        GLuint multisampleTexture = 0;
        std::shared_ptr<Texture> depthTexture;
        glm::ivec2 size{0, 0};
        std::string name;

        friend class Framebuffer;
    };

    static FramebufferBuilder create();

    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void setColorTexture(std::shared_ptr<Texture> texture, int index = 0);
    void setDepthTexture(std::shared_ptr<Texture> texture);
    const std::string& getName() const { return name; }
    // The OpenGL framebuffer name, for copying a finished target (such as a multisampled one)
    // to the window.
    GLuint getNativeFramebufferId() const { return framebufferId; }

    static int getMaximumColorAttachments();
    static bool isDepthAttachmentSupported();
    static void checkStatus();

  private:
    explicit Framebuffer(std::string name);
    // Used by render passes; re-applies the attachments after they were replaced.
    void bind();

    GLuint framebufferId = 0;
    bool dirty = true;
    std::vector<std::shared_ptr<Texture>> textures;
    GLuint multisampleTexture = 0;
    std::shared_ptr<Texture> depthTexture;
    GLuint renderbuffer = 0;
    GLuint colorRenderbuffer = 0;
    std::string name;
    glm::ivec2 size{0, 0};

    friend class RenderPass;
};

}  // namespace sre
