/*
 * Brings up OpenGL for an SDL window and holds what the rest of the engine reads about it. The
 * constructor makes the context, fills the global rendererCapabilities, loads the GL functions,
 * creates the global uniform buffer and then starts ImGui on top; a failure before that point goes
 * through failStart(), which undoes the work and throws StartFailure. While frames are drawn,
 * counters gather in renderStats until swapWindow() turns them over. The free functions at the end
 * report GL errors, probe for the newest version that a context can be made with, and search the
 * extension text, which relies on capabilities that a Renderer has already filled.
 */
#include "sre/Renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "sre/ImGuiSdlPlatform.h"
#include "sre/Log.h"
#include "sre/RenderPass.h"
#include "sre/Shader.h"
#include "sre/ShaderSource.h"
#include "sre/Texture.h"

// Exported so that dual-GPU drivers pick the discrete GPU for this program.
extern "C" {
__attribute__((visibility("default"))) unsigned long NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

namespace sre {

namespace {

// What GLEW says of its failure; the error of a context it cannot reach through GLX (one made on
// no X display) has no text of its own there.
std::string glewFailure(GLenum error) {
    if (error == GLEW_ERROR_NO_GLX_DISPLAY) return "GLEW needs an X display with GLX";
    return std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(error));
}

}  // namespace

// One set for the whole program, written by the Renderer constructor. hasExtensionText() reads the
// version from here, so the extension queries have to wait until a Renderer exists.
RendererCapabilities rendererCapabilities;
Renderer* Renderer::instance = nullptr;

Renderer::Renderer(SDL_Window* window, bool vsync, int maxSceneLights)
    : maxSceneLights(maxSceneLights), window(window), vsync(vsync) {
    if (instance != nullptr) {
        SRE_LOG_ERROR(
            "Multiple versions of Renderer initialized. Only a single instance is supported.");
    }
    instance = this;

    // A null window gives a null context, so it ends in the same failure path as a context that
    // SDL could not make.
    glContext = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (glContext == nullptr) {
        int major = 0;
        int minor = 0;
        // The requested context was refused, so older and newer versions are tried only to tell
        // the user what the system does offer. failStart() always throws, hence no else is needed
        // between the two messages.
        if (probeOpenGLVersion(major, minor)) {
            failStart("OpenGL 3.3 is not available (only OpenGL " + std::to_string(major) + "." +
                      std::to_string(minor) + " is supported by your system)");
        }
        failStart("OpenGL 3.3 is not available (OpenGL is not supported by your system)");
    }
    // glGetString and glGetIntegerv belong to the oldest part of OpenGL and can be called before
    // glewInit() has loaded the newer functions.
    rendererCapabilities.glVersionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));

    if (vsync) {
        // The parameter hides the member, so this-> is needed to store the outcome. The member
        // ends up false when the driver refuses the swap interval.
        this->vsync = SDL_GL_SetSwapInterval(1) == 0;
    }

    rendererCapabilities.framebufferSrgb = true;
    rendererCapabilities.usesGles = false;
    rendererCapabilities.textureSamplerSrgb = true;
    glEnable(GL_FRAMEBUFFER_SRGB);
    glGetIntegerv(GL_MAJOR_VERSION, &rendererCapabilities.glMajorVersion);
    glGetIntegerv(GL_MINOR_VERSION, &rendererCapabilities.glMinorVersion);

    // Makes GLEW load every entry point it can find rather than trust the extension text, which a
    // core-profile context does not give. It has to be set before glewInit().
    glewExperimental = GL_TRUE;
    const GLenum glewError = glewInit();
    if (glewError != GLEW_OK) {
        failStart("OpenGL 3.3 is not available (its functions cannot be loaded: " +
                  glewFailure(glewError) + ")");
    }
    rendererCapabilities.glVendorText = reinterpret_cast<const char*>(glGetString(GL_VENDOR));

    SRE_LOG_INFO("OpenGL version %s (%i.%i)", rendererCapabilities.glVersionText.c_str(),
                 rendererCapabilities.glMajorVersion, rendererCapabilities.glMinorVersion);
    SRE_LOG_INFO("sre version %i.%i.%i", sre_version_major, sre_version_minor, sre_version_point);

    glEnable(GL_DEPTH_TEST);
    // This function is reached through a pointer that GLEW fills, so the call must stay below
    // glewInit().
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    glEnable(GL_PROGRAM_POINT_SIZE);
    const int major = rendererCapabilities.glMajorVersion;
    const int minor = rendererCapabilities.glMinorVersion;
    if (!rendererCapabilities.usesGles) {
        // Point sprites are a switch only up to 3.1, as the core profile that came with 3.2 has
        // them permanently on. Seamless cube map filtering exists from 3.2. So 3.1 takes the first
        // branch, while 3.3 and 4.x take the second.
        if (major == 3 && minor <= 1) {
            glEnable(GL_POINT_SPRITE);
        } else if (major > 3 || (major == 3 && minor > 1)) {
            glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
        }
    }
    rendererCapabilities.fboDepthAttachment = !(rendererCapabilities.usesGles && major <= 2);

    initGlobalUniformBuffer();

    // The ImGui context comes first because GetIO() and both backends work on it. The OpenGL
    // backend also needs the GL context made above to be current.
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    imguiplatform::init(window);
    ImGui_ImplOpenGL3_Init();

    // Gives the statistics of the last frame a defined value before the first swapWindow().
    lastFrameRenderStats = renderStats;
}

