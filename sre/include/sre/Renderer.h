#pragma once

#include <GL/glew.h>
#include <SDL.h>

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "sre/RenderStats.h"

namespace sre {

class Framebuffer;
class Mesh;
class Shader;
class Texture;

// What the OpenGL context offers; filled by the renderer's constructor.
struct RendererCapabilities {
    bool framebufferSrgb = false;
    bool textureSamplerSrgb = false;
    bool fboDepthAttachment = false;
    int glMajorVersion = 0;
    int glMinorVersion = 0;
    bool usesGles = false;
    std::string glVersionText;
    std::string glVendorText;
};

extern RendererCapabilities rendererCapabilities;

// The window cannot be drawn in: what is missing, in words for the user ("OpenGL 3.3 is not
// available (only OpenGL 2.1 is supported by your system)"). The renderer's constructor throws it
// with nothing of its own left behind; the window's builder keeps it (SDLRenderer::startFailure).
class StartFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The single owner of the OpenGL context: statistics, registries of live kit objects, the
// global uniform buffer and the UI library's context and back ends.
class Renderer {
  public:
    Renderer(SDL_Window* window, bool vsync, int maxSceneLights);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    glm::ivec2 getWindowSize();
    glm::ivec2 getWindowSizeInPixels();
    glm::ivec2 getDrawableSize();
    bool usesVSync() const { return vsync; }
    int getMaxSceneLights() const { return maxSceneLights; }
    const RenderStats& getRenderStats() const { return lastFrameRenderStats; }

    // Closes the frame: statistics roll over, the window's buffers are swapped.
    void swapWindow();
    // While off, a render pass builds the UI's frame as usual but draws nothing, not even its
    // clear (SDLRenderer::uiFrame).
    void setDrawing(bool enabled) { drawing = enabled; }
    bool isDrawing() const { return drawing; }

    static Renderer* instance;
    static constexpr int sre_version_major = 1;
    static constexpr int sre_version_minor = 1;
    static constexpr int sre_version_point = 4;

  private:
    void initGlobalUniformBuffer();
    // Gives up the construction: the context, if any, is deleted and no renderer is current.
    [[noreturn]] void failStart(const std::string& missing);

    int maxSceneLights;
    SDL_Window* window;
    SDL_GLContext glContext = nullptr;
    bool vsync;
    bool drawing = true;
    RenderStats lastFrameRenderStats;
    RenderStats renderStats;
    std::vector<Framebuffer*> framebuffers;
    std::vector<Mesh*> meshes;
    std::vector<Shader*> shaders;
    std::vector<Texture*> textures;
    GLuint globalUniformBuffer = 0;
    int globalUniformBufferSize = 0;

    friend class Framebuffer;
    friend class Mesh;
    friend class Shader;
    friend class Texture;
    friend class RenderPass;
};

// OpenGL utility functions.
void reportGLErrors(const char* title = nullptr);
bool probeOpenGLVersion(int& major, int& minor);
bool hasGLExtension(const std::string& name);
std::vector<std::string> listGLExtensions();
bool hasSRGBExtension();

}  // namespace sre
