// Frame capture of sre::SDLRenderer: frames are grabbed into memory and written as PNG files in
// one go, later.
#include <stb_image_write.h>

#include <iostream>

#include "sre/Log.h"
#include "sre/RenderPass.h"
#include "sre/SDLRenderer.h"

namespace sre {

void SDLRenderer::captureFrame(RenderPass* renderPass, bool readFromScreen) {
    const glm::vec2 size = renderPass->frameSize();
    const glm::ivec2 dimensions(static_cast<int>(size.x), static_cast<int>(size.y));
    m_imageDimensions.push_back(dimensions);
    m_image.push_back(renderPass->readRawPixels(0, 0, static_cast<unsigned>(dimensions.x),
                                                static_cast<unsigned>(dimensions.y),
                                                readFromScreen));
}

void SDLRenderer::writeCapturedImages(const std::string& fileNamePrefix) {
    if (writingImages) return;
    writingImages = true;
    // Frames are read bottom row first; the files show the top row first.
    stbi_flip_vertically_on_write(1);
    SRE_LOG_ASSERT(m_image.size() == m_imageDimensions.size());
    if (!m_image.empty()) std::cout << "Writing images to filesystem..." << std::endl;
    for (std::size_t i = 0; i < m_image.size(); ++i) {
        drawFrame();
        const std::string fileName = fileNamePrefix + std::to_string(i + 1) + ".png";
        const glm::ivec2 size = m_imageDimensions[i];
        stbi_write_png(fileName.c_str(), size.x, size.y, 4, m_image[i].data(), 4 * size.x);
    }
    writingImages = false;
}

}  // namespace sre