// Takes things down in the reverse order of the constructor. Whatever holds GL names goes first,
// then the ImGui backends, then the ImGui context they work on, and the GL context last; deleting
// it earlier would leave the other steps without a context to free their objects in.
Renderer::~Renderer() {
    // Kit objects cached for the process hold GL names of this context: let them go while it
    // still exists.
    Shader::releaseBuiltIns();
    Texture::releaseDefaults();
    RenderPass::releaseBlitQuad();

    ImGui_ImplOpenGL3_Shutdown();
    imguiplatform::shutdown();
    ImGui::DestroyContext();
    // The name is still 0 when initGlobalUniformBuffer() returned early for a version below 3.
    if (globalUniformBuffer != 0) glDeleteBuffers(1, &globalUniformBuffer);
    SDL_GL_DeleteContext(glContext);
    instance = nullptr;
}

// Called from the constructor, where a throw means that ~Renderer() will not run, so the context
// and the instance pointer have to be given back here. Both calls come before ImGui and the
// uniform buffer are created, which is why those are not touched. Any new resource made ahead of a
// failStart() call needs its release added here.
void Renderer::failStart(const std::string& missing) {
    if (glContext != nullptr) SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    if (instance == this) instance = nullptr;
    throw StartFailure(missing);
}

void Renderer::initGlobalUniformBuffer() {
    // Uniform buffers are part of OpenGL from 3.1 on; with major version 2 or lower the buffer
    // name stays 0.
    if (rendererCapabilities.glMajorVersion <= 2) return;
    glGenBuffers(1, &globalUniformBuffer);
    // A fixed part of 176 bytes plus 32 bytes for each light: 4 lights give 176 + 128 = 304 bytes.
    // The size is settled once, from the maxSceneLights given to the constructor.
    globalUniformBufferSize = 176 + 32 * maxSceneLights;
    glBindBuffer(GL_UNIFORM_BUFFER, globalUniformBuffer);
    // A null data pointer reserves the storage without filling it, so the contents are undefined
    // until something is uploaded.
    glBufferData(GL_UNIFORM_BUFFER, globalUniformBufferSize, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

glm::ivec2 Renderer::getWindowSize() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {width, height};
}

// In pixels, while getWindowSize() answers in window points. On a high-density display the two
// differ, and SDLRenderer::getDisplayScale() is their ratio.
glm::ivec2 Renderer::getWindowSizeInPixels() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return {width, height};
}

glm::ivec2 Renderer::getDrawableSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {width, height};
}

// Ends a frame: the counters gathered since the previous swap become lastFrameRenderStats, and the
// per-frame ones start again from zero. The copy must come before the resets, or the finished
// frame would be lost. Work done between two swaps, even outside drawing, counts for the frame
// that the later swap closes.
void Renderer::swapWindow() {
    lastFrameRenderStats = renderStats;
    renderStats.frame++;
    renderStats.meshBytesAllocated = 0;
    renderStats.meshBytesDeallocated = 0;
    renderStats.textureBytesAllocated = 0;
    renderStats.textureBytesDeallocated = 0;
    renderStats.drawCalls = 0;
    renderStats.stateChangesShader = 0;
    renderStats.stateChangesMaterial = 0;
    renderStats.stateChangesMesh = 0;
    SDL_GL_SwapWindow(window);
}

