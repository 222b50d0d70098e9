#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "sre/Renderer.h"
#include "sre/SDLRenderer.h"

// A real kit window for a test: an sre::SDLRenderer with its OpenGL context (hidden unless asked
// otherwise). The UI library keeps no settings file. Unless the environment says otherwise,
// Mesa's software rasterizer draws (so that pixels are the same on every machine) and SDL opens
// no sound device.
struct KitWindowOptions {
    glm::ivec2 size{320, 240};
    bool hidden = true;
    bool minimalRendering = false;
    int maxSceneLights = 4;
};

class KitWindow {
  public:
    explicit KitWindow(KitWindowOptions options = {}) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        window = std::make_unique<sre::SDLRenderer>();
        window->setWindowSize(options.size);
        uint32_t flags = SDL_WINDOW_OPENGL;
        if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
        window->init()
            .withSdlWindowFlags(flags)
            .withMinimalRendering(options.minimalRendering)
            .withMaxSceneLights(options.maxSceneLights);
        ImGui::GetIO().IniFilename = nullptr;
    }

    sre::SDLRenderer& operator*() { return *window; }
    sre::SDLRenderer* operator->() { return window.get(); }

    // Runs the loop until the update handler has seen `frames` drawn frames.
    void runFrames(int frames, std::function<void(int)> eachFrame = {}) {
        int seen = 0;
        window->updateHandler = [this, &seen, frames, eachFrame](float) {
            if (eachFrame) eachFrame(seen);
            if (++seen >= frames) window->stopEventLoop();
        };
        window->startEventLoop();
    }

    std::unique_ptr<sre::SDLRenderer> window;
};

// A PNG file read back as RGBA rows, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    static Image load(const std::string& fileName) {
        Image image;
        int channels = 0;
        stbi_set_flip_vertically_on_load(0);
        unsigned char* data =
            stbi_load(fileName.c_str(), &image.width, &image.height, &channels, 4);
        if (data == nullptr) return image;
        image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
        stbi_image_free(data);
        return image;
    }
    glm::ivec4 at(int x, int yFromTop) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline std::string describe(const glm::ivec4& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}