void reportGLErrors(const char* title) {
    // glGetError() hands out one recorded error for each call, so it is asked until none is left.
    // Otherwise an old error would be blamed on a later title.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (title != nullptr) std::cerr << title << std::endl;
        switch (error) {
            case GL_INVALID_ENUM:
                std::cerr << "GL_INVALID_ENUM" << std::endl;
                break;
            case GL_INVALID_VALUE:
                std::cerr << "GL_INVALID_VALUE" << std::endl;
                break;
            case GL_INVALID_OPERATION:
                std::cerr << "GL_INVALID_OPERATION" << std::endl;
                break;
            case GL_OUT_OF_MEMORY:
                std::cerr << "GL_OUT_OF_MEMORY" << std::endl;
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                std::cerr << "GL_INVALID_FRAMEBUFFER_OPERATION" << std::endl;
                break;
            default:
                break;
        }
    }
}

// Walks from the newest version to the oldest and stops at the first that yields a context, so the
// answer is the context's own version, which may be higher than the one asked for. When none works
// it returns false and leaves major and minor as they were. The SDL GL attributes keep the values
// of the last attempt, so a caller that creates a window afterwards has to set its own, as
// InitBuilder::build() does.
bool probeOpenGLVersion(int& major, int& minor) {
    // The probe opens windows of its own and so needs SDL's video, which the caller may not have
    // started.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
    static const int versions[][2] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0},
                                      {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 1}, {2, 0}, {1, 5},
                                      {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
    for (const auto& version : versions) {
        // Profiles exist from 3.2 on, so {3, 2} asks for core and {3, 1} for compatibility.
        const bool core = version[0] > 3 || (version[0] == 3 && version[1] >= 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version[1]);
        SDL_GL_SetAttribute(
            SDL_GL_CONTEXT_PROFILE_MASK,
            core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        // The GL attributes take effect when a window and its context are created, so each version
        // gets a fresh window, kept hidden from the user.
        SDL_Window* window = SDL_CreateWindow("OpenGL Version", 0, 0, 256, 256,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) continue;
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            SDL_DestroyWindow(window);
            continue;
        }
        // The integer queries for the version came with 3.0. Before that it is read from the start
        // of the text: "2.1 something" gives 2 and 1, and a missing text gives 0 and 0.
        if (version[0] < 3) {
            const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            major = 0;
            minor = 0;
            if (text != nullptr) std::sscanf(text, "%d.%d", &major, &minor);
        } else {
            glGetIntegerv(GL_MAJOR_VERSION, &major);
            glGetIntegerv(GL_MINOR_VERSION, &minor);
        }
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return true;
    }
    return false;
}

namespace {

// A core-profile context has no extension text: asking for it is an error there.
bool hasExtensionText() {
    const int major = rendererCapabilities.glMajorVersion;
    const int minor = rendererCapabilities.glMinorVersion;
    // The profile mask can only be queried from 3.2 on; earlier contexts have the extension text
    // and skip the query.
    if (major > 3 || (major == 3 && minor >= 2)) {
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        return (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0;
    }
    return true;
}

}  // namespace

// An empty list can mean that the context has no extension text, as with a core profile, and not
// just that no extension is present.
std::vector<std::string> listGLExtensions() {
    std::vector<std::string> extensions;
    const char* text =
        hasExtensionText() ? reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)) : nullptr;
    if (text == nullptr) return extensions;
    for (std::string& item : split(text, ' ')) {
        // Two spaces in a row or one at the end of the text would yield empty names, which are
        // dropped.
        if (!item.empty()) extensions.push_back(std::move(item));
    }
    return extensions;
}

// Compares whole names, so a name that is merely the beginning of a longer one does not match. The
// list is built anew on each call, so a frequent caller should keep the answer, as
// hasSRGBExtension() does.
bool hasGLExtension(const std::string& name) {
    const auto extensions = listGLExtensions();
    return std::find(extensions.begin(), extensions.end(), name) != extensions.end();
}

bool hasSRGBExtension() {
    // Worked out at the first call and kept for the life of the process, so that call must come
    // when a GL context is current and the capabilities are filled.
    static const bool present = hasGLExtension("GL_EXT_sRGB");
    return present;
}

}  // namespace sre
